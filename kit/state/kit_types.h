#pragma once
// The small value types of the kit's state that the programs also name, apart from the state
// itself so that the programs never see the whole of it.

#include <cstdint>

namespace kit {

// Glyph 32 has a second shape, used by two of the programs.
enum class GlyphVariant { Standard, Alternate32 };

// The register record the mouse services are called with; each service sets only the fields it
// names.
struct MouseRegisters {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0, bp = 0, si = 0, di = 0, ds = 0, es = 0, flags = 0;
  bool operator==(const MouseRegisters&) const = default;
};

}  // namespace kit
