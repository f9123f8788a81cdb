#pragma once
// Helpers the two task generators share.

#include <cstdint>

#include "kit/text/text.h"

namespace flowtrace {

// An operand on the chart: "+" at (x, y) and the number 10 pixels to its right; a negative number
// carries its own minus and stands alone where the number would be.
void ShowOperand(int x, int y, int16_t operand);

// A trace row's expression: the total before the block, "+" for an operand of 0 or more, the operand.
kit::Text Expression(int16_t total, int16_t operand);

}  // namespace flowtrace
