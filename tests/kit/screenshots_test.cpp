#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "programs/programs.h"
#include "tests/support/screen_test.h"
#include "tools/replay/png.h"

namespace {

// The README's pictures are made by the scripts beside them; a changed screen must come with its
// picture made again, or the README would show something the program no longer draws.
class ReadmeScreenshot : public testing::TestWithParam<const char*> {};

TEST_P(ReadmeScreenshot, IsWhatItsScriptDrawsToday) {
  const std::string base = std::string(REPO_DIR) + "/docs/screens/" + GetParam();
  std::ifstream in(base + ".replay");
  ASSERT_TRUE(in) << base << ".replay";
  std::stringstream script;
  script << in.rdbuf();
  kit::Framebuffer expected;
  std::string error;
  ASSERT_TRUE(replay::ReadPng(base + ".png", expected, error)) << error;
  const auto run = screen_test::RunScript(replay::FindProgram(GetParam()), script.str());
  ASSERT_EQ(run.result.status, 0) << run.result.message;
  EXPECT_TRUE(screen_test::SamePicture(run.result.screen, expected, GetParam()))
      << "make it again with: build/tools/replay/replay " << GetParam() << " docs/screens/" << GetParam()
      << ".replay --out docs/screens/" << GetParam() << ".png";
}

INSTANTIATE_TEST_SUITE_P(Programs, ReadmeScreenshot,
                         testing::Values("flowtrace", "hanoi", "plusminus", "gridpaint", "penplot"));

}  // namespace
