#include "kit/platforms/web/web_variant.h"

#include <emscripten.h>

#include <optional>
#include <string>

#include "kit/session/variant.h"

// clang-format off
EM_JS(double, kit_web_random, (int most), {
  return KitVariant.seed(most);
});
EM_JS(void, kit_web_task, (int number), {
  if (typeof KitVariant !== 'undefined') KitVariant.task(number);
});
// clang-format on

namespace kit {

uint32_t PageVariant() {
  return static_cast<uint32_t>(static_cast<int64_t>(kit_web_random(static_cast<int>(session::kMaxDrawnVariant))));
}

void ShowPageTask(int number) { kit_web_task(number); }

}  // namespace kit

extern "C" {

// The variant text asks for, by the window's rule, or -1 when it is none.
EMSCRIPTEN_KEEPALIVE double kit_web_variant_read(const char* text) {
  const std::optional<uint32_t> variant = kit::session::ReadVariant(text);
  return variant ? static_cast<double>(*variant) : -1;
}

// What the page tells when text is no variant and drawn runs instead.
EMSCRIPTEN_KEEPALIVE const char* kit_web_variant_refused(const char* text, double drawn) {
  static std::string message;
  message = kit::session::RefusedVariantMessage(text, static_cast<uint32_t>(drawn));
  return message.c_str();
}
}
