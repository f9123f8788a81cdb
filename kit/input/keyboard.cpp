#include "kit/input/keyboard.h"

#include "kit/state/kit_state.h"

namespace kit {

bool KeyPressed() {
  PresentIfChanged(true);
  Backend& backend = CurrentBackend();
  backend.Poll(PollKind::Keyboard);
  return !backend.Keys().empty();
}

uint8_t ReadKey() {
  Backend& backend = CurrentBackend();
  auto& keys = backend.Keys();
  if (keys.empty()) {
    PresentIfChanged(false);
    backend.WaitForKey();
  }
  const uint8_t code = keys.front();
  keys.pop_front();
  return code;
}

}  // namespace kit
