#pragma once
// What the program decided about the learner's work, told to the page as it is decided: the
// session's outcome and score (web/scorm_api.js hands them to a learning platform).

#include "kit/backends/verdict.h"

namespace kit {

// Adds a verdict of the running session (also one of a session being resumed) and tells the page
// the grade of all of them so far.
void ReportPageVerdict(const Verdict& verdict);

// From now on the page's task grades the program's runs (web_task_host.h, which has the task) and
// tells the page: the verdicts reported here are not graded.
void LeavePageGradeToTask();

}  // namespace kit
