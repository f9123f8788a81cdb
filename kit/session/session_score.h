#pragma once
// A session's score from 0 to 100, for a learning platform's gradebook, from the same verdicts as
// its result (session_result.h): the share of flowtrace's tasks checked right; a tower built, less
// for the moves beyond the least; 10 in the vessel; a task's picture matched, less for the
// commands beyond the fewest. Work with no goal of its own, or nothing decided yet, has none.

#include <optional>
#include <vector>

#include "kit/backends/verdict.h"
#include "kit/session/task.h"

namespace kit::session {

std::optional<int> ScoreOf(const std::vector<Verdict>& verdicts, const Task* task = nullptr);

}  // namespace kit::session
