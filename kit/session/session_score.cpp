#include "kit/session/session_score.h"

#include <algorithm>

namespace kit::session {

namespace {

using Kind = Verdict::Kind;

// 100 * part / whole, rounded.
int Percent(long part, long whole) { return static_cast<int>((200 * part + whole) / (2 * whole)); }

// Full marks for the least it takes (or when that is not known), less for each step beyond.
int Share(int least, int took) { return least <= 0 || took <= least ? 100 : Percent(least, took); }

}  // namespace

void GradeBook::Add(const Verdict& v) {
  Grade& g = grade_;
  if (task_ != nullptr) {
    if (v.kind != task_->target.kind) return;
    const TaskCheck& check = last_.emplace(CheckTask(*task_, v));
    if (check.matched && (!best_ || check.commands < best_->commands)) best_ = check;
    if (check.matched) g.outcome = Outcome::kSolved;
    if (g.outcome != Outcome::kSolved) g.outcome = Outcome::kNotSolved;
    g.score = std::max(g.score.value_or(0), check.matched ? Share(task_->fewest, check.commands) : 0);
    return;
  }
  switch (v.kind) {
    case Kind::kTask:
      ++checked_;
      if (v.solved) ++right_;
      g = {right_ == checked_ ? Outcome::kSolved : Outcome::kNotSolved, Percent(right_, checked_)};
      return;
    // The last tower built, as its result says.
    case Kind::kTower: g = {Outcome::kSolved, Share(v.least, v.moves)}; return;
    case Kind::kVessel:
      if (g.outcome != Outcome::kSolved) g = v.solved ? Grade{Outcome::kSolved, 100} : Grade{Outcome::kNotSolved, 0};
      return;
    case Kind::kPainting:
    case Kind::kDrawing: g = {Outcome::kRan, std::nullopt}; return;
  }
}

Grade GradeOf(const std::vector<Verdict>& verdicts, const Task* task) {
  GradeBook book(task);
  for (const Verdict& v : verdicts) book.Add(v);
  return book.Now();
}

}  // namespace kit::session
