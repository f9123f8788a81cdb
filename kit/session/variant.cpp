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
  // An address's text: made safe and short as every outside text quoted back is, with the
  // pupil's ellipsis.
  constexpr size_t kShownBytes = 20;
  const std::string clean = Printable(asked, kShownBytes);
  std::string shown = clean.substr(0, kShownBytes);
  // Cut between two UTF-8 characters, never inside one.
  if (clean.size() > kShownBytes) {
    while (!shown.empty() && (static_cast<unsigned char>(clean[shown.size()]) & 0xC0) == 0x80) shown.pop_back();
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
