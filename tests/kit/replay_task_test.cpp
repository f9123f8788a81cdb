// The replay tool judges a saved session by the task it was made for, without --task: the set's
// task its first line names, or the teacher's picture of its target line, in the line --task
// writes; --task given judges by that one instead.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "kit/session/script_writer.h"
#include "kit/session/task_line.h"
#include "kit/session/task_set.h"

namespace {

namespace fs = std::filesystem;

// Standard output of `replay ARGS`, run in dir.
std::string Replay(const fs::path& dir, const std::string& args) {
  const std::string command = "cd " + dir.string() + " && timeout 20 " + REPLAY_TOOL + " " + args + " 2>/dev/null";
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[256];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  EXPECT_EQ(pclose(pipe), 0) << args;
  return out;
}

TEST(ReplayTask, ASessionIsJudgedByItsOwnTask) {
  const fs::path dir = fs::temp_directory_path() / ("replay_task_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const auto write = [&dir](const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; };
  const kit::session::Task stairs = *kit::session::FindTask("penplot", "stairs");
  const std::string run = kit::session::SolutionScript("penplot", stairs.solution);
  const std::string header = kit::session::SessionHeader("penplot", 7, kit::TaskDrawing::kByNumber, stairs.number);
  const std::string teacher = kit::session::TargetLine(kit::session::PictureOf("penplot", "UURR"));
  write("set.replay", header + run);
  write("teacher.replay", kit::session::SessionHeader("penplot", 7) + "# pupil Петя\n" + teacher +
                              kit::session::SolutionScript("penplot", "UUR"));
  write("none.replay", kit::session::SessionHeader("penplot", 7) + run);
  write("teacher-task.replay",
        kit::session::SessionHeader("penplot", 1) + kit::session::SolutionScript("penplot", "UURR"));

  const std::string solved = Replay(dir, "penplot set.replay --task " + std::to_string(stairs.number));
  ASSERT_EQ(solved.rfind("задание " + std::to_string(stairs.number) + ": совпало, ", 0), 0u) << solved;
  EXPECT_EQ(Replay(dir, "penplot set.replay"), solved);
  EXPECT_EQ(Replay(dir, "penplot teacher.replay"), Replay(dir, "penplot teacher.replay --task teacher-task.replay"));
  EXPECT_EQ(Replay(dir, "penplot teacher.replay"), "задание учителя: не совпало, не хватает 1 отрезка\n");
  EXPECT_EQ(Replay(dir, "penplot none.replay"), "") << "a session made for no task is only run";
  // Told another task, the tool judges by that one.
  EXPECT_EQ(Replay(dir, "penplot set.replay --task 1").rfind("задание 1: не совпало", 0), 0u);
  // Another program's session holds another set's number: the script is only run.
  write("other.replay", kit::session::SessionHeader("gridpaint", 7, kit::TaskDrawing::kByNumber, 1) + run);
  EXPECT_EQ(Replay(dir, "penplot other.replay"), "");
  fs::remove_all(dir);
}

}  // namespace
