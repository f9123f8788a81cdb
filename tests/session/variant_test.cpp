// A variant as the window and the page take it, and what the page tells of one it cannot take.
#include "kit/session/variant.h"

#include <gtest/gtest.h>

namespace {

TEST(Variant, DigitsAloneFromZeroToTheLargest) {
  EXPECT_EQ(kit::session::ReadVariant("0"), 0u);
  EXPECT_EQ(kit::session::ReadVariant("4294967295"), 4294967295u);
  for (const char* text : {"abc", "-1", "4294967296", "12a", "12345678901", "", " 7"}) {
    EXPECT_EQ(kit::session::ReadVariant(text), std::nullopt) << text;
  }
}

TEST(Variant, ARefusalNamesWhatWasAskedCutShortAndTheVariantDrawn) {
  EXPECT_EQ(kit::session::RefusedVariantMessage("abc", 1234),
            "Вариант «abc» не подходит: нужен номер от 0 до 4294967295; взят вариант 1234");
  // Twenty bytes at most, cut between letters: ten Cyrillic letters of two bytes each.
  EXPECT_EQ(kit::session::RefusedVariantMessage("ааааааааааб", 7),
            "Вариант «аааааааааа…» не подходит: нужен номер от 0 до 4294967295; взят вариант 7");
  EXPECT_EQ(kit::session::RefusedVariantMessage("a" + std::string("ббббббббббб"), 7),
            "Вариант «aббббббббб…» не подходит: нужен номер от 0 до 4294967295; взят вариант 7");
}

}  // namespace
