#pragma once
// Glyph texts: readable text of the source turned into the GlyphString the glyph font draws (the
// Russian alphabet's glyphs 1..66, capitals 1..33 and small letters 34..66 in alphabetical order,
// Ё/ё included).

#include <cstdint>
#include <string_view>

#include "kit/text/text.h"

namespace kit {

// A comma-separated list of tokens: glyph numbers 1..66, empty tokens (blank cells) and literals
// drawn with the built-in font. Every token takes one 8-pixel cell.
using GlyphString = Text;

constexpr int kGlyphCount = 66;

// Glyph number of a CP866 Cyrillic letter, 0 when the code is not one.
int GlyphForCp866(uint8_t code);

// A readable text of the source, checked at compile time: commas and digits cannot be literal
// tokens (they are drawn as overlays with OutTextXY instead).
struct GlyphLiteral {
  std::string_view utf8;
  consteval GlyphLiteral(const char* text) : utf8(text) {  // NOLINT(google-explicit-constructor)
    for (char c : utf8) {
      if (c == ',' || (c >= '0' && c <= '9')) {
        throw "a glyph text cannot hold a comma or a digit";
      }
    }
  }
};

// Each Cyrillic letter becomes its glyph number, a blank an empty token, any other character a
// literal token. Throws std::invalid_argument for a comma, a digit, a character with no CP866 code,
// or a text whose stored form would reach 255 characters (its last token would not be drawn).
GlyphString Glyphs(GlyphLiteral text);
GlyphString GlyphsFromUtf8(std::string_view utf8);

}  // namespace kit
