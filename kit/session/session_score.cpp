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

std::optional<int> ScoreOf(const std::vector<Verdict>& verdicts, const Task* task) {
  if (task != nullptr) {
    std::optional<int> score;
    for (const Verdict& v : verdicts) {
      if (v.kind != task->target.kind) continue;
      const TaskCheck check = CheckTask(*task, v);
      score = std::max(score.value_or(0), check.matched ? Share(task->fewest, check.commands) : 0);
    }
    return score;
  }
  if (verdicts.empty()) return std::nullopt;
  switch (verdicts.front().kind) {
    case Kind::kTask:
      return Percent(std::count_if(verdicts.begin(), verdicts.end(), [](const Verdict& v) { return v.solved; }),
                     static_cast<long>(verdicts.size()));
    case Kind::kTower: return Share(verdicts.back().least, verdicts.back().moves);
    case Kind::kVessel:
      return std::any_of(verdicts.begin(), verdicts.end(), [](const Verdict& v) { return v.solved; }) ? 100 : 0;
    case Kind::kPainting:
    case Kind::kDrawing: return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace kit::session
