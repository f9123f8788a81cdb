#pragma once
// A teacher's own task kept in the sessions made for it, so that their cards and rows are judged
// later without the teacher's file: a comment line after the first (and after the pupil's), which
// the replay tool passes over. The painter's squares as one hex digit of colour each, row by row;
// the plotter's segments as the digits of their ends, x1 y1 x2 y2:
//   # target painting 000000e00000000...   (225 digits)
//   # target drawing 0717 1716 1626
// A session comes from outside, so the line is read only in exactly that form and size.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "kit/backends/verdict.h"

namespace kit::session {

// The most segments a target line holds: every unit edge of the plotter's field.
constexpr size_t kMaxTargetSegments = 112;

// The line of a painting or a drawing, with its newline; empty for any other verdict, or one too
// large to hold.
std::string TargetLine(const Verdict& target);
// The target a line (without its newline) holds; nothing unless it is exactly such a line and
// holds a picture that is not empty.
std::optional<Verdict> ReadTarget(std::string_view line);
// The target of a session's second or third line (after the pupil's), read as ReadTarget reads it.
std::optional<Verdict> ReadTargetLine(std::string_view sessionText);

}  // namespace kit::session
