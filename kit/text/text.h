#pragma once
// Text values: CP866 byte strings of at most 255 characters.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace kit {

class Text {
 public:
  static constexpr size_t kMaxLength = 255;

  Text() = default;
  // Plain ASCII only; a Cyrillic literal must go through Cp866() so its UTF-8 bytes never land here.
  Text(const char* ascii);  // NOLINT(google-explicit-constructor)
  // Raw CP866 bytes; anything past 255 characters is cut off.
  static Text FromBytes(std::string_view cp866);

  size_t size() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }
  uint8_t operator[](size_t i) const { return static_cast<uint8_t>(bytes_[i]); }
  const std::string& bytes() const& { return bytes_; }
  // A temporary's bytes are handed out by value, so `for (auto c : Cp866("...").bytes())` is safe.
  std::string bytes() && { return std::move(bytes_); }
  std::string_view view() const& { return bytes_; }
  std::string_view view() const&& = delete;

  // Appending to a full text keeps its first 255 characters.
  Text& operator+=(const Text& other);
  Text& operator+=(uint8_t ch);
  friend Text operator+(Text a, const Text& b) { return a += b; }

  // Removes the last character, if any.
  void PopBack();
  void Clear() { bytes_.clear(); }
  Text Substr(size_t pos, size_t count) const;

  friend bool operator==(const Text& a, const Text& b) { return a.bytes_ == b.bytes_; }

 private:
  std::string bytes_;
};

// Decimal text, "-" for negatives, no blanks.
Text IntToText(int value);

struct ParsedInt {
  int16_t value = 0;  // 0 when the text is not a number
  int errorPos = 0;   // 0 on success, else the 1-based position of the first bad character
};
// Leading blanks, an optional sign, then decimal digits or "$" and hexadecimal digits.
ParsedInt TextToInt(const Text& text);

// A UTF-8 literal of the source as CP866 bytes; a character with no CP866 code is a programming
// error and throws std::invalid_argument.
Text Cp866(std::string_view utf8);

// One Unicode code point as its CP866 code, or -1 when it has none.
int UnicodeToCp866(char32_t cp);
// The Unicode code point of a CP866 code.
char32_t Cp866ToUnicode(uint8_t code);
// CP866 text as UTF-8, for messages and tests.
std::string ToUtf8(const Text& text);

// Decodes the next UTF-8 code point at pos and moves pos past it; malformed input gives U+FFFD.
char32_t NextCodePoint(std::string_view utf8, size_t& pos);

}  // namespace kit
