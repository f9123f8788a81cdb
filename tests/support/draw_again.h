#pragma once
// A drawing record drawn again through the kit's own operations: the pixels the record stands for.

#include "kit/graphics/draw_log.h"

namespace screen_test {

void DrawAgain(const kit::DrawLog& log);

}  // namespace screen_test
