#pragma once
// A teacher's own task: a session of the painter or the plotter, solved once and saved; its last
// run's picture is the target.

#include <functional>
#include <string>

#include "kit/backends/framebuffer.h"
#include "kit/session/task.h"

namespace kit::session {

// Reads the session in path as a task of program (entry runs it), and the screen it ends at into
// screen when given; false, with the reason in Russian for the window's notice (and in English,
// for standard error), when it is no session of that program or its last run left the field empty.
bool LoadTaskFile(const std::string& path, const std::string& program, const std::function<void()>& entry, Task& task,
                  std::string& screenMessage, std::string& message, Framebuffer* screen = nullptr);

}  // namespace kit::session
