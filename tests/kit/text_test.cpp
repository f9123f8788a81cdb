/*
 * Checks the conversions between numbers, UTF-8 and the CP866 bytes of Text, above all at their
 * limits: 16-bit numbers, a text of 255 bytes, and characters the code page lacks.
 */
#include "kit/text/text.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace {

using kit::Text;

TEST(TextToInt, ReadsNumbersTheWayThePlatformDid) {
  struct Case {
    const char* text;
    int value;
    int errorPos;
  };
  // errorPos is 0 on success, otherwise the place, counted from 1, where reading failed, with
  // value 0; a lone "-" gives 2, one past its end. In "32768" the fifth digit overflows 16 bits,
  // while "$FFFF" is taken as a bit pattern and gives -1.
  const Case cases[] = {
      {"7", 7, 0},         {"-3", -3, 0},         {"+12", 12, 0}, {"   42", 42, 0}, {"0", 0, 0},
      {"32767", 32767, 0}, {"-32768", -32768, 0}, {"$1F", 31, 0}, {"$ff", 255, 0},  {"$FFFF", -1, 0},
      {"", 0, 1},          {"-", 0, 2},           {"abc", 0, 1},  {"12a", 0, 3},    {"1 2", 0, 2},
      {"32768", 0, 5},     {"$", 0, 2},           {"$G", 0, 2},   {"  ", 0, 3},     {"--5", 0, 2},
  };
  for (const Case& c : cases) {
    const kit::ParsedInt r = kit::TextToInt(Text(c.text));
    EXPECT_EQ(r.value, c.value) << '"' << c.text << '"';
    EXPECT_EQ(r.errorPos, c.errorPos) << '"' << c.text << '"';
  }
}

TEST(IntToText, DecimalWithMinusAndNoBlanks) {
  EXPECT_EQ(kit::IntToText(7), Text("7"));
  EXPECT_EQ(kit::IntToText(-3), Text("-3"));
  EXPECT_EQ(kit::IntToText(0), Text("0"));
  EXPECT_EQ(kit::IntToText(-32768), Text("-32768"));
}

TEST(Text, AppendingToAFullTextKeepsItsFirst255) {
  Text t = Text::FromBytes(std::string(300, 'x'));
  EXPECT_EQ(t.size(), 255u);
  Text u = Text::FromBytes(std::string(250, 'a'));
  u += Text("bcdefgh");
  EXPECT_EQ(u.size(), 255u);
  // 250 + 7 is 257, so only `bcdef` fits: f lands at index 254, and g and h are dropped without an
  // error.
  EXPECT_EQ(u[254], 'f');
  u += static_cast<uint8_t>('z');
  EXPECT_EQ(u[254], 'f');
  u.PopBack();
  EXPECT_EQ(u.size(), 254u);
}

TEST(Text, Cp866LiteralsAndBack) {
  EXPECT_EQ(kit::Cp866("да").bytes(), std::string("\xA4\xA0"));
  EXPECT_EQ(kit::Cp866("нет").bytes(), std::string("\xAD\xA5\xE2"));
  EXPECT_EQ(kit::Cp866("ЁёАЯая").bytes(), std::string("\xF0\xF1\x80\x9F\xA0\xEF"));
  EXPECT_EQ(kit::Cp866("НЕВЕРНЫЙ ХОД").size(), 12u);
  EXPECT_EQ(kit::ToUtf8(kit::Cp866("Привет, 5!")), "Привет, 5!");
  EXPECT_THROW(kit::Cp866("€"), std::invalid_argument);
  EXPECT_THROW(Text("ж"), std::invalid_argument);  // a UTF-8 literal never lands as raw bytes
  // All 256 codes must survive the trip, so no two may share a Unicode character.
  for (int code = 0; code < 256; ++code) {
    EXPECT_EQ(kit::UnicodeToCp866(kit::Cp866ToUnicode(static_cast<uint8_t>(code))), code);
  }
}

}  // namespace
