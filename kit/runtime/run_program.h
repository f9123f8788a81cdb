#pragma once
// Running a program on a backend.

#include <functional>

#include "kit/backends/backend.h"
#include "kit/state/kit_state.h"

namespace kit {

// Runs body on backend and gives the exit code: 0 when body returns, the code of Halt, or 0 when
// the window was closed. Every run starts from a fresh kit state, and the mouse driver makes its
// one check for a mouse before body starts.
int RunProgram(Backend& backend, const std::function<void()>& body);

}  // namespace kit
