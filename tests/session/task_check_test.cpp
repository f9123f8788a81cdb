// A run checked against a task: the words of the notice and of the card's line, a session made for
// a task judged on its card, and a teacher's saved session taken as a task.
#include <cstdio>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "kit/backends/headless_backend.h"
#include "kit/session/gallery_card.h"
#include "kit/session/recorder.h"
#include "kit/session/script_writer.h"
#include "kit/session/task.h"
#include "kit/session/task_file.h"
#include "kit/session/task_line.h"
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

// A pupil's session made for a teacher's own task holds the task's picture in a line of its own,
// which the card reads back and judges by, without the teacher's file.
TEST(TaskCheck, ATeachersTaskGoesIntoTheSessionAndItsCardIsJudgedByIt) {
  struct Case {
    std::string program;
    const char *teacher, *pupil, *far, *solved;
  };
  for (const Case& c : {Case{"gridpaint", "a1r b2g c3b", "c3b b2g a1r", "a1r b2g", "3 команды"},
                        Case{"penplot", "URARBD", "URARBD", "UR", "6 команд"}}) {
    const std::string& program = c.program;
    const Task task = kit::session::TeacherTask(program, kit::session::PictureOf(program, c.teacher));
    const std::string line = kit::session::TargetLine(task.target);
    ASSERT_FALSE(line.empty()) << program;
    // Written by the recorder after the first line and the pupil's.
    kit::HeadlessBackend live;
    kit::session::TextSink sink;
    const kit::session::RecordingBackend recorder(live, program, sink, kit::session::Pupil{"Иванов Петя", "7Б"}, 0,
                                                  task.target);
    const std::string head = kit::session::SessionHeader(program, live.RandomSeed()) + "# pupil Иванов Петя, 7Б\n";
    EXPECT_EQ(sink.Text(), head + line) << program;

    const auto card = [&program](const std::string& text) {
      kit::session::GalleryCard played =
          kit::session::ReadGalleryCard("pupil.replay", text, &replay::FindGalleryProgram);
      kit::session::PlayGalleryCard(played);
      EXPECT_FALSE(played.refusal) << program;
      return played;
    };
    const auto solved = card(head + line + SolutionScript(program, c.pupil));
    EXPECT_EQ(solved.result.outcome, Outcome::kSolved) << program;
    EXPECT_EQ(solved.result.details, std::string("задание учителя: совпало, ") + c.solved) << program;
    const auto notYet = card(kit::session::SessionHeader(program, 1) + line + SolutionScript(program, c.far));
    EXPECT_EQ(notYet.result.outcome, Outcome::kNotSolved) << program;
    EXPECT_EQ(notYet.result.details.rfind("задание учителя: не совпало, ", 0), 0u) << notYet.result.details;
  }
}

TEST(TaskCheck, ATargetLineIsReadOnlyInItsOwnFormAndSize) {
  const std::string header = kit::session::SessionHeader("gridpaint", 1);
  const std::string painted = std::string(224, '0') + "e";
  kit::Verdict drawing = kit::session::PictureOf("penplot", "URRD");
  const std::optional<kit::Verdict> read = kit::session::ReadTargetLine(header + kit::session::TargetLine(drawing));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->segments, drawing.segments);
  EXPECT_EQ(kit::session::ReadTargetLine(header + "# target painting " + painted + "\n")->squares[14][14], 14);
  EXPECT_TRUE(kit::session::ReadTargetLine(header + "# pupil Петя\n# target drawing 0717\r\n"));
  const std::string bad[] = {
      "# target painting " + std::string(225, '0') + "\n",    // nothing painted
      "# target painting " + painted + "0\n",                 // a square too many
      "# target painting " + std::string(224, '0') + "E\n",   // not the digits written
      "# target painting  " + painted + "\n",                 // two blanks
      "# target drawing \n",                                  // no segment
      "# target drawing 0717 \n",                             // a blank at the end
      "# target drawing 0718\n",                              // off the field
      "# target drawing 0716  1716\n",                        // two blanks
      "# target drawing 0707\n",                              // a point
      "# target drawing 0716\n",                              // across the lines
      "# target drawing" + std::string(113 * 5, ' ') + "\n",  // no words
      "# pupil Петя\n# other\n# target drawing 0717\n",       // too far down
  };
  for (const std::string& text : bad) EXPECT_FALSE(kit::session::ReadTargetLine(header + text)) << text;
  std::string many = "# target drawing";
  for (int i = 0; i < 113; ++i) many += " 0717";
  EXPECT_FALSE(kit::session::ReadTargetLine(header + many + "\n")) << "more segments than the field has edges";
  drawing.segments.assign(113, {0, 7, 1, 7});
  EXPECT_EQ(kit::session::TargetLine(drawing), "");
}

// A teacher's picture gets a program that draws it, as short as the one that did: the target beside
// the pupil's is drawn from it, as the set's are from theirs.
TEST(TaskCheck, EveryPictureHasAProgramThatDrawsItNoLongerThanTheOneThatDid) {
  for (const std::string program : {"gridpaint", "penplot"}) {
    for (const Task& t : kit::session::TaskSet(program)) {
      const std::string solution = kit::session::SolutionOf(program, t.target);
      const kit::Verdict drawn = kit::session::PictureOf(program, solution);
      EXPECT_TRUE(kit::session::CheckTask(t, drawn).matched) << program << " " << t.key << ": " << solution;
      EXPECT_LE(drawn.commands, t.fewest) << program << " " << t.key << ": " << solution;
    }
  }
  // Segments that do not meet, one drawn backwards: the pen is lifted between them.
  EXPECT_EQ(kit::session::SolutionOf("penplot", kit::session::PictureOf("penplot", "RARBUDLA")), "RARBUDL");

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
