// The window's notice over the picture: its lines broken to fit, its letters the built-in font's
// on a dark box in a light border, drawn at the picture's foot over the shown picture and nowhere
// else.
#include "kit/platforms/sdl/notice.h"

#include <SDL.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/backends/argb_frame.h"
#include "kit/backends/framebuffer.h"
#include "kit/backends/sharp_scale.h"
#include "kit/platforms/sdl/sdl_picture.h"
#include "kit/text/text.h"
#include "tests/support/screen_test.h"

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
// sharp at 1024x768, and the notice doubled, centred at its foot. Everything else is the picture
// as it is without a notice, and the program's frame stays as it was.
TEST(Notice, DrawnOverThePictureAtItsFootAndNowhereElse) {
  const int w = 1366, h = 768;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
  ASSERT_NE(surface, nullptr);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr);
  kit::Framebuffer frame;
  for (int y = 0; y < kit::kScreenHeight; ++y) {
    for (int x = 0; x < kit::kScreenWidth; ++x) frame.Set(x, y, static_cast<uint8_t>((x / 40 + y / 30) % 16));
  }
  const kit::Framebuffer before = frame;
  auto shown = [&](const std::string& notice) {
    kit::sdl::PictureLayer picture(false);
    std::string reason;
    EXPECT_TRUE(picture.Attach(renderer, reason)) << reason;
    picture.SetFrame(frame);
    picture.SetNotice(notice);
    picture.Draw();
    SDL_RenderPresent(renderer);
    std::vector<uint32_t> out(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                          static_cast<ptrdiff_t>(y) * surface->pitch);
      for (int x = 0; x < w; ++x) out[static_cast<size_t>(y * w + x)] = row[x] & 0xFFFFFFu;
    }
    return out;
  };
  const std::string message = "Работа сохранена: ~/Документы/penplot-20250131-142530.replay";
  const std::vector<uint32_t> plain = shown(""), noticed = shown(message);
  const kit::sdl::NoticeImage image = DrawNotice(message, 1024 / 2);
  const kit::PictureRect picture = kit::FitPicture(w, h, false);
  const int left = picture.x + (1024 - 2 * image.w) / 2, top = 768 - 2 * image.h - 24;
  int outside = 0, inside = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y * w + x);
      if (x >= left && x < left + 2 * image.w && y >= top && y < top + 2 * image.h) {
        const size_t j = static_cast<size_t>((y - top) / 2 * image.w + (x - left) / 2);
        inside += noticed[i] != (image.argb[j] & 0xFFFFFFu);
      } else {
        outside += noticed[i] != plain[i];
      }
    }
  }
  EXPECT_EQ(inside, 0) << "the notice, doubled, at " << left << "," << top;
  EXPECT_EQ(outside, 0) << "the rest is the picture";
  EXPECT_EQ(screen_test::CountDifferences(frame, before), 0);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

}  // namespace
