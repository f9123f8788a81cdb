#pragma once
// A session's result, from the verdicts its program reported while it was played: solved or not,
// and the details in a line, the same on a gallery's card, in the gradebook's table and on the
// page.

#include <string>
#include <string_view>
#include <vector>

#include "kit/backends/verdict.h"
#include "kit/session/task.h"

namespace kit::session {

enum class Outcome {
  kUnfinished,  // the program decided nothing yet
  kSolved,      // every task checked right, the tower built, 10 reached
  kNotSolved,   // a task checked wrong, or runs that never gave 10
  kRan,         // a program with no goal of its own ran the learner's program
};

struct SessionResult {
  Outcome outcome = Outcome::kUnfinished;
  // «7 из 8 заданий верно: 1-3, 5-8; неверно: 4 (Задачи с условием)», «5 дисков, 35 ходов,
  // лишних 4», «10 получено: +3 +3 +3 -2 +3», «задание 5: совпало, 9 команд (можно за 7)»; empty
  // when nothing was decided.
  std::string details;
};

// With a task (the painter's or the plotter's), solved is matched: the matching run of the fewest
// commands, or how far the last run was.
SessionResult ResultOf(const std::vector<Verdict>& verdicts, const Task* task = nullptr);

// «показано до строки 812: дальше проигрывать слишком долго»: the details of a session played only
// so far.
std::string PlayedUpToNote(int line);

// «✓ решено», «✗ не решено», «… не закончено», «▶ выполнено»: the mark on a card.
std::string_view OutcomeMark(Outcome outcome);
// The same without the sign, for a table.
std::string_view OutcomeWords(Outcome outcome);
// A name for the page's filter and order: "solved", "unsolved", "unfinished", "ran".
std::string_view OutcomeName(Outcome outcome);

}  // namespace kit::session
