#pragma once
// The built-in 8x8 font, indexed by CP866 code; each glyph is 8 rows, most significant bit leftmost.

#include <array>
#include <cstdint>

namespace kit {

using Glyph8x8 = std::array<uint8_t, 8>;
const std::array<Glyph8x8, 256>& Font8x8();

}  // namespace kit
