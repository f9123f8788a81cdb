#pragma once
// The answer key as data, for a school's marking system: a JSON list with one object a task,
// {"variant": N, "mode": "...", "task": i, "table": [[cell, cell], ...], "result": "..."}, each cell
// as a pupil types it into the trace table, all four rows.

#include <string>
#include <vector>

#include "tools/worksheet/sheet_tasks.h"

namespace worksheet {

std::string AnswerKeyJson(const std::vector<SheetTask>& tasks);

}  // namespace worksheet
