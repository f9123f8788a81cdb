#pragma once
// Text as a JSON string, for what the kit and its tools hand to a page or a school's system as data.
// In the header: each user builds it with its own options (the worksheets' module catches nothing).

#include <string>
#include <string_view>

namespace kit::session {

// text in quotes, with quotes, backslashes and control bytes escaped; other bytes as they are.
inline std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      const char escape[] = {'\\', 'u', '0', '0', "01"[c >> 4], "0123456789abcdef"[c & 15], 0};
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace kit::session
