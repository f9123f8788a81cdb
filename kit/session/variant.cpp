#include "kit/session/variant.h"

#include <limits>
#include <random>

#include "kit/session/command_line.h"
#include "kit/session/printable.h"

namespace kit::session {

std::optional<uint32_t> ReadVariant(std::string_view text) {
  const std::optional<uint64_t> value = ReadWholeNumber(text, 0, std::numeric_limits<uint32_t>::max());
  if (!value) return std::nullopt;
  return static_cast<uint32_t>(*value);
}

std::string VariantInWords() { return WholeNumberInWords(0, std::numeric_limits<uint32_t>::max()); }

std::string RefusedVariantMessage(std::string_view asked, uint32_t drawn) {
  return "Вариант «" + AskedInAddress(asked) + "» не подходит: нужен номер от 0 до " +
         std::to_string(std::numeric_limits<uint32_t>::max()) + "; взят вариант " + std::to_string(drawn);
}

uint32_t DrawVariant() {
  std::random_device device;
  return std::uniform_int_distribution<uint32_t>(1, kMaxDrawnVariant)(device);
}

}  // namespace kit::session
