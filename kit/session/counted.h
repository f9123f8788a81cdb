#pragma once
// Russian counts: the number and the one of its word's three forms that goes with it.

#include <cstddef>
#include <string>

namespace kit::session {

// 1 шаг, 2 шага, 5 шагов, 11 шагов, 21 шаг.
std::string Counted(size_t n, const char* one, const char* few, const char* many);

}  // namespace kit::session
