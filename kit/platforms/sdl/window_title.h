#pragma once
// What the window's title says: the program's name, its variant and the task it shows, the layout
// while Russian letters are on, the clock's pause or speed, and a message while it lasts.

#include <cstdint>
#include <string>

namespace kit::sdl {

struct WindowTitle {
  std::string program;
  std::string variant;  // "вариант 1234" when the title shows one
  int task = 0;         // the number of the task the program shows, 0 for none
  bool russian = false;
  std::string message;

  // Whether there is more to say than the program's name.
  bool HasMore() const { return !variant.empty() || task > 0 || !message.empty(); }
  std::string Text(const std::string& clockLabel) const;
};

// "вариант 1234": what the title and the notice at the start call it.
std::string VariantWords(uint32_t variant);

}  // namespace kit::sdl
