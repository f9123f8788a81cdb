#include <functional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "kit/backends/framebuffer.h"
#include "kit/graphics/glyph_font.h"
#include "kit/graphics/graphics.h"
#include "kit/input/keyboard.h"
#include "kit/text/text.h"
#include "tests/support/screen_test.h"

namespace {

using kit::Text;

struct Drawn {
  kit::Framebuffer screen;
  // No drawing colour is -1, so this value shows that body never ran to its end.
  int colourAfter = -1;
};

// Runs body on a fresh screen whose drawing colour is 9, the caller's colour before any glyph.
Drawn Draw(const std::function<void()>& body) {
  Drawn d;
  const auto run = screen_test::RunScript(
      [&] {
        kit::InitGraph(0, 0, "");
        // Differs from the 12 and 14 the tests pass for glyphs, so finding 9 afterwards means that
        // no glyph was drawn.
        kit::SetColor(9);
        body();
        // Read inside the program, straight after body, before anything else can change the
        // colour.
        d.colourAfter = kit::GetColor();
        kit::ReadKey();
      },
      "");
  d.screen = run.result.screen;
  return d;
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Each token takes one 8-pixel cell, whatever it holds. Numbers 1 to 66 draw a glyph, other
// numbers and empty tokens draw nothing, and the rest, "0" included, is drawn as text in the
// current colour.
TEST(DrawGlyphText, TokenRules) {
  using kit::DrawGlyph;
  using kit::OutTextXY;
  struct Case {
    const char* name;
    // The long cases start left of the screen so that the cell of interest lands at 100: cell 252
    // is at 100 - 8 * 252 + 8 * 252.
    int x;
    std::string text;
    std::function<void()> expected;  // the same picture drawn token by token; colour 9 is current
    int colourAfter;
  };
  const auto nothing = [] {};
  const Case cases[] = {
      {"empty text", 100, "", nothing, 9},
      {"three empty tokens", 100, ",,", nothing, 9},
      {"67 is no glyph", 100, "67", nothing, 9},
      {"100 is no glyph", 100, "100", nothing, 9},
      {"negative number", 100, "-5", nothing, 9},
      {"zero is drawn as text", 100, "0", [] { OutTextXY(100, 100, "0"); }, 9},
      {"a sign alone is text", 100, "-", [] { OutTextXY(100, 100, "-"); }, 9},
      {"digits then letters are text", 100, "5a", [] { OutTextXY(100, 100, "5a"); }, 9},
      {"one glyph", 100, "16", [] { DrawGlyph(16, 100, 100, 12); }, 12},
      {"leading empty token", 100, ",3", [] { DrawGlyph(3, 108, 100, 12); }, 12},
      {"cells keep their place", 100, "16,,67,17",
       [] {
         DrawGlyph(16, 100, 100, 12);
         // Token 3 of "16,,67,17" sits at 100 + 3 * 8 = 124; the empty token and the undrawable 67
         // still use up their cells.
         DrawGlyph(17, 124, 100, 12);
       },
       12},
      {"a long literal takes one cell", 100, "abc,1",
       [] {
         OutTextXY(100, 100, "abc");
         // The literal is wider than its cell, and the next token is drawn over it at 108 instead
         // of being pushed right.
         DrawGlyph(1, 108, 100, 12);
       },
       12},
      {"a literal after a glyph takes its colour", 100, "1,:,2",
       [] {
         DrawGlyph(1, 100, 100, 12);
         kit::SetColor(12);
         OutTextXY(108, 100, ":");
         DrawGlyph(2, 116, 100, 12);
       },
       12},
      // 252 empty tokens, then glyph 22 in cell 252.
      {"254 characters draw their last token", 100 - 8 * 252, Repeat(",", 252) + "22",
       [] { DrawGlyph(22, 100, 100, 12); }, 12},
      // The appended comma does not fit, so the last token is never closed.
      {"255 characters lose their last token", 100 - 8 * 253, Repeat(",", 253) + "22", nothing, 9},
      {"255 characters of glyphs", 100 - 8 * 126, Repeat("1,", 127) + "2",
       [] {
         // Glyph i goes to 100 - 8 * (126 - i), so the last one drawn, i = 126, is at 100. The
         // closing "2" would be at 108 and is the token that gets lost.
         for (int i = 0; i < 127; ++i) DrawGlyph(1, 100 - 8 * (126 - i), 100, 12);
       },
       12},
  };
  for (const Case& c : cases) {
    const Text text = Text::FromBytes(c.text);
    // The cases of 254 and 255 characters mean something only if the Text holds every byte, so a
    // shortened one stops the test here.
    ASSERT_EQ(text.size(), c.text.size()) << c.name;
    const Drawn got = Draw([&] { kit::DrawGlyphText(c.x, 100, 12, text); });
    const Drawn want = Draw(c.expected);
    EXPECT_EQ(screen_test::CountDifferences(got.screen, want.screen), 0)
        << c.name << ": " << screen_test::DescribeDifferences(got.screen, want.screen);
    EXPECT_EQ(got.colourAfter, c.colourAfter) << c.name;
  }
  // The picture of a glyph text is not empty: the comparison above compares real pixels.
  EXPECT_GT(
      screen_test::CountColour(Draw([] { kit::DrawGlyphText(100, 100, 12, "1,:,2"); }).screen, 100, 100, 123, 107, 12),
      10);
}

TEST(DrawGlyphText, LiteralsFollowJustificationAndTextSizeGlyphsDoNot) {
  const auto draw = [] {
    kit::SetTextJustify(1, 1);
    kit::SetTextStyle(0, 0, 2);
    // The cells start at 200, 208, 216 and 224; the empty third token leaves the gap before "A".
    kit::DrawGlyphText(200, 200, 14, "-,10,,A");
  };
  const auto expected = [] {
    kit::SetTextJustify(1, 1);
    kit::SetTextStyle(0, 0, 2);
    kit::OutTextXY(200, 200, "-");  // in the caller's colour, 9
    kit::DrawGlyph(10, 208, 200, 14);
    // Drawn in 14, which the glyph before it has made the current colour.
    kit::OutTextXY(224, 200, "A");
  };
  const Drawn got = Draw(draw);
  const Drawn want = Draw(expected);
  EXPECT_EQ(screen_test::CountDifferences(got.screen, want.screen), 0)
      << screen_test::DescribeDifferences(got.screen, want.screen);
  // The glyph hangs from its top-left corner, the centred "-" spreads to the left of x.
  EXPECT_EQ(got.screen.At(208, 200), 14);
  EXPECT_EQ(screen_test::CountColour(got.screen, 200, 190, 207, 210, 14), 0);
  EXPECT_EQ(screen_test::CountColour(got.screen, 208, 190, 215, 199, 14), 0);
  EXPECT_GT(screen_test::CountColour(got.screen, 190, 190, 199, 210, 9), 0);
}

// Capitals are glyphs 1 to 33 and small letters 34 to 66, with Ё in seventh place although CP866
// keeps it apart from the other letters.
TEST(GlyphForCp866, EveryCyrillicLetterInAlphabeticalOrder) {
  const std::string capitals = "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ";
  const std::string small = "абвгдеёжзийклмнопрстуфхцчшщъыьэюя";
  const Text caps = kit::Cp866(capitals);
  const Text smalls = kit::Cp866(small);
  ASSERT_EQ(caps.size(), 33u);
  for (size_t i = 0; i < 33; ++i) {
    EXPECT_EQ(kit::GlyphForCp866(caps[i]), static_cast<int>(i) + 1) << i;
    EXPECT_EQ(kit::GlyphForCp866(smalls[i]), static_cast<int>(i) + 34) << i;
  }
  // Includes the edges of the letter ranges: 0xB0 and 0xDF bound the gap between п and р, and 0xF2
  // follows ё.
  for (int code : {0x00, 0x41, 0x7A, 0x30, 0x20, 0x7F, 0xB0, 0xDF, 0xF2, 0xFF}) {
    EXPECT_EQ(kit::GlyphForCp866(static_cast<uint8_t>(code)), 0) << code;
  }
}

TEST(Glyphs, ReadableRussianBecomesGlyphNumbers) {
  EXPECT_EQ(kit::Glyphs("Ёж").bytes(), "7,41");
  // A space becomes an empty token, which moves on one cell and draws nothing.
  EXPECT_EQ(kit::Glyphs("Да нет").bytes(), "5,34,,48,39,53");
  EXPECT_EQ(kit::Glyphs("Ход:").bytes(), "23,49,38,:");
  EXPECT_EQ(kit::Glyphs("A-Я").bytes(), "A,-,33");
  EXPECT_EQ(kit::Glyphs(" я").bytes(), ",66");
  EXPECT_EQ(kit::GlyphsFromUtf8("").bytes(), "");
  // A comma would split the text, and a digit would read back as a glyph number, so neither can be
  // passed through; the euro sign has no CP866 code.
  EXPECT_THROW(kit::GlyphsFromUtf8("да, нет"), std::invalid_argument);
  EXPECT_THROW(kit::GlyphsFromUtf8("шаг 5"), std::invalid_argument);
  EXPECT_THROW(kit::GlyphsFromUtf8("€"), std::invalid_argument);
  // 127 letters make 253 characters and are all drawn; 128 would make 255 and lose the last one.
  const Text longest = kit::GlyphsFromUtf8(std::string(126, 'x') + "y");
  EXPECT_EQ(longest.size(), 253u);
  const auto last = [&](const Text& text) {
    // Starting at -8 * 126 puts the 127th cell at x 0. These texts are all literals, so no glyph
    // changes the colour and the letter is counted in 9.
    return screen_test::CountColour(Draw([&] { kit::DrawGlyphText(-8 * 126, 100, 12, text); }).screen, 0, 90, 7, 110,
                                    9);
  };
  EXPECT_GT(last(longest), 0);
  EXPECT_THROW(kit::GlyphsFromUtf8(std::string(128, 'x')), std::invalid_argument);
  EXPECT_THROW(kit::GlyphsFromUtf8(std::string(130, 'x')), std::invalid_argument);
}

}  // namespace
