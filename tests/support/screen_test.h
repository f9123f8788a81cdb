#pragma once
// Helpers for screen tests: run a program on a script, keep its shots in memory, compare pixels.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "kit/backends/framebuffer.h"
#include "kit/backends/headless_backend.h"
#include "tools/replay/runner.h"

namespace screen_test {

struct ScriptRun {
  replay::ReplayResult result;
  std::map<std::string, kit::Framebuffer> shots;  // by the name given to `shot`
  const kit::Framebuffer& Shot(const std::string& name) const;
};

// Runs program on the script on the headless backend. Every shot is kept in memory and, when the
// environment variable SCREEN_TEST_SHOTS names a folder, also written there as PNG to look at.
ScriptRun RunScript(const std::function<void()>& program, std::string_view script, kit::HeadlessOptions options = {});

int CountColour(const kit::Framebuffer& frame, int x1, int y1, int x2, int y2, int colour);
// Pixels that differ inside the rectangle (edges included).
int CountDifferences(const kit::Framebuffer& a, const kit::Framebuffer& b, int x1 = 0, int y1 = 0,
                     int x2 = kit::kScreenWidth - 1, int y2 = kit::kScreenHeight - 1);
// True where the built-in font's text, its first cell's top left at (left, top), has ink at (x, y).
bool TextInk(std::string_view text, int left, int top, int x, int y);
// "(x,y) a=.. b=.." for the first few differing pixels, for failure messages.
std::string DescribeDifferences(const kit::Framebuffer& a, const kit::Framebuffer& b);
// Whether actual is expected inside the rectangle (edges included). When not, the message counts
// the differences, shows the first and says where both pictures are kept (KeepPictures, as name).
testing::AssertionResult SamePicture(const kit::Framebuffer& actual, const kit::Framebuffer& expected,
                                     const std::string& name, int x1 = 0, int y1 = 0, int x2 = kit::kScreenWidth - 1,
                                     int y2 = kit::kScreenHeight - 1);

}  // namespace screen_test
