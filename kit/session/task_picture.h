#pragma once
// A task's picture to show beside the pupil's: the program's own screen after a program that draws
// it, of which only the field is shown (the program table would give the answer away).

#include <functional>
#include <string>
#include <string_view>

#include "kit/backends/framebuffer.h"
#include "kit/backends/sharp_scale.h"
#include "kit/backends/verdict.h"
#include "kit/session/task.h"

namespace kit::session {

// The part of the program's 640x480 screen that holds its field, with its labels; empty for a
// program that has no tasks.
PictureRect TaskField(std::string_view program);

// A program that leaves verdict's picture, as a task's solution is written: the painter's squares
// row by row, the plotter's segments in their order, the pen lifted to go between them.
std::string SolutionOf(const Verdict& verdict);

// The program's screen once task's solution has run (entry runs the program).
Framebuffer TaskScreen(const Task& task, const std::function<void()>& entry);

}  // namespace kit::session
