#include "kit/session/session_result.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "kit/session/counted.h"
#include "kit/session/session_score.h"

namespace kit::session {

namespace {

using Kind = Verdict::Kind;

// 1-3, 5, 7, 8: the task numbers, each run of three or more as its ends.
std::string Numbers(const std::vector<size_t>& numbers) {
  std::string text;
  for (size_t i = 0; i < numbers.size();) {
    size_t j = i;
    while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
    if (!text.empty()) text += ", ";
    if (j - i >= 2) {
      text += std::to_string(numbers[i]) + "-" + std::to_string(numbers[j]);
      i = j + 1;
    } else {
      text += std::to_string(numbers[i]);
      ++i;
    }
  }
  return text;
}

// The checks in the order made, numbered from 1.
std::string Tasks(const std::vector<Verdict>& verdicts) {
  std::vector<size_t> right;
  std::string wrong;
  for (size_t i = 0; i < verdicts.size(); ++i) {
    const Verdict& v = verdicts[i];
    if (v.solved) {
      right.push_back(i + 1);
      continue;
    }
    if (!wrong.empty()) wrong += ", ";
    wrong += std::to_string(i + 1);
    if (!v.modeName.empty()) wrong += " (" + v.modeName + ")";
  }
  const size_t n = verdicts.size();
  // "из" takes the genitive: из 1 задания, из 21 задания, из 8 заданий.
  std::string details = std::to_string(right.size()) + " из " + Counted(n, "задания", "заданий", "заданий") + " верно";
  if (!right.empty() && !wrong.empty()) details += ": " + Numbers(right);
  if (!wrong.empty()) details += "; неверно: " + wrong;
  return details;
}

// The last tower built.
std::string Towers(const std::vector<Verdict>& verdicts) {
  const Verdict& v = verdicts.back();
  std::string details = Counted(static_cast<size_t>(std::max(v.discs, 0)), "диск", "диска", "дисков") + ", " +
                        Counted(static_cast<size_t>(std::max(v.moves, 0)), "ход", "хода", "ходов") + ", лишних " +
                        std::to_string(v.moves - v.least);
  if (verdicts.size() > 1) details += "; башен собрано: " + std::to_string(verdicts.size());
  return details;
}

std::string Commands(const Verdict& v) { return v.program.empty() ? "программа пуста" : v.program; }

// The first run that gave 10, and the runs before it; else the last run.
std::string Vessels(const std::vector<Verdict>& verdicts) {
  const auto full = std::find_if(verdicts.begin(), verdicts.end(), [](const Verdict& v) { return v.solved; });
  if (full != verdicts.end()) {
    const auto before = static_cast<size_t>(full - verdicts.begin());
    std::string details = "10 получено: " + Commands(*full);
    if (before > 0) details += "; до этого " + Counted(before, "запуск", "запуска", "запусков");
    return details;
  }
  const Verdict& last = verdicts.back();
  std::string details = "получено " + std::to_string(last.total) + ": " + Commands(last);
  if (verdicts.size() > 1) details += "; " + Counted(verdicts.size(), "запуск", "запуска", "запусков");
  return details;
}

// The last run's picture.
std::string Pictures(const std::vector<Verdict>& verdicts) {
  const Verdict& last = verdicts.back();
  std::string details = Counted(verdicts.size(), "запуск", "запуска", "запусков") + "; ";
  if (last.kind == Kind::kPainting) {
    size_t painted = 0;
    for (const auto& row : last.squares)
      painted += static_cast<size_t>(std::count_if(row.begin(), row.end(), [](uint8_t c) { return c != 0; }));
    details += "клеток закрашено: " + std::to_string(painted);
  } else {
    details += "отрезков нарисовано: " + std::to_string(last.segments.size());
  }
  return details;
}

}  // namespace

// Solved or not is the grade's; the details are the result's own.
SessionResult ResultOf(const std::vector<Verdict>& verdicts, const Task* task) {
  GradeBook book(task);
  for (const Verdict& v : verdicts) book.Add(v);
  const Outcome outcome = book.Now().outcome;
  if (outcome == Outcome::kUnfinished) return {};
  // Each run is checked against the task once, by the book.
  if (task != nullptr) return {outcome, book.Shown() ? TaskResultLine(*task, *book.Shown()) : std::string()};
  switch (verdicts.front().kind) {
    case Kind::kTask: return {outcome, Tasks(verdicts)};
    case Kind::kTower: return {outcome, Towers(verdicts)};
    case Kind::kVessel: return {outcome, Vessels(verdicts)};
    case Kind::kPainting:
    case Kind::kDrawing: return {outcome, Pictures(verdicts)};
  }
  return {};
}

std::string PlayedUpToNote(int line) {
  return "показано до строки " + std::to_string(line) + ": дальше проигрывать слишком долго";
}

std::string_view OutcomeMark(Outcome outcome) {
  switch (outcome) {
    case Outcome::kSolved: return "✓ решено";
    case Outcome::kNotSolved: return "✗ не решено";
    case Outcome::kUnfinished: return "… не закончено";
    case Outcome::kRan: return "▶ выполнено";
  }
  return {};
}

std::string_view OutcomeWords(Outcome outcome) {
  // The mark after its sign and the blank that follows it.
  const std::string_view mark = OutcomeMark(outcome);
  return mark.substr(mark.find(' ') + 1);
}

std::string_view OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::kSolved: return "solved";
    case Outcome::kNotSolved: return "unsolved";
    case Outcome::kUnfinished: return "unfinished";
    case Outcome::kRan: return "ran";
  }
  return {};
}

}  // namespace kit::session
