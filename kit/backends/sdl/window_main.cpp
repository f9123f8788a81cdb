#include "kit/backends/sdl/window_main.h"

#include <iostream>
#include <optional>
#include <string_view>

#include "kit/backends/platform.h"
#include "kit/backends/sdl/sdl_backend.h"
#include "kit/session/file_sink.h"
#include "kit/session/printable.h"
#include "kit/session/recorder.h"

namespace kit {

namespace {

void Usage(const std::string& name, std::ostream& out) {
  out << "usage: " << name << " [--record FILE] [--help]\n"
      << "  --record FILE  write the session to FILE as a replay script as it goes\n"
      << "Alt+Enter switches between full screen and a window.\n";
}

struct WindowOptions {
  bool help = false;
  std::optional<std::string> record;
};

// Each option: its name, what its value is (empty: it takes none), and what it sets.
struct OptionRule {
  std::string_view name;
  std::string_view value;
  void (*apply)(WindowOptions& options, std::string_view value);
};

constexpr OptionRule kOptions[] = {
    {"--help", "", [](WindowOptions& o, std::string_view) { o.help = true; }},
    {"-h", "", [](WindowOptions& o, std::string_view) { o.help = true; }},
    {"--record", "a file name", [](WindowOptions& o, std::string_view v) { o.record = std::string(v); }},
};

// False, with the reason, at the first option that is not one.
bool ReadOptions(int argc, char** argv, WindowOptions& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const OptionRule* rule = nullptr;
    for (const OptionRule& r : kOptions) {
      if (r.name == arg) rule = &r;
    }
    if (rule == nullptr) {
      error = "unknown option " + session::Printable(arg);
      return false;
    }
    if (rule->value.empty()) {
      rule->apply(options, {});
    } else if (i + 1 >= argc) {
      error = std::string(rule->name) + " needs " + std::string(rule->value);
      return false;
    } else {
      rule->apply(options, argv[++i]);
    }
  }
  return true;
}

}  // namespace

int RunWindowProgram(const WindowProgram& program, int argc, char** argv) {
  WindowOptions options;
  if (std::string error; !ReadOptions(argc, argv, options, error)) {
    std::cerr << program.name << ": " << error << "\n";
    Usage(program.name, std::cerr);
    return 2;
  }
  if (options.help) {
    Usage(program.name, std::cout);
    return 0;
  }
  SdlBackend backend(program.title);
  if (!options.record) return RunProgram(backend, program.body);

  // The file is opened before the window, so that a wrong name is said at once.
  session::FileSink file;
  if (std::string error; !file.Open(*options.record, error)) {
    std::cerr << program.name << ": " << error << "\n";
    return 2;
  }
  int code = 0;
  {
    session::RecordingBackend recorder(backend, program.name, file);
    code = RunProgram(recorder, program.body);
  }
  if (std::string error; !file.Close(error)) {
    std::cerr << program.name << ": " << error << "\n";
    return 2;
  }
  return code;
}

}  // namespace kit
