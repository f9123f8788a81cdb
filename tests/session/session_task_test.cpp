// The task a session was made for, as a resumed session, a replay and a card take it, and a
// teacher's picture, which comes with no program, drawn by one made for it.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/session/script_writer.h"
#include "kit/session/task.h"
#include "kit/session/task_picture.h"
#include "kit/session/task_set.h"
#include "programs/programs.h"

namespace {

using kit::Verdict;
using kit::session::FindTask;
using kit::session::PictureOf;
using kit::session::SessionInfo;
using kit::session::Task;
using kit::session::TeacherTask;

TEST(SessionTask, TheSetsByItsNumberElseTheTeachersPicture) {
  const Verdict picture = PictureOf("penplot", "UURR");
  struct Case {
    const char* what;
    int number;
    std::optional<Verdict> target;
    int want;  // the task's number; 0 a teacher's; -1 none
  };
  const Case cases[] = {
      {"a task of the set", 5, std::nullopt, 5},
      {"the set's number first", 5, picture, 5},
      {"a teacher's", 0, picture, 0},
      {"a number the set has not, with a picture", 99, picture, 0},
      {"a number the set has not", 99, std::nullopt, -1},
      {"none", 0, std::nullopt, -1},
  };
  for (const Case& c : cases) {
    const std::optional<Task> task = kit::session::SessionTask(SessionInfo{"penplot", 1, {}, c.number}, c.target);
    ASSERT_EQ(task.has_value(), c.want >= 0) << c.what;
    if (!task) continue;
    EXPECT_EQ(task->number, c.want) << c.what;
    EXPECT_TRUE(kit::session::CheckTask(*task, c.want > 0 ? FindTask("penplot", "5")->target : picture).matched)
        << c.what;
  }
}

TEST(SessionTask, OneTaskIsTheSameSetsOrTheSamePicture) {
  const Task five = *FindTask("penplot", "5"), six = *FindTask("penplot", "6");
  // The same edges drawn in another order and direction are the same picture.
  const Task corner = TeacherTask("penplot", PictureOf("penplot", "UURR"));
  const Task cornerBack = TeacherTask("penplot", PictureOf("penplot", "AUURRBLLDD"));
  const Task other = TeacherTask("penplot", PictureOf("penplot", "UUR"));
  EXPECT_TRUE(kit::session::SameTask(five, five));
  EXPECT_FALSE(kit::session::SameTask(five, six));
  EXPECT_TRUE(kit::session::SameTask(corner, cornerBack));
  EXPECT_FALSE(kit::session::SameTask(corner, other));
  EXPECT_FALSE(kit::session::SameTask(five, TeacherTask("penplot", five.target))) << "the set's is no teacher's";
}

// Every picture of the sets, taken as a teacher's, is drawn on the screen as the set's own program
// draws it.
TEST(SessionTask, ATeachersPictureIsDrawnAsTheProgramDrawsIt) {
  for (const char* program : {"gridpaint", "penplot"}) {
    const kit::PictureRect field = kit::session::TaskField(program);
    const auto entry = replay::FindProgram(program);
    for (const Task& task : kit::session::TaskSet(program)) {
      const std::string name = std::string(program) + " " + task.key;
      const Task teachers = TeacherTask(program, task.target);
      const std::string solution = kit::session::SolutionOf(program, task.target);
      ASSERT_FALSE(solution.empty()) << name;
      EXPECT_TRUE(kit::session::CheckTask(teachers, PictureOf(program, solution)).matched) << name;
      const std::optional<kit::Framebuffer> want = kit::session::TaskScreen(task, entry);
      const std::optional<kit::Framebuffer> got = kit::session::TaskScreen(teachers, entry);
      ASSERT_TRUE(want && got) << name;
      int differ = 0;
      for (int y = field.y; y < field.y + field.h; ++y) {
        for (int x = field.x; x < field.x + field.w; ++x) differ += want->At(x, y) != got->At(x, y) ? 1 : 0;
      }
      EXPECT_EQ(differ, 0) << name;
    }
  }
}

// A picture no program of the executor's cells draws has none: the target then goes unshown.
TEST(SessionTask, APictureTooLargeForTheCellsHasNoProgram) {
  Verdict crowded;
  crowded.kind = Verdict::Kind::kPainting;
  for (size_t i = 0; i <= kit::session::kPainterCells; ++i) crowded.squares[i / 15][i % 15] = 4;
  EXPECT_EQ(kit::session::SolutionOf("gridpaint", crowded), "");
  crowded.squares = {};
  crowded.squares[0][0] = 5;  // a colour the painter has not
  EXPECT_EQ(kit::session::SolutionOf("gridpaint", crowded), "");
  EXPECT_FALSE(kit::session::TaskScreen(TeacherTask("gridpaint", crowded), replay::FindProgram("gridpaint")));
  // Every edge of the field: more moves than the plotter's cells.
  Verdict grid;
  grid.kind = Verdict::Kind::kDrawing;
  for (int i = 0; i <= kit::session::kFieldNodes; ++i) {
    grid.segments.push_back({0, i, kit::session::kFieldNodes, i});
    grid.segments.push_back({i, 0, i, kit::session::kFieldNodes});
  }
  EXPECT_EQ(kit::session::SolutionOf("penplot", grid), "");
  EXPECT_EQ(kit::session::SolutionOf("gridpaint", grid), "") << "a drawing is no painting";
  // A long line of the target's own is drawn edge by edge, with the pen lifted to reach it.
  Verdict line;
  line.kind = Verdict::Kind::kDrawing;
  line.segments = {{2, 3, 2, 6}, {5, 1, 7, 1}};
  const std::string drawn = kit::session::SolutionOf("penplot", line);
  EXPECT_NE(drawn.find('A'), std::string::npos) << drawn;
  EXPECT_TRUE(kit::session::CheckTask(TeacherTask("penplot", line), PictureOf("penplot", drawn)).matched) << drawn;
}

}  // namespace
