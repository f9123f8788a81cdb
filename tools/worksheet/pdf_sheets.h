#pragma once
// The worksheet as a PDF through cairo: A4 pages of the tasks, one or two a page, each with its
// heading, a line for the pupil's name and class, the chart and an empty trace table; then the
// answer key. Black on white, lines and letters as vector paths, text in a font with Cyrillic.

#include <string>
#include <vector>

#include "tools/worksheet/sheet_tasks.h"

namespace worksheet {

// The pages as the bytes of a PDF; false, with the reason, when cairo could not make them. The
// tasks are all of one variant and mode.
bool MakeWorksheetPdf(const std::vector<SheetTask>& tasks, int perPage, std::string& pdf, std::string& error);

}  // namespace worksheet
