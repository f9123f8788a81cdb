#include "kit/session/counted.h"

namespace kit::session {

std::string Counted(size_t n, const char* one, const char* few, const char* many) {
  const size_t tens = n % 100, units = n % 10;
  const char* word = many;
  if (tens < 11 || tens > 14) {
    if (units == 1) word = one;
    if (units >= 2 && units <= 4) word = few;
  }
  return std::to_string(n) + " " + word;
}

}  // namespace kit::session
