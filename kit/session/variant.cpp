#include "kit/session/variant.h"

#include <limits>
#include <random>

#include "kit/session/command_line.h"

namespace kit::session {

std::optional<uint32_t> ReadVariant(std::string_view text) {
  const std::optional<uint64_t> value = ReadWholeNumber(text, 0, std::numeric_limits<uint32_t>::max());
  if (!value) return std::nullopt;
  return static_cast<uint32_t>(*value);
}

std::string VariantInWords() { return WholeNumberInWords(0, std::numeric_limits<uint32_t>::max()); }

std::string RefusedVariantMessage(std::string_view asked, uint32_t drawn) {
  constexpr size_t kShown = 20;
  std::string shown(asked.substr(0, kShown));
  // Cut between two UTF-8 characters, never inside one.
  if (asked.size() > kShown) {
    while (!shown.empty() && (static_cast<unsigned char>(asked[shown.size()]) & 0xC0) == 0x80) shown.pop_back();
    shown += "…";
  }
  return "Вариант «" + shown + "» не подходит: нужен номер от 0 до " +
         std::to_string(std::numeric_limits<uint32_t>::max()) + "; взят вариант " + std::to_string(drawn);
}

uint32_t DrawVariant() {
  std::random_device device;
  return std::uniform_int_distribution<uint32_t>(1, kMaxDrawnVariant)(device);
}

}  // namespace kit::session
