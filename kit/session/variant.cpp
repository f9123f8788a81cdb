#include "kit/session/variant.h"

#include <charconv>
#include <random>

namespace kit::session {

std::optional<uint32_t> ReadVariant(std::string_view text) {
  uint32_t value = 0;
  const char* end = text.data() + text.size();
  // from_chars reads no sign and no blanks: "+5", " 5" and "5 " are not variants.
  const auto [stop, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || stop != end) return std::nullopt;
  return value;
}

uint32_t DrawVariant() {
  std::random_device device;
  return std::uniform_int_distribution<uint32_t>(1, kMaxDrawnVariant)(device);
}

}  // namespace kit::session
