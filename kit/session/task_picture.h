#pragma once
// A task's target as a picture: the screen its solution leaves in its program, and the part of
// that screen that is the field (the painter's grid, the plotter's field).

#include <functional>
#include <optional>
#include <string_view>

#include "kit/backends/framebuffer.h"
#include "kit/backends/sharp_scale.h"
#include "kit/session/task.h"

namespace kit::session {

// The field's place on its program's screen, its frame included; nothing for a program without one.
PictureRect TaskField(std::string_view program);

// The screen a task leaves: its solution typed into its program (entry) and run, headless; a
// teacher's task, which comes with none, by a program made for its picture. Nothing when no
// program of the executor's cells draws it.
std::optional<Framebuffer> TaskScreen(const Task& task, const std::function<void()>& entry);

}  // namespace kit::session
