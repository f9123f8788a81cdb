#pragma once
// hanoi's own large glyphs: filled bars in 14x14 cells, 16 pixels from one glyph to the next.
// Drawing a text again in another colour recolours exactly its pixels; in colour 0 it erases it.

#include <string>
#include <string_view>

namespace hanoi {

constexpr int kLargeAdvance = 16;

// Draws the glyph of one letter (capital Russian letters of our texts, '?' and '!') with the
// top-left of its cell at (x, y). Leaves the drawing colour and a solid fill in colour set.
void DrawLargeGlyph(char32_t letter, int x, int y, int colour);
// The two marks either side of the title: x..x+11 and x+288..x+299, y..y+7.
void DrawTitleOrnament(int x, int y, int colour);
// A word or words from (x, y), one advance per letter; a blank is an empty advance.
void DrawLargeText(int x, int y, int colour, std::u32string_view text);
// The letters the set has a glyph for.
std::u32string LargeGlyphLetters();

// The large texts and where they stand.
inline constexpr std::u32string_view kTitleText = U"ХАНОЙСКАЯ БАШНЯ";  // 9 + 5 from (200, 20)
inline constexpr std::u32string_view kPromptFirst = U"СКОЛЬКО";        // 7 from (200, 400)
inline constexpr std::u32string_view kPromptSecond = U"ДИСКОВ?";       // 7 from (328, 400)
inline constexpr std::u32string_view kBannerText = U"ПОЗДРАВЛЯЮ!";     // 11 from (237, 382)
inline constexpr std::u32string_view kQuestionWord = U"ЕЩЁ";           // 3 from (241, 392)
inline constexpr char32_t kAnswerYes = U'Д';                           // at (339, 392)
inline constexpr char32_t kAnswerNo = U'Н';                            // at (369, 392)

void DrawTitle(int colour);
void DrawPrompt(int colour);
void DrawBanner(int colour);
void DrawQuestionGlyphs(int colour);

}  // namespace hanoi
