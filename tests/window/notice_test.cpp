// The window's notice over the picture: its lines broken to fit, its letters the built-in font's
// on a dark box in a light border, drawn at the picture's foot over the shown picture and nowhere
// else; the clock's notices in that font; the pause's mark in the notice's look, in the corner.
#include "kit/platforms/sdl/notice.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/backends/framebuffer.h"
#include "kit/backends/program_clock.h"
#include "kit/backends/sharp_scale.h"
#include "kit/text/text.h"
#include "tests/support/screen_test.h"
#include "tests/window/layer_shot.h"

namespace {

using kit::sdl::DrawNotice;
using kit::sdl::NoticeLines;

std::vector<std::string> Cp866Lines(const std::vector<const char*>& utf8) {
  std::vector<std::string> out;
  out.reserve(utf8.size());
  for (const char* line : utf8) out.push_back(kit::Cp866(line).bytes());
  return out;
}

TEST(Notice, LinesBreakBetweenWordsAndWhatTheFontLacksTakesAPlainForm) {
  struct Case {
    const char* text;
    int columns;
    std::vector<const char*> lines;
  };
  const Case cases[] = {
      {"Работа сохранена: ~/Документы/hanoi-20250131-142530.replay",
       64,
       {"Работа сохранена: ~/Документы/hanoi-20250131-142530.replay"}},
      {"Работа сохранена: ~/Документы/hanoi-20250131-142530.replay",
       24,
       {"Работа сохранена:", "~/Документы/hanoi-202501", "31-142530.replay"}},
      {"Открываю работу…", 64, {"Открываю работу..."}},
      {"«Файл» — не работа − ✓", 64, {"\"Файл\" - не работа - ?"}},
      {"  два   пробела\nи строка\n\n", 64, {"два пробела", "и строка"}},
      {"1 2 3 4 5 6 7 8", 1, {"1", "2", "3", "4", "5", "..."}},
      {"", 64, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NoticeLines(c.text, c.columns), Cp866Lines(c.lines)) << c.text << " in " << c.columns;
  }
}

// The window tells each change of the program's clock in a notice: every one reads in the font,
// with nothing the font lacks written as "?".
TEST(Notice, TheClocksNoticesAreAllInTheFont) {
  kit::ProgramClock clock;
  std::vector<std::string> said;
  const auto tell = [&] {
    std::string text;
    for (const std::string& line : NoticeLines(clock.Notice(), 64)) text += line;
    said.push_back(text);
  };
  clock.Slower(0);
  clock.Slower(0);
  tell();
  for (int faster = 0; faster < 3; ++faster) {
    clock.Faster(0);
    tell();
  }
  clock.TogglePause(0);
  tell();
  clock.Step(0);
  tell();
  ASSERT_EQ(said.size(), 6u);
  for (size_t i = 0; i < said.size(); ++i) {
    EXPECT_FALSE(said[i].empty()) << i;
    EXPECT_EQ(said[i].find('?'), std::string::npos) << i << ": " << said[i];
    for (size_t j = 0; j < i && i < 4; ++j) EXPECT_NE(said[i], said[j]) << "two speeds told alike";
  }
}

TEST(Notice, LightLettersOnADarkBoxInALightBorder) {
  const kit::sdl::NoticeImage image = DrawNotice("Да, ok", 640);
  // 6 letters of 8 pixels, 6 pixels of room and a 1-pixel border on each side; one line.
  ASSERT_EQ(image.w, 6 * 8 + 14);
  ASSERT_EQ(image.h, 8 + 10);
  const std::string text = kit::Cp866("Да, ok").bytes();
  int wrong = 0;
  for (int y = 0; y < image.h; ++y) {
    for (int x = 0; x < image.w; ++x) {
      const bool border = x == 0 || y == 0 || x == image.w - 1 || y == image.h - 1;
      const bool ink = border || screen_test::TextInk(text, 7, 5, x, y);
      wrong +=
          image.argb[static_cast<size_t>(y * image.w + x)] != (ink ? kit::sdl::kNoticeInk : kit::sdl::kNoticeGround);
    }
  }
  EXPECT_EQ(wrong, 0);
  // On a small picture the box stays inside it, its lines shorter.
  const kit::sdl::NoticeImage narrow = DrawNotice("Не удалось сохранить работу в ~/Документы", 160);
  EXPECT_LE(narrow.w, 160 - 16);
  EXPECT_EQ(narrow.h, 3 * 10 - 2 + 10);
  EXPECT_EQ(DrawNotice("", 640).w, 0);
}

// Through the very code the window draws with, on a surface of a 1366x768 screen: the picture
// sharp at 1024x768, the notice doubled and centred at its foot, the mark doubled in its top right
// corner. Everything else is the picture as it is without them, and the program's frame stays as
// it was.
TEST(Notice, DrawnOverThePictureInItsPlaceAndNowhereElse) {
  const int w = 1366, h = 768;
  kit::Framebuffer frame;
  for (int y = 0; y < kit::kScreenHeight; ++y) {
    for (int x = 0; x < kit::kScreenWidth; ++x) frame.Set(x, y, static_cast<uint8_t>((x / 40 + y / 30) % 16));
  }
  const kit::Framebuffer before = frame;
  const std::vector<uint32_t> plain = window_test::LayerShot(w, h, frame);
  const kit::PictureRect picture = kit::FitPicture(w, h, false);
  const std::string message = "Работа сохранена: ~/Документы/penplot-20250131-142530.replay";
  const kit::sdl::NoticeImage notice = DrawNotice(message, 1024 / 2), mark = DrawNotice("пауза", 1024 / 2);
  struct Row {
    const char* name;
    window_test::Overlays overlays;
    const kit::sdl::NoticeImage& image;
    int left, top;
  };
  const Row rows[] = {
      {"the notice", {.notice = message}, notice, picture.x + (1024 - 2 * notice.w) / 2, 768 - 2 * notice.h - 24},
      {"the mark", {.mark = "пауза"}, mark, picture.x + 1024 - 2 * mark.w - 16, 16},
  };
  for (const Row& row : rows) {
    const std::vector<uint32_t> shown = window_test::LayerShot(w, h, frame, row.overlays);
    const kit::sdl::NoticeImage& image = row.image;
    int outside = 0, inside = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const size_t i = static_cast<size_t>(y * w + x);
        if (x >= row.left && x < row.left + 2 * image.w && y >= row.top && y < row.top + 2 * image.h) {
          const size_t j = static_cast<size_t>((y - row.top) / 2 * image.w + (x - row.left) / 2);
          inside += shown[i] != (image.argb[j] & 0xFFFFFFu);
        } else {
          outside += shown[i] != plain[i];
        }
      }
    }
    EXPECT_EQ(inside, 0) << row.name << ", doubled, at " << row.left << "," << row.top;
    EXPECT_EQ(outside, 0) << row.name << ": the rest is the picture";
  }
  EXPECT_EQ(screen_test::CountDifferences(frame, before), 0);
}

}  // namespace
