#pragma once
// Text put into an HTML page, element content or an attribute's value: the pages the tools write
// (the class's gallery, the worksheets) take names and words from outside.

#include <string>
#include <string_view>

namespace replay {

inline std::string EscapedHtml(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace replay
