// The window draws only what changed straight into its surface and hands over only those
// rectangles: what the screen then shows must be, pixel for pixel, what drawing the whole frame
// through the renderer shows after the same input, at the laptop sizes full screen and windowed.
#include "kit/platforms/sdl/surface_picture.h"

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/platforms/sdl/sdl_picture.h"
#include "kit/session/task_picture.h"
#include "kit/session/task_set.h"
#include "programs/programs.h"
#include "tests/window/layer_shot.h"

namespace {

// A surface as the window's: 32-bit xRGB.
SDL_Surface* NewSurface(int w, int h) { return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888); }

// The whole frame drawn through the renderer, every time, as the window did before.
class WholeFrames {
 public:
  explicit WholeFrames(int w, int h) { Resize(w, h); }
  ~WholeFrames() { Free(); }
  WholeFrames(const WholeFrames&) = delete;
  WholeFrames& operator=(const WholeFrames&) = delete;
  // A layer of its own for each renderer, as its textures are the renderer's.
  void Resize(int w, int h) {
    Free();
    surface_ = NewSurface(w, h);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    layer_ = std::make_unique<kit::sdl::PictureLayer>(false);
    std::string reason;
    ASSERT_TRUE(layer_->Attach(renderer_, reason)) << reason;
  }
  kit::sdl::PictureLayer& Layer() { return *layer_; }
  std::vector<uint32_t> Shot() {
    layer_->Draw();
    SDL_RenderPresent(renderer_);
    return window_test::SurfacePixels(surface_->pixels, surface_->pitch, surface_->w, surface_->h);
  }

 private:
  void Free() {
    layer_.reset();
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
    renderer_ = nullptr;
    surface_ = nullptr;
  }
  std::unique_ptr<kit::sdl::PictureLayer> layer_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

// The surface drawn into by parts, and a screen that gets only the rectangles handed over.
class ChangedParts {
 public:
  explicit ChangedParts(int w, int h) { Resize(w, h); }
  ~ChangedParts() { SDL_FreeSurface(surface_); }
  ChangedParts(const ChangedParts&) = delete;
  ChangedParts& operator=(const ChangedParts&) = delete;
  // A new surface of another size holds nothing of the last one: the screen shows what it likes.
  void Resize(int w, int h) {
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
    surface_ = NewSurface(w, h);
    SDL_FillRect(surface_, nullptr, 0x123456);
    screen_.assign(static_cast<size_t>(w * h), 0x654321);
  }
  kit::sdl::SurfacePicture& Picture() { return picture_; }
  std::vector<uint32_t> Shot(bool whole = false) {
    std::vector<SDL_Rect> changed;
    picture_.Draw(*surface_, whole, changed);
    handed_ = 0;
    const std::vector<uint32_t> all =
        window_test::SurfacePixels(surface_->pixels, surface_->pitch, surface_->w, surface_->h);
    for (const SDL_Rect& r : changed) {
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= surface_->w && r.y + r.h <= surface_->h);
      for (int y = r.y; y < r.y + r.h; ++y) {
        for (int x = r.x; x < r.x + r.w; ++x) {
          const auto i = static_cast<size_t>(y * surface_->w + x);
          screen_[i] = all[i];
        }
      }
      handed_ += r.w * r.h;
    }
    return screen_;
  }
  int Handed() const { return handed_; }  // pixels handed over by the last Shot

 private:
  kit::sdl::SurfacePicture picture_{false};
  SDL_Surface* surface_ = nullptr;
  std::vector<uint32_t> screen_;
  int handed_ = 0;
};

// Both ways get the same input.
struct Both {
  WholeFrames whole;
  ChangedParts parts;
  kit::Framebuffer frame;
  Both(int w, int h) : whole(w, h), parts(w, h) {}
  void Present() {
    whole.Layer().SetFrame(frame);
    parts.Picture().SetFrame(frame);
  }
  void Pointer(int x, int y, bool visible = true) {
    pointer = {x, y, visible};
    whole.Layer().SetPointer(x, y);
    whole.Layer().SetPointerVisible(visible);
    parts.Picture().SetPointer(x, y);
    parts.Picture().SetPointerVisible(visible);
  }
  void Notice(const std::string& text) {
    notice = text;
    whole.Layer().SetNotice(text);
    parts.Picture().SetNotice(text);
  }
  void Mark(const std::string& text) {
    mark = text;
    whole.Layer().SetMark(text);
    parts.Picture().SetMark(text);
  }
  void Target(bool over) {
    target = true;
    targetOver = over;
    whole.Layer().SetTarget(Stairs());
    parts.Picture().SetTarget(Stairs());
    whole.Layer().SetTargetOver(over);
    parts.Picture().SetTargetOver(over);
  }
  // The renderer's layer is new, and gets what the window had.
  void Resize(int w, int h) {
    whole.Resize(w, h);
    parts.Resize(w, h);
    whole.Layer().SetFrame(frame);
    whole.Layer().SetPointer(pointer.x, pointer.y);
    whole.Layer().SetPointerVisible(pointer.visible);
    whole.Layer().SetNotice(notice);
    whole.Layer().SetMark(mark);
    if (target) {
      whole.Layer().SetTarget(Stairs());
      whole.Layer().SetTargetOver(targetOver);
    }
  }
  // A task's target, as the window is given it.
  static const kit::sdl::SharedTarget& Stairs() {
    static const kit::sdl::SharedTarget source = [] {
      const kit::session::Task task = *kit::session::FindTask("penplot", "stairs");
      return std::make_shared<const kit::sdl::TargetSource>(
          kit::sdl::MakeTargetSource(*kit::session::TaskScreen(task, replay::FindProgram("penplot")),
                                     kit::session::TaskField("penplot"), kit::session::TaskTitle(task)));
    }();
    return source;
  }
  bool target = false, targetOver = false;
  struct {
    int x = 0, y = 0;
    bool visible = false;
  } pointer;
  std::string notice, mark;
};

void Fill(kit::Framebuffer& frame, int x1, int y1, int x2, int y2, uint8_t colour) {
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) frame.Set(x, y, colour);
  }
}

struct Step {
  const char* what;
  std::function<void(Both&)> act;
};

// Screen sizes of school laptops, full screen, and the windows the window makes or a user drags on them.
struct Size {
  int w, h;
};
constexpr Size kSizes[] = {{1366, 768}, {640, 480}, {1000, 700}, {1920, 1080}, {1280, 960}};

TEST(SurfacePicture, ShowsWhatTheWholeFrameShowsAfterEveryInput) {
  const std::vector<Step> steps = {
      {"the first picture",
       [](Both& b) {
         for (int y = 0; y < kit::kScreenHeight; ++y) {
           for (int x = 0; x < kit::kScreenWidth; ++x) b.frame.Set(x, y, static_cast<uint8_t>((x * 3 + y * 5) % 16));
         }
         b.Present();
       }},
      {"a few rows change", [](Both& b) { Fill(b.frame, 100, 200, 180, 210, 14), b.Present(); }},
      {"rows far apart change",
       [](Both& b) {
         Fill(b.frame, 0, 0, 639, 0, 4);
         Fill(b.frame, 300, 479, 301, 479, 2);
         b.Present();
       }},
      {"many separate rows change",
       [](Both& b) {
         for (int y = 20; y < 480; y += 23) b.frame.Set(y, y, 15);
         b.Present();
       }},
      {"a pixel changed and back", [](Both& b) { b.frame.Set(5, 5, 9), b.frame.Set(5, 5, 0), b.Present(); }},
      {"a task's target beside the picture, or none", [](Both& b) { b.Target(false); }},
      {"the pointer shown", [](Both& b) { b.Pointer(120, 205); }},
      {"the picture changes under the pointer", [](Both& b) { Fill(b.frame, 110, 195, 140, 230, 1), b.Present(); }},
      {"the pointer moves over the change", [](Both& b) { b.Pointer(130, 215); }},
      {"a notice appears", [](Both& b) { b.Notice("Сохранено: урок.txt"); }},
      {"the pointer moves onto the notice", [](Both& b) { b.Pointer(320, 440); }},
      {"the picture changes under the notice", [](Both& b) { Fill(b.frame, 200, 420, 440, 470, 12), b.Present(); }},
      {"another notice replaces it", [](Both& b) { b.Notice("Файл не открыт: это не сохранённый урок"); }},
      {"the pause mark appears", [](Both& b) { b.Mark("пауза"); }},
      {"the pointer goes under the mark", [](Both& b) { b.Pointer(630, 10); }},
      {"the pointer at the corner, beyond the picture", [](Both& b) { b.Pointer(639, 479); }},
      {"the notice goes", [](Both& b) { b.Notice(""); }},
      {"the mark goes and the pointer hides", [](Both& b) { b.Mark(""), b.Pointer(639, 479, false); }},
      {"the target shown over the picture where no margin holds it", [](Both& b) { b.Target(true); }},
      {"the picture changes under the target", [](Both& b) { Fill(b.frame, 0, 100, 639, 300, 5), b.Present(); }},
      {"the pointer moves over the target", [](Both& b) { b.Pointer(200, 200); }},
      {"the target hidden again", [](Both& b) { b.Target(false); }},
      {"the whole picture changes", [](Both& b) { Fill(b.frame, 0, 0, 639, 479, 3), b.Present(); }},
  };
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  for (const Size size : kSizes) {
    Both b(size.w, size.h);
    for (const Step& step : steps) {
      step.act(b);
      const std::vector<uint32_t> expected = b.whole.Shot();
      const std::vector<uint32_t> shown = b.parts.Shot();
      int wrong = 0;
      for (size_t i = 0; i < shown.size(); ++i) wrong += shown[i] != expected[i];
      EXPECT_EQ(wrong, 0) << size.w << "x" << size.h << ", " << step.what;
    }
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A resize, and a surface that no longer shows what was drawn (exposed, switched to full screen),
// take the whole frame; a small change then hands over a small part only.
TEST(SurfacePicture, TakesTheWholeFrameAfterAResizeOrWhenAsked) {
  Both b(1366, 768);
  Fill(b.frame, 0, 0, 639, 479, 1);
  b.Present();
  b.Pointer(10, 10);
  b.Notice("вариант 12");
  b.Target(false);  // in the margin, drawn with every whole frame
  b.whole.Shot();
  b.parts.Shot();
  EXPECT_EQ(b.parts.Handed(), 1366 * 768);
  for (const Size size : {Size{1920, 1080}, Size{640, 480}, Size{1366, 768}}) {
    b.Resize(size.w, size.h);
    EXPECT_EQ(b.parts.Shot(), b.whole.Shot()) << size.w << "x" << size.h;
    EXPECT_EQ(b.parts.Handed(), size.w * size.h);
  }
  b.frame.Set(300, 100, 14);
  b.Present();
  EXPECT_EQ(b.parts.Shot(), b.whole.Shot());
  EXPECT_GT(b.parts.Handed(), 0);
  EXPECT_LT(b.parts.Handed(), 100);
  EXPECT_EQ(b.parts.Shot(), b.whole.Shot());
  EXPECT_EQ(b.parts.Handed(), 0);  // nothing changed: nothing handed over
  b.parts.Shot(true);
  EXPECT_EQ(b.parts.Handed(), 1366 * 768);
}

}  // namespace
