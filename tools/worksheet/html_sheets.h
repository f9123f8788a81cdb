#pragma once
// The sheets as HTML, for the pages' "Листы заданий" to show and print: the PDF's pages, one
// <section class="sheet"> each, the tasks first and then the key, laid out by the page's style
// sheet; the charts as inline SVG.

#include <string>
#include <vector>

#include "tools/worksheet/sheet_tasks.h"

namespace worksheet {

std::string WorksheetHtml(const std::vector<SheetTask>& tasks, int perPage);

}  // namespace worksheet
