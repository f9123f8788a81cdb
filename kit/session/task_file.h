#pragma once
// A teacher's own task: a session of the painter or the plotter, solved once and saved; its last
// run's picture is the target.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/backends/framebuffer.h"
#include "kit/backends/verdict.h"
#include "kit/session/task.h"

namespace kit::session {

// The picture a session leaves to be matched: its last run's, when that ran and left the field
// not empty; nothing otherwise.
std::optional<Verdict> TaskTarget(const std::vector<Verdict>& verdicts);

// Reads the session in path as a task of program (entry runs it), and the screen it ends at into
// screen when given; false, with the reason in Russian for the window's notice (and in English,
// for standard error), when it is no session of that program or its last run left the field empty.
bool LoadTaskFile(const std::string& path, const std::string& program, const std::function<void()>& entry, Task& task,
                  std::string& screenMessage, std::string& message, Framebuffer* screen = nullptr);
// The same for a session's text (a page's task link).
bool TaskFromText(std::string_view text, const std::string& program, const std::function<void()>& entry, Task& task,
                  std::string& screenMessage, std::string& message, Framebuffer* screen = nullptr);

}  // namespace kit::session
