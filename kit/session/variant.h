#pragma once
// A variant: the one number a session's random tasks are drawn from (its seed), by the name teachers
// use. The whole class can start the same one; drawn for a learner, it is short enough to say aloud.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kit::session {

// The largest variant drawn when none is given.
constexpr uint32_t kMaxDrawnVariant = 9999;

// A variant written in decimal digits (0 to 4294967295), nothing else; nothing when text is not one.
std::optional<uint32_t> ReadVariant(std::string_view text);
// What ReadVariant takes, in words: "a whole number from 0 to 4294967295".
std::string VariantInWords();
// What a page tells a pupil whose address asks for a variant that is none (asked, cut short when
// long): that drawn runs instead.
std::string RefusedVariantMessage(std::string_view asked, uint32_t drawn);

// A variant from 1 to kMaxDrawnVariant, a new one at every call.
uint32_t DrawVariant();

}  // namespace kit::session
