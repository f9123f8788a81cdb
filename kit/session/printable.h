#pragma once
// Outside text (a script's token, a file name) made safe to quote in a message.

#include <cstddef>
#include <string>
#include <string_view>

namespace kit::session {

// At most maxChars characters of text; control bytes, bytes that are not UTF-8 and the characters
// that turn text right to left or show nothing (U+202E, U+200B) become \xNN, byte by byte, so a
// binary file cannot drive the terminal nor a name pass for another; a long token ends in "...".
std::string Printable(std::string_view text, size_t maxChars = 60);

// The length of the well-formed UTF-8 sequence at pos of a character beyond ASCII that shows as
// itself (none of the ones above), or 0.
size_t ShownSequenceLength(std::string_view text, size_t pos);

// What a page's address asked for, to quote back to a pupil: safe, and at most 20 bytes and "…".
std::string AskedInAddress(std::string_view asked);

}  // namespace kit::session
