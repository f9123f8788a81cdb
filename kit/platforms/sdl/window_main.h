#pragma once
// The entry of a window program: its command line, then the program in a window.

#include <functional>
#include <string>

namespace kit {

struct WindowProgram {
  std::string name;   // the command's name, for messages and a recording's first line
  std::string title;  // the window's title: the program's Russian name
  std::function<void()> body;
  bool showsVariant = false;  // its tasks are drawn at random: the title shows their variant
};

// Reads the command line (--help; --open FILE, or FILE alone, goes on with a saved session;
// --record FILE writes the session as a replay script; --variant N fixes what its random tasks are
// drawn from, else a variant from 1 to 9999 is drawn; a wrong option, a second session, a file
// that is no session of the program or a recording that cannot be made ends with code 2), opens
// the window and runs the program in it; gives the exit code.
int RunWindowProgram(const WindowProgram& program, int argc, char** argv);

}  // namespace kit
