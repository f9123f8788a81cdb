#pragma once
// The page's task as its program sees it (web/task_start.js, the object KitTask): the page decides,
// before the program starts, which task is set (web_task_host.h judges it, away from this module),
// and the program's every run goes to the page to be checked.

#include <functional>
#include <optional>

#include "kit/backends/backend.h"
#include "kit/backends/verdict.h"

namespace kit {

// The task the page sets: its number in the set, -1 for a teacher's own (with its picture, which
// the session keeps), 0 for none.
struct PageTaskChoice {
  int number = 0;
  std::optional<Verdict> target;
};
// Where the address names none, a resumed session's own task is taken: the one its header names
// (headerTask; 0: none) or whose picture it holds (headerTarget).
PageTaskChoice PageTask(int headerTask = 0, const std::optional<Verdict>& headerTarget = std::nullopt);

// Runs body on backend; with a task set, every run of the painter or the plotter goes to the page.
int RunTaskedForPage(Backend& backend, int task, const std::function<void()>& body);

}  // namespace kit
