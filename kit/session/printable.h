#pragma once
// Outside text (a script's token, a file name) made safe to quote in a message.

#include <cstddef>
#include <string>
#include <string_view>

namespace kit::session {

// At most maxChars characters of text; control bytes and bytes that are not UTF-8 become \xNN, so
// a binary file cannot drive the terminal, and a long token ends in "...".
std::string Printable(std::string_view text, size_t maxChars = 60);

}  // namespace kit::session
