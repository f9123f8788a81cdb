#pragma once
// A session's grade, from the verdicts its program reported: its outcome (the result's, see
// session_result.h) and, for a learning platform's gradebook, a score from 0 to 100: the share of
// flowtrace's tasks checked right; a tower built, less for the moves beyond the least; 10 in the
// vessel; a task's picture matched, less for the commands beyond the fewest. Work with no goal of
// its own, or nothing decided yet, has no score.

#include <optional>
#include <vector>

#include "kit/backends/verdict.h"
#include "kit/session/session_result.h"
#include "kit/session/task.h"

namespace kit::session {

struct Grade {
  Outcome outcome = Outcome::kUnfinished;
  std::optional<int> score;
};

// The grade as the verdicts come, one at a time, without keeping them. With a task (the
// painter's or the plotter's), solved is matched, by the best matching run; the task must outlive
// the book.
class GradeBook {
 public:
  explicit GradeBook(const Task* task = nullptr) : task_(task) {}
  void Add(const Verdict& verdict);
  const Grade& Now() const { return grade_; }
  // With a task: the matching run of the fewest commands, else the last run; none before a run.
  const std::optional<TaskCheck>& Shown() const { return best_ ? best_ : last_; }

 private:
  const Task* task_;
  Grade grade_;
  std::optional<TaskCheck> best_, last_;
  long checked_ = 0, right_ = 0;  // flowtrace's tasks
};

Grade GradeOf(const std::vector<Verdict>& verdicts, const Task* task = nullptr);

}  // namespace kit::session
