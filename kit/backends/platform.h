#pragma once
// Running a program on a backend: the attached backend, the end of a program, the text console.

#include <functional>
#include <string>
#include <string_view>

#include "common/backend.h"
#include "common/framebuffer.h"

namespace kit {

// Runs body on backend and gives the exit code: 0 when body returns, the code of Halt, or 0 when
// the window was closed. The mouse driver makes its one check for a mouse before body starts.
int RunProgram(Backend& backend, const std::function<void()>& body);

[[noreturn]] void Halt(int code);

// The backend of the running program. Only valid inside RunProgram.
Backend& CurrentBackend();
bool HasBackend();

// The picture the programs draw into.
Framebuffer& Screen();

// Shows the picture if it changed; with throttle, at most about 60 times a second.
void PresentIfChanged(bool throttle);

// Console text output and line input.
void Write(std::string_view text);
void WriteLn(std::string_view text = {});
std::string ReadLn();

}  // namespace kit
