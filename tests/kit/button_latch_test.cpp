#include "kit/backends/button_latch.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A run of events: 'd' a press of the left button, 'u' its release, 'r' a reading, whose result
// is written down as 'D' (down) or 'U' (up).
std::string Readings(const std::string& events) {
  kit::ButtonLatch latch;
  std::string seen;
  for (char e : events) {
    if (e == 'd') latch.Press(1);
    if (e == 'u') latch.Release(1);
    if (e == 'r') seen += (latch.Read() & 1) != 0 ? 'D' : 'U';
  }
  return seen;
}

TEST(ButtonLatch, AClickBetweenTwoReadingsIsSeenDownThenUp) {
  struct Case {
    const char* events;
    const char* seen;
  };
  const std::vector<Case> cases = {
      {"rdurr", "UDU"},      // a quick click is not lost
      {"rdrurr", "UDUU"},    // a click that spans a reading is seen as it happened
      {"rdudurr", "UDU"},    // two clicks between two readings are one
      {"rdrudrr", "UDDD"},   // released and pressed again unseen: still held
      {"rdudrr", "UDD"},     // pressed, released and pressed again before one reading: held
      {"rdrrrur", "UDDDU"},  // a held button is seen on every reading
  };
  for (const Case& c : cases) EXPECT_EQ(Readings(c.events), c.seen) << c.events;
}

TEST(ButtonLatch, SetPressesWhatWentDownAndReleasesWhatCameUp) {
  kit::ButtonLatch latch;
  latch.Set(1 | 2);
  latch.Set(2);  // the left button up again before any reading
  EXPECT_EQ(latch.Read(), 3u);
  EXPECT_EQ(latch.Read(), 2u);
  latch.Set(0);
  EXPECT_EQ(latch.Read(), 0u);
}

}  // namespace
