#include "kit/platforms/sdl/window_main.h"

#include <csignal>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string_view>

#include "kit/platforms/sdl/sdl_backend.h"
#include "kit/platforms/sdl/window_session.h"
#include "kit/session/file_sink.h"
#include "kit/session/printable.h"
#include "kit/session/saved_session.h"
#include "kit/session/variant.h"

namespace kit {

namespace {

struct CommandLine {
  bool help = false;
  std::optional<std::string> open;
  std::optional<std::string> record;
  std::optional<uint32_t> variant;
  WindowOptions window;
  std::string error;  // a value that is not one, in words
};

// The options, one a row: the name, its value's name in the usage (empty: it takes none) and in
// words, what it does, and what it sets.
struct OptionRule {
  std::string_view name;
  std::string_view value;
  std::string_view valueInWords;
  std::string_view help;
  void (*apply)(CommandLine& options, std::string_view value);
};

constexpr OptionRule kOptions[] = {
    {"--integer-scale", "", "", "scale the picture by whole factors only (on most screens a smaller picture)",
     [](CommandLine& o, std::string_view) { o.window.integerScale = true; }},
    {"--open", "FILE", "a file name", "go on with the session saved in FILE",
     [](CommandLine& o, std::string_view v) { o.open = std::string(v); }},
    {"--record", "FILE", "a file name", "write the session to FILE as a replay script as it goes",
     [](CommandLine& o, std::string_view v) { o.record = std::string(v); }},
    {"--variant", "N", "a whole number from 0 to 4294967295",
     "draw the random tasks of variant N (without it, one from 1 to 9999 is drawn)",
     [](CommandLine& o, std::string_view v) {
       o.variant = session::ReadVariant(v);
       if (!o.variant) o.error = "--variant needs a whole number from 0 to 4294967295, not " + session::Printable(v);
     }},
    {"--help", "", "", "show this help", [](CommandLine& o, std::string_view) { o.help = true; }},
    {"-h", "", "", "", [](CommandLine& o, std::string_view) { o.help = true; }},
};

void Usage(const std::string& name, std::ostream& out) {
  out << "usage: " << name;
  for (const OptionRule& o : kOptions) {
    if (!o.help.empty()) out << " [" << o.name << (o.value.empty() ? "" : " ") << o.value << "]";
  }
  out << " [FILE]\n";
  for (const OptionRule& o : kOptions) {
    if (!o.help.empty()) out << "  " << o.name << (o.value.empty() ? "" : " ") << o.value << "  " << o.help << "\n";
  }
  out << "  FILE  the same as --open FILE (a file manager opens a session so)\n";
  out << "Alt+Enter switches between full screen and a window. Ctrl+S saves the session in the documents\n"
      << "folder; Ctrl+O opens the newest one saved there, and a session file dropped on the window opens it.\n"
      << "Ctrl+Minus and Ctrl+Equals make the program's clock slower or faster (a quarter to twice real time),\n"
      << "Pause (or Ctrl+P) pauses it and goes on, and Ctrl+Period steps it while paused.\n";
}

// False, with the reason, at the first option that is not one. A word that is no option (or any
// after "--") is a session to open.
bool ReadOptions(int argc, char** argv, CommandLine& options, std::string& error) {
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--" && !optionsEnded) {
      optionsEnded = true;
      continue;
    }
    const bool file = optionsEnded || arg.empty() || arg[0] != '-';
    if ((file || arg == "--open") && options.open) {
      error = "one session opens at a time, and " + session::Printable(*options.open) + " is one already";
      return false;
    }
    if (file) {
      options.open = std::string(arg);
      continue;
    }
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
      error = std::string(rule->name) + " needs " + std::string(rule->valueInWords);
      return false;
    } else {
      rule->apply(options, argv[++i]);
    }
    if (!options.error.empty()) {
      error = options.error;
      return false;
    }
  }
  return true;
}

}  // namespace

int RunWindowProgram(const WindowProgram& program, int argc, char** argv) {
  CommandLine options;
  if (std::string error; !ReadOptions(argc, argv, options, error)) {
    std::cerr << program.name << ": " << error << "\n";
    Usage(program.name, std::cerr);
    return 2;
  }
  if (options.help) {
    Usage(program.name, std::cout);
    return 0;
  }
  // A file that may grow no further (a limit on file sizes) fails its write, which the window tells,
  // instead of ending the program with the work.
  std::signal(SIGXFSZ, SIG_IGN);
  // A session that cannot be opened, or a recording that cannot be made, is said before any window.
  std::optional<session::SavedSession> opened;
  if (options.open) {
    session::SavedSession saved;
    if (session::Refusal refusal; !session::LoadSavedSession(*options.open, program.name, saved, refusal)) {
      std::cerr << program.name << ": cannot open " << session::Printable(*options.open) << ": " << refusal.Message()
                << "\n";
      return 2;
    }
    opened = std::move(saved);
  }
  session::FileSink file;
  // A resumed session's recording may name the file it came from, which it replaces only once it
  // holds more.
  if (std::string error; options.record && !file.Open(*options.record, opened.has_value(), error)) {
    std::cerr << program.name << ": " << error << "\n";
    return 2;
  }
  // An opened session goes on with its own variant.
  options.window.variant = options.variant ? *options.variant : session::DrawVariant();
  SdlBackend backend(program.title, options.window);
  const int code = RunWindowSessions(backend, program, std::move(opened), options.open.value_or(""),
                                     options.record ? &file : nullptr, options.record.value_or(""));
  if (std::string error; !file.Close(error)) {
    std::cerr << program.name << ": " << error << "\n";
    return 2;
  }
  return code;
}

}  // namespace kit
