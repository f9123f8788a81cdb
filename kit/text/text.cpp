#include "kit/text/text.h"

#include <array>
#include <stdexcept>

namespace kit {

namespace {

// Unicode code points of the CP866 codes 128..255.
constexpr std::array<char16_t, 128> kCp866High = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C,
    0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429,
    0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436,
    0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, 0x0401, 0x0451, 0x0404, 0x0454, 0x0407,
    0x0457, 0x040E, 0x045E, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};

}  // namespace

// The whole literal is checked before it is cut, so a non-ASCII character beyond the limit throws
// as well.
Text::Text(const char* ascii) {
  std::string_view view(ascii);
  for (char c : view) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      throw std::invalid_argument("Text from a non-ASCII literal; use Cp866()");
    }
  }
  bytes_ = view.substr(0, kMaxLength);
}

Text Text::FromBytes(std::string_view cp866) {
  Text t;
  t.bytes_ = cp866.substr(0, kMaxLength);
  return t;
}

Text& Text::operator+=(const Text& other) {
  // Cannot wrap below zero, because bytes_ is never longer than kMaxLength.
  const size_t room = kMaxLength - bytes_.size();
  bytes_.append(other.bytes_, 0, room);
  return *this;
}

Text& Text::operator+=(uint8_t ch) {
  if (bytes_.size() < kMaxLength) bytes_.push_back(static_cast<char>(ch));
  return *this;
}

void Text::PopBack() {
  if (!bytes_.empty()) bytes_.pop_back();
}

Text Text::Substr(size_t pos, size_t count) const {
  // string_view::substr throws for a start past the end; here such a start gives an empty Text. A
  // count that is too large is simply cut.
  if (pos >= bytes_.size()) return Text();
  return FromBytes(std::string_view(bytes_).substr(pos, count));
}

Text IntToText(int value) { return Text::FromBytes(std::to_string(value)); }

// Takes leading blanks, one sign, then decimal digits or $ and hexadecimal digits. The second
// field of the result is 0 on success, otherwise the 1-based position where reading stopped, with
// a value of 0: "12x" gives {0, 3} and an empty text {0, 1}.
ParsedInt TextToInt(const Text& text) {
  const std::string& s = text.bytes();
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  const auto fail = [](size_t pos) { return ParsedInt{0, static_cast<int>(pos) + 1}; };
  long value = 0;
  if (i < s.size() && s[i] == '$') {
    ++i;
    if (i >= s.size()) return fail(i);
    for (; i < s.size(); ++i) {
      const char c = s[i];
      int digit = -1;
      if (c >= '0' && c <= '9') digit = c - '0';
      if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      if (digit < 0) return fail(i);
      value = value * 16 + digit;
      // Checked after each digit, so value stays far from overflowing however long the text is.
      if (value > 0xFFFF) return fail(i);
    }
    // Hexadecimal gives the 16-bit pattern: $FFFF is -1.
    int16_t pattern = static_cast<int16_t>(static_cast<uint16_t>(value));
    // The sign applies to the 16-bit pattern: -$FFFF is 1, and -$8000 wraps back to -32768.
    return {static_cast<int16_t>(negative ? -pattern : pattern), 0};
  }
  if (i >= s.size()) return fail(i);
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c < '0' || c > '9') return fail(i);
    value = value * 10 + (c - '0');
    // The negative range reaches one further: "-32768" is read, while "32768" fails at position 5.
    if (value > (negative ? 32768 : 32767)) return fail(i);
  }
  return {static_cast<int16_t>(negative ? -value : value), 0};
}

// Needs pos < utf8.size(). Each path moves pos forward, so loops over a text end even on malformed
// bytes, which come back as 0xFFFD.
char32_t NextCodePoint(std::string_view utf8, size_t& pos) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(utf8[i]); };
  const unsigned char lead = byte(pos);
  int extra = 0;
  char32_t cp = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    ++pos;
    return 0xFFFD;
  }
  // A sequence cut off by the end of the text uses up the remaining bytes and gives a single
  // 0xFFFD.
  if (pos + static_cast<size_t>(extra) >= utf8.size()) {
    pos = utf8.size();
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    const unsigned char b = byte(pos + static_cast<size_t>(k));
    if ((b & 0xC0) != 0x80) {
      // Stops at the offending byte without consuming it, so it is read next as a lead: D0 41
      // gives 0xFFFD, then "A".
      pos += static_cast<size_t>(k);
      return 0xFFFD;
    }
    // Each continuation byte adds six bits: D0 90 gives 0x10 << 6 | 0x10 = 0x410.
    cp = (cp << 6) | (b & 0x3F);
  }
  pos += static_cast<size_t>(extra) + 1;
  return cp;
}

int UnicodeToCp866(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  // А..п and р..я first, without the search: every glyph text is made of them.
  if (cp >= U'А' && cp <= U'я') {
    const size_t guess = cp <= U'п' ? cp - U'А' : cp - U'р' + 0x60;
    if (kCp866High[guess] == cp) return static_cast<int>(0x80 + guess);
  }
  for (size_t i = 0; i < kCp866High.size(); ++i) {
    if (kCp866High[i] == cp) return static_cast<int>(0x80 + i);
  }
  return -1;
}

char32_t Cp866ToUnicode(uint8_t code) { return code < 0x80 ? code : kCp866High[code - 0x80]; }

Text Cp866(std::string_view utf8) {
  std::string bytes;
  size_t pos = 0;
  while (pos < utf8.size()) {
    const int code = UnicodeToCp866(NextCodePoint(utf8, pos));
    if (code < 0) throw std::invalid_argument("character without a CP866 code in \"" + std::string(utf8) + "\"");
    bytes.push_back(static_cast<char>(code));
  }
  return Text::FromBytes(bytes);
}

std::string ToUtf8(const Text& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t cp = Cp866ToUnicode(text[i]);
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      // Three bytes are enough, as table entries are 16-bit: 0x2591 becomes E2 96 91.
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

}  // namespace kit
