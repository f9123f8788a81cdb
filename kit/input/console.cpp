#include "kit/input/console.h"

#include "kit/state/kit_state.h"

namespace kit {

void Write(std::string_view text) { CurrentBackend().WriteConsole(text, false); }

void WriteLn(std::string_view text) {
  CurrentBackend().WriteConsole(text, false);
  CurrentBackend().WriteConsole("\n", false);
}

std::string ReadLn() { return CurrentBackend().ReadConsoleLine(); }

void Halt(int code) { throw ProgramExit{code}; }

}  // namespace kit
