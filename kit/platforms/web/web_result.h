#pragma once
// What the program decided about the learner's work, told to the page as it is decided: the
// session's outcome and score (web/scorm_api.js hands them to a learning platform).

#include "kit/backends/verdict.h"
#include "kit/session/task.h"

namespace kit {

// The task the page's program is judged by from now on (the painter's or the plotter's).
void SetPageTask(const session::Task& task);

// Adds a verdict of the running session (also one of a session being resumed) and tells the page
// the grade of all of them so far.
void ReportPageVerdict(const Verdict& verdict);

}  // namespace kit
