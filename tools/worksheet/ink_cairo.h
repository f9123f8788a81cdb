#pragma once
// Ink painted with cairo, in the user space the caller has set up (one unit a screen pixel).

#include <cairo.h>

#include "tools/worksheet/ink.h"

namespace worksheet {

void PaintInk(cairo_t* cr, const Ink& ink);

}  // namespace worksheet
