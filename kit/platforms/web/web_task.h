#pragma once
// The page's task as its program sees it (web/task.js, the object KitTask): the page decides,
// before the program starts, which task is set (web_task_host.h judges it, away from this module),
// and the program's every run goes to the page to be checked.

#include <functional>

#include "kit/backends/backend.h"

namespace kit {

// The task the page sets: its number in the set, -1 for a teacher's own, 0 for none. Where the
// address names none, a resumed session's own task of the set (headerTask; 0: none) is taken.
int PageTask(int headerTask);

// Runs body on backend; with a task set, every run of the painter or the plotter goes to the page.
int RunTaskedForPage(Backend& backend, int task, const std::function<void()>& body);

}  // namespace kit
