#pragma once
// What the program decided about the learner's work, told to the page as it is decided: the
// session's outcome, its score and its line (web/scorm_api.js hands them to a learning platform).

#include "kit/backends/verdict.h"

namespace kit {

// Adds a verdict of the running session (also one of a session being resumed) and tells the page
// the result of all of them so far.
void ReportPageVerdict(const Verdict& verdict);

}  // namespace kit
