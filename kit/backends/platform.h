#pragma once
// Running a program on a backend: the attached backend and the picture it shows.

#include <functional>
#include <string>
#include <string_view>

#include "kit/backends/backend.h"
#include "kit/graphics/framebuffer.h"

namespace kit {

// Runs body on backend and gives the exit code: 0 when body returns, the code of Halt, or 0 when
// the window was closed. The mouse driver makes its one check for a mouse before body starts.
int RunProgram(Backend& backend, const std::function<void()>& body);

// The backend of the running program. Only valid inside RunProgram.
Backend& CurrentBackend();
bool HasBackend();

// The picture the programs draw into.
Framebuffer& Screen();

// Shows the picture if it changed; with throttle, at most about 60 times a second.
void PresentIfChanged(bool throttle);

// A drawing operation begins: the backend may hold the program here (Backend::Drawing).
void DrawingPoint();

}  // namespace kit
