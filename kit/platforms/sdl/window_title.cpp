#include "kit/platforms/sdl/window_title.h"

namespace kit::sdl {

std::string WindowTitle::Text(const std::string& clockLabel) const {
  // " - " between the parts: SDL's X11 title drops some punctuation (an em dash) without a word.
  std::string text = program;
  if (!variant.empty()) text += " - " + variant;
  if (task > 0) text += (variant.empty() ? " - " : " · ") + std::string("задание ") + std::to_string(task);
  if (russian) text += " - РУС";
  if (!clockLabel.empty()) text += " - " + clockLabel;
  if (!message.empty()) text = message + " - " + text;
  return text;
}

std::string VariantWords(uint32_t variant) { return "вариант " + std::to_string(variant); }

}  // namespace kit::sdl
