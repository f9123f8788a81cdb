#pragma once
// The entry of a window program: its command line, then the program in a window.

#include <functional>
#include <string>

namespace kit {

struct WindowProgram {
  std::string name;   // the command's name, for messages
  std::string title;  // the window's title: the program's Russian name
  std::function<void()> body;
};

// Reads the command line (--help; an unknown option ends with code 2), opens the window and runs
// the program in it; gives the exit code.
int RunWindowProgram(const WindowProgram& program, int argc, char** argv);

}  // namespace kit
