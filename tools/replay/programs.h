#pragma once
// The five programs by name.

#include <string_view>

namespace replay {

using ProgramEntry = void (*)();

// nullptr when there is no program of that name.
ProgramEntry FindProgram(std::string_view name);
// "flowtrace, hanoi, ..." for messages.
const char* ProgramNames();

}  // namespace replay
