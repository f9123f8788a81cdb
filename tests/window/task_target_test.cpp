// A task's target as the window draws it: in the left margin of a window wider than 4:3, at the
// laptop and projector sizes full screen and in windows dragged wide, never over the picture,
// whose pixels stay as they are; over the picture only when asked for, where there is no margin.
#include "kit/platforms/sdl/task_target.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/backends/framebuffer.h"
#include "kit/backends/sharp_scale.h"
#include "kit/session/task_picture.h"
#include "kit/session/task_set.h"
#include "programs/programs.h"
#include "tests/support/kept_pictures.h"
#include "tests/window/layer_shot.h"

namespace {

constexpr uint32_t kRed = 0xAA0000u, kBlue = 0x0000AAu;  // the painter's F7 and F8

kit::sdl::TargetSource HouseTarget() {
  const kit::session::Task house = *kit::session::FindTask("gridpaint", "house");
  const kit::Framebuffer screen = *kit::session::TaskScreen(house, replay::FindProgram("gridpaint"));
  return kit::sdl::MakeTargetSource(screen, kit::session::TaskField("gridpaint"), kit::session::TaskTitle(house));
}

// The pupil's picture: a blue field, so that the target's red shows only where the target is.
kit::Framebuffer PupilsPicture() {
  kit::Framebuffer frame;
  for (int y = 0; y < kit::kScreenHeight; ++y) {
    for (int x = 0; x < kit::kScreenWidth; ++x) frame.Set(x, y, static_cast<uint8_t>((x / 32 + y / 24) % 2 ? 1 : 7));
  }
  return frame;
}

struct Size {
  int w, h;
};

bool Inside(const kit::PictureRect& r, int x, int y) { return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h; }

// What the target changes of the shot, where, and whether its red squares are among it.
struct Changed {
  int inside = 0, beside = 0, red = 0;
};
Changed Compare(const std::vector<uint32_t>& shot, const std::vector<uint32_t>& plain, int w, int h,
                const kit::PictureRect& picture) {
  Changed c;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const auto i = static_cast<size_t>(y * w + x);
      if (shot[i] == plain[i]) continue;
      ++(Inside(picture, x, y) ? c.inside : c.beside);
      c.red += shot[i] == kRed;
    }
  }
  return c;
}

TEST(TaskTarget, BesideThePictureInAWideWindowAndNeverOverIt) {
  const kit::sdl::TargetSource target = HouseTarget();
  const kit::Framebuffer frame = PupilsPicture();
  // Laptops and projectors full screen, and windows dragged wider than the picture.
  for (const Size s : {Size{1366, 768}, Size{1920, 1080}, Size{1280, 720}, Size{1100, 600}}) {
    const std::string name = std::to_string(s.w) + "x" + std::to_string(s.h);
    const kit::PictureRect picture = kit::FitPicture(s.w, s.h, false);
    const std::vector<uint32_t> plain = window_test::LayerShot(s.w, s.h, frame);
    for (const bool over : {false, true}) {
      const std::vector<uint32_t> shot =
          window_test::LayerShot(s.w, s.h, frame, {.target = &target, .targetOver = over});
      const Changed c = Compare(shot, plain, s.w, s.h, picture);
      EXPECT_EQ(c.inside, 0) << name << ": the target over the picture"
                             << screen_test::KeepPictures("target-" + name, s.w, s.h, shot, plain);
      EXPECT_GT(c.beside, 0) << name << ": no target beside the picture";
      // The house's roof, and nothing of the target right of the margin.
      EXPECT_GT(c.red, 50) << name;
      const kit::sdl::TargetImage image = kit::sdl::DrawTarget(target, picture, over);
      EXPECT_LE(image.at.x + image.at.w, picture.x) << name;
      EXPECT_GE(image.at.x, 0) << name;
      EXPECT_GE(image.at.y, 0) << name;
      EXPECT_LE(image.at.y + image.at.h, s.h) << name;
      if (std::getenv("KEEP_TARGET_SHOTS") != nullptr)
        screen_test::KeepPictures("target-" + name, s.w, s.h, shot, plain);
    }
  }
}

// Where the margin has no room (4:3, or a window about as narrow), the target is shown over the
// picture only while asked for, and then within the picture; not asked for, the window shows the
// picture alone.
TEST(TaskTarget, OverThePictureOnlyWhereNoMarginHoldsIt) {
  const kit::sdl::TargetSource target = HouseTarget();
  const kit::Framebuffer frame = PupilsPicture();
  for (const Size s : {Size{1024, 768}, Size{640, 480}, Size{1280, 960}, Size{1100, 768}}) {
    const std::string name = std::to_string(s.w) + "x" + std::to_string(s.h);
    const kit::PictureRect picture = kit::FitPicture(s.w, s.h, false);
    const std::vector<uint32_t> plain = window_test::LayerShot(s.w, s.h, frame);
    EXPECT_EQ(window_test::LayerShot(s.w, s.h, frame, {.target = &target}), plain) << name;
    const std::vector<uint32_t> over = window_test::LayerShot(s.w, s.h, frame, {.target = &target, .targetOver = true});
    const Changed c = Compare(over, plain, s.w, s.h, picture);
    EXPECT_EQ(c.beside, 0) << name;
    EXPECT_GT(c.red, 100) << name;
    if (std::getenv("KEEP_TARGET_SHOTS") != nullptr) screen_test::KeepPictures("over-" + name, s.w, s.h, over, plain);
  }
  // Blue squares too: the target is the task's, not the pupil's picture.
  const kit::PictureRect picture = kit::FitPicture(1024, 768, false);
  const kit::sdl::TargetImage image = kit::sdl::DrawTarget(target, picture, true);
  int blue = 0;
  for (const uint32_t p : image.argb) blue += (p & 0xFFFFFFu) == kBlue;
  EXPECT_GT(blue, 100);
}

}  // namespace
