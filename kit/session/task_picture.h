#pragma once
// A task's picture to show beside the pupil's: the program's own screen after a program that draws
// it, of which only the field is shown (the program table would give the answer away).

#include <functional>
#include <optional>
#include <string_view>

#include "kit/backends/framebuffer.h"
#include "kit/backends/sharp_scale.h"
#include "kit/backends/verdict.h"
#include "kit/session/task.h"

namespace kit::session {

// The part of the program's 640x480 screen that holds its field, with its labels; empty for a
// program that has no tasks.
PictureRect TaskField(std::string_view program);

// The screen a task leaves: its solution typed into its program (entry) and run, headless; a
// teacher's task, which comes with none, by a program made for its picture. Nothing when no
// program of the executor's cells draws it.
std::optional<Framebuffer> TaskScreen(const Task& task, const std::function<void()>& entry);

}  // namespace kit::session
