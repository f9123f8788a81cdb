/*
 * Turns the command line into window options, then runs the program's body on an SDL backend built
 * with them. One option table drives both parsing and the usage text, so a new row reaches both.
 * Arguments are read left to right, and the first help request or error returns before the backend
 * is built.
 */
#include "kit/backends/sdl/window_main.h"

#include <iostream>
#include <string_view>

#include "kit/backends/platform.h"
#include "kit/backends/sdl/sdl_backend.h"

namespace kit {

namespace {

// The options, one a row: the name, the name of its value (none for a flag), what it does, and
// what it sets.
struct Option {
  std::string_view name;
  std::string_view value;
  std::string_view help;
  // A plain function pointer suffices because the table's lambdas capture nothing; a flag's gets
  // an empty value.
  void (*apply)(WindowOptions&, std::string_view value);
};

constexpr Option kOptions[] = {
    {"--integer-scale", "", "scale the picture by whole factors only (on most screens a smaller picture)",
     [](WindowOptions& o, std::string_view) { o.integerScale = true; }},
};

void Usage(const std::string& name, std::ostream& out) {
  out << "usage: " << name;
  for (const Option& o : kOptions) out << " [" << o.name << (o.value.empty() ? "" : " ") << o.value << "]";
  out << " [--help]\n";
  for (const Option& o : kOptions) {
    out << "  " << o.name << (o.value.empty() ? "" : " ") << o.value << "  " << o.help << "\n";
  }
  out << "Alt+Enter switches between full screen and a window.\n";
}

}  // namespace

int RunWindowProgram(const WindowProgram& program, int argc, char** argv) {
  WindowOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      Usage(program.name, std::cout);
      return 0;
    }
    const Option* known = nullptr;
    for (const Option& o : kOptions) {
      if (o.name == arg) known = &o;
    }
    // This check keeps argv[++i] below in range: with argc 2, an option at i = 1 that needs a
    // value stops here.
    if (known == nullptr || (!known->value.empty() && i + 1 >= argc)) {
      std::cerr << program.name << ": " << (known == nullptr ? "unknown option " : "a value is missing after ")
                << arg.substr(0, 60) << "\n";
      Usage(program.name, std::cerr);
      return 2;
    }
    // Advancing i consumes the value, so the loop does not take it for an option.
    known->apply(options, known->value.empty() ? std::string_view() : std::string_view(argv[++i]));
  }
  SdlBackend backend(program.title, options);
  return RunProgram(backend, program.body);
}

}  // namespace kit
