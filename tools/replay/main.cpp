// replay PROGRAM SCRIPT [--out FILE.png] [--seed N] [--no-mouse]
#include <charconv>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/replay/programs.h"
#include "tools/replay/runner.h"

namespace {

int Usage() {
  std::cerr << "usage: replay PROGRAM SCRIPT [--out FILE.png] [--seed N] [--no-mouse] [--no-display]\n"
            << "programs: " << replay::ProgramNames() << "\n";
  return replay::kStatusScriptError;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string programName = argv[1];
  const std::string scriptPath = argv[2];
  replay::ReplayOptions options;
  options.headless.echoConsole = true;
  for (int i = 3; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--out" && i + 1 < argc) {
      options.outFile = argv[++i];
    } else if (arg == "--seed" && i + 1 < argc) {
      const std::string value = argv[++i];
      uint32_t seed = 0;
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
      if (ec != std::errc() || end != value.data() + value.size()) {
        std::cerr << "replay: --seed needs a whole number from 0 to 4294967295\n";
        return replay::kStatusScriptError;
      }
      options.headless.seed = seed;
    } else if (arg == "--no-mouse") {
      options.headless.mouse = false;
    } else if (arg == "--no-display") {
      options.headless.display = false;
    } else {
      std::cerr << "replay: unknown option " << arg << "\n";
      return Usage();
    }
  }
  const replay::ProgramEntry program = replay::FindProgram(programName);
  if (program == nullptr) {
    std::cerr << "replay: no program named " << programName << " (programs: " << replay::ProgramNames() << ")\n";
    return replay::kStatusScriptError;
  }
  std::ifstream in(scriptPath, std::ios::binary);
  if (!in) {
    std::cerr << "replay: cannot read the script " << scriptPath << "\n";
    return replay::kStatusScriptError;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::vector<replay::Command> commands;
  try {
    commands = replay::ParseScript(text.str());
  } catch (const replay::ScriptError& e) {
    std::cerr << scriptPath << ": " << e.what() << "\n";
    return replay::kStatusScriptError;
  }
  const replay::ReplayResult result = replay::RunReplay(program, commands, options);
  if (!result.message.empty()) std::cerr << scriptPath << ": " << result.message << "\n";
  if (result.firstLineNotRun != 0) {
    // Not an error (the status is the program's own code), but a checker should know.
    std::cerr << scriptPath << ": the program ended with code " << result.status << " before line "
              << result.firstLineNotRun << "; the lines from there on were not run\n";
  }
  return result.status;
}
