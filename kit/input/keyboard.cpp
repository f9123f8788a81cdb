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
  if (backend.Keys().empty()) {
    PresentIfChanged(false);
    backend.WaitForKey();
  }
  // Taken after the wait: a resumed session hands over inside it, to the live backend's buffer.
  auto& keys = backend.Keys();
  const uint8_t code = keys.front();
  keys.pop_front();
  return code;
}

}  // namespace kit
