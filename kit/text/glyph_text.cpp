#include "kit/text/glyph_text.h"

#include <stdexcept>
#include <string>

namespace kit {

int GlyphForCp866(uint8_t code) {
  // А..Я is 0x80..0x9F, а..п 0xA0..0xAF, р..я 0xE0..0xEF, Ё 0xF0, ё 0xF1; Ё/ё sit after Е/е.
  auto capitalIndex = [](int offset) { return offset < 6 ? offset + 1 : offset + 2; };  // 0-based А..Я
  if (code >= 0x80 && code <= 0x9F) return capitalIndex(code - 0x80);
  if (code >= 0xA0 && code <= 0xAF) return 33 + capitalIndex(code - 0xA0);
  if (code >= 0xE0 && code <= 0xEF) return 33 + capitalIndex(code - 0xE0 + 16);
  if (code == 0xF0) return 7;
  if (code == 0xF1) return 33 + 7;
  return 0;
}

GlyphString GlyphsFromUtf8(std::string_view utf8) {
  std::string out;
  size_t pos = 0;
  bool first = true;
  while (pos < utf8.size()) {
    const char32_t cp = NextCodePoint(utf8, pos);
    if (!first) out.push_back(',');
    first = false;
    if (cp == U' ') continue;  // an empty token: a blank cell
    if (cp == U',' || (cp >= U'0' && cp <= U'9')) {
      throw std::invalid_argument("a glyph text cannot hold a comma or a digit: " + std::string(utf8));
    }
    const int code = UnicodeToCp866(cp);
    if (code < 0) throw std::invalid_argument("character without a CP866 code in " + std::string(utf8));
    const int glyph = GlyphForCp866(static_cast<uint8_t>(code));
    if (glyph != 0) {
      out += std::to_string(glyph);
    } else {
      out.push_back(static_cast<char>(code));
    }
  }
  // At 255 characters the drawing loses the closing comma and with it the last letter.
  if (out.size() >= Text::kMaxLength) {
    throw std::invalid_argument("glyph text too long to be drawn whole: " + std::string(utf8));
  }
  return Text::FromBytes(out);
}

GlyphString Glyphs(GlyphLiteral text) { return GlyphsFromUtf8(text.utf8); }

}  // namespace kit
