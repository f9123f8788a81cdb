#include "tests/support/screen_test.h"

#include <cstdlib>
#include <stdexcept>

#include "kit/graphics/font8x8.h"
#include "tests/support/kept_pictures.h"
#include "tools/replay/png.h"

namespace screen_test {

const kit::Framebuffer& ScriptRun::Shot(const std::string& name) const {
  auto it = shots.find(name);
  if (it == shots.end()) throw std::out_of_range("no shot named " + name);
  // Refers into the map, so it is valid only while this ScriptRun lives.
  return it->second;
}

ScriptRun RunScript(const std::function<void()>& program, std::string_view script, kit::HeadlessOptions options) {
  ScriptRun run;
  replay::ReplayOptions replayOptions;
  replayOptions.headless = options;
  const char* folder = std::getenv("SCREEN_TEST_SHOTS");
  // Holds run by reference, so it must not outlive this call. A repeated shot name replaces the
  // earlier frame.
  replayOptions.onShot = [&run, folder](const std::string& file, const kit::Framebuffer& screen) {
    run.shots[file] = screen;
    if (folder != nullptr && *folder != '\0') {
      std::string error;
      replay::WritePng(std::string(folder) + "/" + file, replay::Names::kUsers, screen, error);
    }
  };
  run.result = replay::RunReplayText(program, script, replayOptions);
  return run;
}

int CountColour(const kit::Framebuffer& frame, int x1, int y1, int x2, int y2, int colour) {
  int count = 0;
  // Both corners count; a reversed rectangle gives 0.
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) count += frame.At(x, y) == colour ? 1 : 0;
  }
  return count;
}

int CountDifferences(const kit::Framebuffer& a, const kit::Framebuffer& b, int x1, int y1, int x2, int y2) {
  int count = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) count += a.At(x, y) != b.At(x, y) ? 1 : 0;
  }
  return count;
}

bool TextInk(std::string_view text, int left, int top, int x, int y) {
  const int col = x - left, row = y - top;
  // Must precede the division below: col -3 / 8 is 0 and would pick the first letter.
  if (col < 0 || row < 0 || row > 7 || col >= 8 * static_cast<int>(text.size())) return false;
  // Unsigned, or letters above 127 could index negatively.
  const auto& glyph = kit::Font8x8()[static_cast<uint8_t>(text[static_cast<size_t>(col / 8)])];
  // The high bit is leftmost: col 10 tests 0x20 in the second letter.
  return (glyph[static_cast<size_t>(row)] & (0x80 >> (col % 8))) != 0;
}

namespace {

std::string DescribeDifferences(const kit::Framebuffer& a, const kit::Framebuffer& b, int x1, int y1, int x2, int y2) {
  std::string out;
  int shown = 0;
  for (int y = y1; y <= y2 && shown < 8; ++y) {
    for (int x = x1; x <= x2 && shown < 8; ++x) {
      if (a.At(x, y) == b.At(x, y)) continue;
      out += "(" + std::to_string(x) + "," + std::to_string(y) + ") " + std::to_string(a.At(x, y)) + "/" +
             std::to_string(b.At(x, y)) + " ";
      ++shown;
    }
  }
  return out.empty() ? "no differences" : out;
}

}  // namespace

std::string DescribeDifferences(const kit::Framebuffer& a, const kit::Framebuffer& b) {
  return DescribeDifferences(a, b, 0, 0, kit::kScreenWidth - 1, kit::kScreenHeight - 1);
}

testing::AssertionResult SamePicture(const kit::Framebuffer& actual, const kit::Framebuffer& expected,
                                     const std::string& name, int x1, int y1, int x2, int y2) {
  const int count = CountDifferences(actual, expected, x1, y1, x2, y2);
  if (count == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << name << ": " << count << " pixels differ (got/expected): "
                                     << DescribeDifferences(actual, expected, x1, y1, x2, y2) << "\n"
                                     << KeepPictures(name, actual, expected);
}

}  // namespace screen_test
