// A run checked against a task: the words of the notice and of the card's line, a session made for
// a task judged on its card, and a teacher's saved session taken as a task.
#include <cstdio>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "kit/session/gallery_card.h"
#include "kit/session/script_writer.h"
#include "kit/session/task.h"
#include "kit/session/task_file.h"
#include "kit/session/task_picture.h"
#include "kit/session/task_set.h"
#include "programs/programs.h"

namespace {

using kit::session::FindTask;
using kit::session::Outcome;
using kit::session::SolutionScript;
using kit::session::Task;

kit::session::GalleryCard Played(const std::string& program, int task, const std::string& script) {
  kit::session::GalleryCard card = kit::session::ReadGalleryCard(
      "pupil.replay", kit::session::SessionHeader(program, 3, kit::TaskDrawing::kByNumber, task) + script,
      &replay::FindGalleryProgram);
  kit::session::PlayGalleryCard(card);
  EXPECT_FALSE(card.refusal);
  return card;
}

TEST(TaskCheck, TheNoticeAndTheLineSayHowFarARunIs) {
  const Task flag = *FindTask("gridpaint", "flag");  // 9 squares: yellow, blue, red rows
  kit::Verdict run = kit::session::PictureOf("gridpaint", "f6y g6y h6y f7b g7b h7b f8r g8r h8r");
  EXPECT_EQ(kit::session::TaskNotice(flag, kit::session::CheckTask(flag, run)),
            "Совпало! Задание " + std::to_string(flag.number) + " выполнено за 9 команд, меньше нельзя");
  run.commands = 11;
  EXPECT_EQ(kit::session::TaskResultLine(flag, kit::session::CheckTask(flag, run)),
            "задание " + std::to_string(flag.number) + ": совпало, 11 команд (можно за 9)");
  // Three left out, one square too many, one in another colour.
  run = kit::session::PictureOf("gridpaint", "f6y g6y h6y f7b g7r a1g f8r");
  EXPECT_EQ(kit::session::TaskNotice(flag, kit::session::CheckTask(flag, run)),
            "Пока не так: 3 клетки не закрашены, 1 лишняя, 1 другого цвета");

  const Task square = *FindTask("penplot", "square");
  // The same edges drawn the other way round, one of them twice, are the same drawing.
  const kit::session::TaskCheck reversed =
      kit::session::CheckTask(square, kit::session::PictureOf("penplot", "RRUULLDDUD"));
  EXPECT_TRUE(reversed.matched);
  EXPECT_EQ(kit::session::TaskNotice(square, reversed),
            "Совпало! Задание " + std::to_string(square.number) + " выполнено за 10 команд (можно за 8)");
  EXPECT_EQ(
      kit::session::TaskNotice(square, kit::session::CheckTask(square, kit::session::PictureOf("penplot", "UURRR"))),
      "Пока не так: не хватает 4 отрезков, 1 лишний");
}

TEST(TaskCheck, TheFirstLineKeepsTheTaskAndTheCardIsJudgedByIt) {
  EXPECT_EQ(kit::session::SessionHeader("gridpaint", 1, kit::TaskDrawing::kByNumber, 5),
            "# replay gridpaint --seed 1 --tasks 2 --task 5\n");
  EXPECT_EQ(kit::session::ReadSessionHeader("# replay gridpaint --seed 1 --task 5\n")->task, 5);
  EXPECT_EQ(kit::session::ReadSessionHeader("# replay gridpaint --seed 1\n")->task, 0);
  EXPECT_FALSE(kit::session::ReadSessionHeader("# replay gridpaint --seed 1 --task x\n"));
  EXPECT_EQ(kit::session::ReadSessionHeader("# replay gridpaint --seed 1 --tasks 2 --task 5\n")->task, 5);
  EXPECT_FALSE(kit::session::ReadSessionHeader("# replay gridpaint --seed 1 --task 5 --tasks 2\n"));

  const Task stairs = *FindTask("penplot", "stairs");
  const auto solved = Played("penplot", stairs.number, SolutionScript("penplot", "URURUR"));
  EXPECT_EQ(solved.result.outcome, Outcome::kSolved);
  EXPECT_EQ(solved.result.details, "задание " + std::to_string(stairs.number) + ": совпало, 6 команд (меньше нельзя)");
  const auto far = Played("penplot", stairs.number, SolutionScript("penplot", "URUR"));
  EXPECT_EQ(far.result.outcome, Outcome::kNotSolved);
  EXPECT_EQ(far.result.details, "задание " + std::to_string(stairs.number) + ": не совпало, не хватает 2 отрезков");
  // Without a task the run is only a run.
  EXPECT_EQ(Played("penplot", 0, SolutionScript("penplot", "URUR")).result.outcome, Outcome::kRan);
}

TEST(TaskCheck, ATeachersSessionIsATaskAndAnEmptyOneIsNone) {
  const std::string path = ::testing::TempDir() + "teacher.replay";
  const auto write = [&path](const std::string& text) { std::ofstream(path) << text; };
  const auto entry = *replay::FindGalleryProgram("gridpaint");
  Task task;
  std::string screen, message;
  write(kit::session::SessionHeader("gridpaint", 1) + SolutionScript("gridpaint", "a1r b2g"));
  ASSERT_TRUE(kit::session::LoadTaskFile(path, "gridpaint", entry.entry, task, screen, message)) << message;
  const kit::session::TaskCheck check = kit::session::CheckTask(task, kit::session::PictureOf("gridpaint", "b2g a1r"));
  EXPECT_TRUE(check.matched);
  EXPECT_EQ(kit::session::TaskNotice(task, check), "Совпало! Задание учителя выполнено за 2 команды");

  write(kit::session::SessionHeader("gridpaint", 1) + "key Enter\n");
  EXPECT_FALSE(kit::session::LoadTaskFile(path, "gridpaint", entry.entry, task, screen, message));
  EXPECT_EQ(screen, "Задание не открыто: в этой работе поле пустое.");
  write(kit::session::SessionHeader("penplot", 1) + "key U Right Enter\n");
  EXPECT_FALSE(kit::session::LoadTaskFile(path, "gridpaint", entry.entry, task, screen, message));
  EXPECT_EQ(screen, "Задание не открыто. Это работа из другой программы: penplot.");
  std::remove(path.c_str());

  // On a command line: the set's number or name, or a file; a number or a name it has not is none.
  EXPECT_EQ(kit::session::ReadTaskChoice("penplot", "stairs")->task->key, "stairs");
  EXPECT_EQ(kit::session::ReadTaskChoice("penplot", "work.replay")->file, "work.replay");
  EXPECT_FALSE(kit::session::ReadTaskChoice("penplot", "99"));
  EXPECT_FALSE(kit::session::ReadTaskChoice("penplot", "stars"));
}

// A teacher's picture gets a program that draws it, as short as the one that did: the target beside
// the pupil's is drawn from it, as the set's are from theirs.
TEST(TaskCheck, EveryPictureHasAProgramThatDrawsItNoLongerThanTheOneThatDid) {
  for (const std::string program : {"gridpaint", "penplot"}) {
    for (const Task& t : kit::session::TaskSet(program)) {
      const std::string solution = kit::session::SolutionOf(t.target);
      const kit::Verdict drawn = kit::session::PictureOf(program, solution);
      EXPECT_TRUE(kit::session::CheckTask(t, drawn).matched) << program << " " << t.key << ": " << solution;
      EXPECT_LE(drawn.commands, t.fewest) << program << " " << t.key << ": " << solution;
    }
  }
  // Segments that do not meet, one drawn backwards: the pen is lifted between them.
  EXPECT_EQ(kit::session::SolutionOf(kit::session::PictureOf("penplot", "RARBUDLA")), "RARBUDL");

  const auto entry = *replay::FindGalleryProgram("penplot");
  Task task;
  std::string screen, message;
  ASSERT_TRUE(kit::session::TaskFromText(kit::session::SessionHeader("penplot", 1) + SolutionScript("penplot", "UR"),
                                         "penplot", entry.entry, task, screen, message));
  EXPECT_EQ(task.solution, "UR");
  EXPECT_FALSE(kit::session::TaskFromText("# not a session\n", "penplot", entry.entry, task, screen, message));
  EXPECT_EQ(screen.rfind("Задание не открыто. ", 0), 0u) << screen;
}

}  // namespace
