#pragma once
// The names of keys in a replay script, both ways: `key Enter F1 a д #200`.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kit::session {

// The DOS codes of one key name: Enter, Esc, Backspace, Tab, Space, Up, Down, Left, Right, Home,
// End, PgUp, PgDn, Insert, Delete, F1..F10 (any case; extended: 0 then the scan code), one UTF-8
// character (its CP866 code), or #N (the code N, 0..255). Throws std::invalid_argument.
std::vector<uint8_t> KeyCodes(std::string_view name);

// True for a word that a `key` line reads as a code (#, then a digit or a signed digit); any other
// word that starts with # begins a comment.
bool IsCodeWord(std::string_view word);

// The codes as `key` names, blank-separated: by name where the script has one, else #N.
std::string KeyNames(const std::vector<uint8_t>& codes);

}  // namespace kit::session
