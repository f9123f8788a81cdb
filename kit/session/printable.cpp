#include "kit/session/printable.h"

#include <cstdint>

namespace kit::session {

namespace {

void AppendEscaped(std::string& out, uint8_t byte) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 15];
}

// C1 controls steer terminals as much as the ASCII ones; the others turn text right to left or
// show nothing, so that a name could read as another one.
bool Steers(uint32_t cp) {
  struct Range {
    uint32_t first, last;
  };
  static constexpr Range kSteering[] = {
      {0x80, 0x9F},     {0xAD, 0xAD},     {0x061C, 0x061C}, {0x180E, 0x180E}, {0x200B, 0x200F},
      {0x2028, 0x202E}, {0x2060, 0x2069}, {0xFEFF, 0xFEFF}, {0xFFF9, 0xFFFB},
  };
  for (const Range& r : kSteering) {
    if (cp >= r.first && cp <= r.last) return true;
  }
  return false;
}

}  // namespace

size_t ShownSequenceLength(std::string_view s, size_t pos) {
  const auto lead = static_cast<uint8_t>(s[pos]);
  size_t len = 0;
  uint32_t cp = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    len = 2;
    cp = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    len = 3;
    cp = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    len = 4;
    cp = lead & 0x07u;
  } else {
    return 0;
  }
  if (pos + len > s.size()) return 0;
  for (size_t i = 1; i < len; ++i) {
    const auto b = static_cast<uint8_t>(s[pos + i]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3Fu);
  }
  const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
  const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
  if (overlong || surrogate || Steers(cp) || cp > 0x10FFFF) return 0;
  return len;
}

std::string Printable(std::string_view text, size_t maxChars) {
  std::string out;
  size_t chars = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    if (chars == maxChars) {
      out += "...";
      break;
    }
    const auto byte = static_cast<uint8_t>(text[pos]);
    if (byte < 0x80) {
      if (byte < 0x20 || byte == 0x7F) {
        AppendEscaped(out, byte);
      } else {
        out += static_cast<char>(byte);
      }
      ++pos;
    } else if (const size_t len = ShownSequenceLength(text, pos); len > 0) {
      out.append(text.substr(pos, len));
      pos += len;
    } else {
      AppendEscaped(out, byte);
      ++pos;
    }
    ++chars;
  }
  return out;
}

std::string AskedInAddress(std::string_view asked) {
  // Made safe and short as every outside text quoted back is, with the pupil's ellipsis.
  constexpr size_t kShownBytes = 20;
  const std::string clean = Printable(asked, kShownBytes);
  std::string shown = clean.substr(0, kShownBytes);
  // Cut between two UTF-8 characters, never inside one.
  if (clean.size() > kShownBytes) {
    while (!shown.empty() && (static_cast<unsigned char>(clean[shown.size()]) & 0xC0) == 0x80) shown.pop_back();
    shown += "…";
  }
  return shown;
}

}  // namespace kit::session
