#include "kit/backends/sdl/window_main.h"

#include <iostream>
#include <string_view>

#include "kit/backends/platform.h"
#include "kit/backends/sdl/sdl_backend.h"

namespace kit {

namespace {

void Usage(const std::string& name, std::ostream& out) {
  out << "usage: " << name << " [--help]\n"
      << "Alt+Enter switches between full screen and a window.\n";
}

}  // namespace

int RunWindowProgram(const WindowProgram& program, int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      Usage(program.name, std::cout);
      return 0;
    }
    std::cerr << program.name << ": unknown option " << arg.substr(0, 60) << "\n";
    Usage(program.name, std::cerr);
    return 2;
  }
  SdlBackend backend(program.title);
  return RunProgram(backend, program.body);
}

}  // namespace kit
