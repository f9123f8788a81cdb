// replay PROGRAM SCRIPT [--out FILE.png] [--seed N] [--no-mouse] [--no-display]
// replay gallery FILE... --out PAGE.html
#include <cstdio>
#include <exception>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "kit/session/printable.h"
#include "kit/session/saved_session.h"
#include "kit/session/script.h"
#include "kit/session/script_file.h"
#include "kit/session/variant.h"
#include "programs/programs.h"
#include "tools/replay/gallery_command.h"
#include "tools/replay/runner.h"

namespace {

using kit::session::Printable;

void PrintUsage(std::ostream& out) {
  out << "usage: replay PROGRAM SCRIPT [--out FILE.png] [--seed N] [--no-mouse] [--no-display]\n"
      << "       replay gallery FILE... --out PAGE.html\n"
      << "SCRIPT - reads the script from standard input; programs: " << replay::ProgramNames() << "\n"
      << "gallery writes the saved sessions FILE... as one page of cards, each with its last picture\n";
}

int Usage() {
  PrintUsage(std::cerr);
  return replay::kStatusScriptError;
}

struct Options {
  replay::ReplayOptions replay;
  std::string error;  // the first bad option, in words
};

// Each option: its name, what its value is (empty: it takes none), and what it sets.
struct OptionRule {
  std::string_view name;
  std::string_view value;
  void (*apply)(Options& options, std::string_view value);
};

void SetSeed(Options& options, std::string_view value) {
  if (const std::optional<uint32_t> seed = kit::session::ReadVariant(value)) {
    options.replay.headless.seed = *seed;
  } else {
    options.error = "--seed needs a whole number from 0 to 4294967295, not " + Printable(value);
  }
}

constexpr OptionRule kOptions[] = {
    {"--out", "a file name", [](Options& o, std::string_view v) { o.replay.outFile = std::string(v); }},
    {"--seed", "a whole number from 0 to 4294967295", &SetSeed},
    {"--no-mouse", "", [](Options& o, std::string_view) { o.replay.headless.mouse = false; }},
    {"--no-display", "", [](Options& o, std::string_view) { o.replay.headless.display = false; }},
};

// Reads the options after PROGRAM and SCRIPT; false, with options.error, at the first bad one.
bool ReadOptions(int argc, char** argv, Options& options) {
  for (int i = 3; i < argc && options.error.empty(); ++i) {
    const std::string_view arg = argv[i];
    const OptionRule* rule = nullptr;
    for (const OptionRule& r : kOptions) {
      if (r.name == arg) rule = &r;
    }
    if (rule == nullptr) {
      options.error = "unknown option " + Printable(arg);
    } else if (rule->value.empty()) {
      rule->apply(options, {});
    } else if (i + 1 >= argc) {
      options.error = std::string(rule->name) + " needs " + std::string(rule->value);
    } else {
      rule->apply(options, argv[++i]);
    }
  }
  return options.error.empty();
}

int Run(int argc, char** argv) {
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    PrintUsage(std::cout);
    return 0;
  }
  if (argc >= 2 && std::string_view(argv[1]) == "gallery") return replay::RunGallery(argc - 2, argv + 2);
  if (argc < 3) return Usage();
  const std::string programName = argv[1];
  const std::string scriptPath = argv[2];
  Options options;
  options.replay.headless.echoConsole = true;
  if (!ReadOptions(argc, argv, options)) {
    std::cerr << "replay: " << options.error << "\n";
    return Usage();
  }
  const replay::ProgramEntry program = replay::FindProgram(programName);
  if (program == nullptr) {
    std::cerr << "replay: no program named " << Printable(programName) << " (programs: " << replay::ProgramNames()
              << ")\n";
    return replay::kStatusScriptError;
  }
  std::string text, error;
  if (!kit::session::ReadScriptFile(scriptPath, text, error)) {
    std::cerr << "replay: " << error << "\n";
    return replay::kStatusScriptError;
  }
  const std::string name = scriptPath == "-" ? "standard input" : Printable(scriptPath);
  std::vector<kit::session::Command> commands;
  try {
    commands = kit::session::ParseScript(text);
  } catch (const kit::session::ScriptError& e) {
    std::cerr << name << ": " << e.what() << "\n";
    return replay::kStatusScriptError;
  }
  text = {};
  // A script is as much outside input as a saved session, and is held to the same bounds.
  if (kit::session::Refusal refusal; !kit::session::CheckSessionBounds(commands, refusal)) {
    std::cerr << name << ": " << refusal.detail << " (the most a session may give)\n";
    return replay::kStatusScriptError;
  }
  const replay::ReplayResult result = replay::RunReplay(program, commands, options.replay);
  if (!result.message.empty()) std::cerr << name << ": " << result.message << "\n";
  if (result.firstLineNotRun != 0) {
    // Not an error (the status is the program's own code), but a checker should know.
    std::cerr << name << ": the program ended with code " << result.status << " before line " << result.firstLineNotRun
              << "; the lines from there on were not run\n";
  }
  // The program's console text went to standard output; a failure to write it is a failure too.
  std::cout.flush();
  if (!std::cout || std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
    std::cerr << "replay: cannot write the standard output\n";
    return replay::kStatusScriptError;
  }
  return result.status;
}

}  // namespace

int main(int argc, char** argv) {
  // Nothing unexpected may end the run as a crash, or worse, as success.
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::cerr << "replay: out of memory\n";
  } catch (const std::exception& e) {
    std::cerr << "replay: internal error: " << Printable(e.what()) << "\n";
  } catch (...) {
    std::cerr << "replay: internal error\n";
  }
  return replay::kStatusScriptError;
}
