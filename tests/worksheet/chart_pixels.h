#pragma once
// A task's chart drawn again from its record alone, through the kit's own operations, on an empty
// panel: the pixels the record stands for.

#include "kit/backends/framebuffer.h"
#include "tools/worksheet/sheet_tasks.h"

namespace worksheet_test {

kit::Framebuffer ChartFromRecord(const worksheet::SheetTask& task);

}  // namespace worksheet_test
