#pragma once
// A task of the painter or the plotter on paper: an A4 page a task with its heading, the pupil's
// name line, the target on the grid or the field, the colours or commands, an empty program table
// as the screen's cells, and a box for the count; then the key with the fewest commands and a
// program that takes that many. Black, white and greys.

#include <string>
#include <vector>

#include "kit/session/task.h"

namespace worksheet {

// The pages as the bytes of a PDF; false, with the reason, when cairo could not make them. The
// tasks are all of one program.
bool MakeTaskSheetsPdf(const std::vector<kit::session::Task>& tasks, std::string& pdf, std::string& error);

}  // namespace worksheet
