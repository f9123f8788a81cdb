// replay PROGRAM SCRIPT [--out FILE.png] [--seed N] [--no-mouse] [--no-display]
// replay gallery FILE... --out PAGE.html
// (installed as executors-replay, the name its messages and help then give)
#include <cstdio>
#include <exception>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "kit/session/command_line.h"
#include "kit/session/printable.h"
#include "kit/session/saved_session.h"
#include "kit/session/script.h"
#include "kit/session/script_file.h"
#include "kit/session/translation.h"
#include "kit/session/variant.h"
#include "programs/programs.h"
#include "tools/replay/gallery_command.h"
#include "tools/replay/runner.h"

namespace {

using kit::session::_;
using kit::session::Fill;
using kit::session::Printable;

// The name the tool goes by when argv names none; installed, it is executors-replay.
constexpr std::string_view kTool = "replay";

struct Options {
  replay::ReplayOptions replay;
  std::optional<std::string> galleryOut;
};

kit::session::CommandSyntax ReplayRules(const std::string& tool, Options& o) {
  const auto flag = [](bool& to) {
    return [&to](std::string_view) {
      to = false;
      return true;
    };
  };
  return {
      .name = tool,
      .arguments = "PROGRAM SCRIPT",
      .argumentHelp = {{"PROGRAM", Fill(_("the program to run: %s"), {replay::ProgramNames()})},
                       {"SCRIPT", _("the script of its keys and clicks; - reads it from standard input")}},
      .options = {{"out", "FILE.png", _("a file name"),
                   _("write the last picture, once the program is at rest, to FILE.png"),
                   [&o](std::string_view v) {
                     o.replay.outFile = std::string(v);
                     return true;
                   }},
                  {"seed", "N", kit::session::VariantInWords(),
                   _("the variant: the number the program's random tasks are drawn from"),
                   [&o](std::string_view v) {
                     const std::optional<uint32_t> seed = kit::session::ReadVariant(v);
                     if (seed) o.replay.headless.seed = *seed;
                     return seed.has_value();
                   }},
                  {"no-mouse", "", "", _("run the program without a mouse"), flag(o.replay.headless.mouse)},
                  {"no-display", "", "", _("run the program as if no screen could be opened"),
                   flag(o.replay.headless.display)}},
  };
}

kit::session::CommandSyntax GalleryRules(const std::string& tool, Options& o) {
  return {
      .name = tool + " gallery",
      .arguments = "FILE...",
      .argumentHelp = {{"FILE...", _("the saved sessions, shown as one page of cards, each with its last picture")}},
      .options = {{"out", "PAGE.html", _("a file name"),
                   _("the page to write (never one of the sessions, a folder, a pipe or a device)"),
                   [&o](std::string_view v) {
                     o.galleryOut = std::string(v);
                     return true;
                   },
                   true}},
  };
}

int Run(const std::string& tool, int argc, char** argv) {
  Options options;
  options.replay.headless.echoConsole = true;
  const kit::session::CommandSyntax replayRules = ReplayRules(tool, options);
  const kit::session::CommandSyntax galleryRules = GalleryRules(tool, options);
  const std::vector<const kit::session::CommandSyntax*> help = {&replayRules, &galleryRules};
  std::vector<std::string> arguments;
  if (argc >= 2 && std::string_view(argv[1]) == "gallery") {
    if (auto status = kit::session::ReadCommandLine(argc - 1, argv + 1, tool, galleryRules, arguments, help)) {
      return *status;
    }
    if (arguments.empty()) return kit::session::RefuseCommandLine(tool, _("gallery needs the saved sessions to show"));
    return replay::RunGallery(std::move(arguments), *options.galleryOut, tool);
  }
  if (auto status = kit::session::ReadCommandLine(argc, argv, tool, replayRules, arguments, help)) return *status;
  if (arguments.size() < 2) return kit::session::RefuseCommandLine(tool, _("a PROGRAM and a SCRIPT are needed"));
  if (arguments.size() > 2) {
    return kit::session::RefuseCommandLine(tool,
                                           Fill(_("one SCRIPT at a time, not also %s"), {Printable(arguments[2])}));
  }
  const std::string& programName = arguments[0];
  const std::string& scriptPath = arguments[1];
  const replay::ProgramEntry program = replay::FindProgram(programName);
  if (program == nullptr) {
    std::cerr << Fill(_("%s: no program named %s (programs: %s)"),
                      {tool, Printable(programName), replay::ProgramNames()})
              << "\n";
    return replay::kStatusScriptError;
  }
  std::string text, error;
  if (!kit::session::ReadScriptFile(scriptPath, text, error)) {
    std::cerr << tool << ": " << error << "\n";
    return replay::kStatusScriptError;
  }
  const std::string name = scriptPath == "-" ? _("standard input") : Printable(scriptPath);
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
    std::cerr << Fill(_("%s: %s (the most a session may give)"), {name, refusal.detail}) << "\n";
    return replay::kStatusScriptError;
  }
  const replay::ReplayResult result = replay::RunReplay(program, commands, options.replay);
  if (!result.message.empty()) std::cerr << name << ": " << result.message << "\n";
  if (result.firstLineNotRun != 0) {
    // Not an error (the status is the program's own code), but a checker should know.
    std::cerr << Fill(_("%s: the program ended with code %d before line %d; the lines from there on were not run"),
                      {name, std::to_string(result.status), std::to_string(result.firstLineNotRun)})
              << "\n";
  }
  return result.status;
}

}  // namespace

int main(int argc, char** argv) {
  kit::session::StartTranslation();
  const std::string tool = kit::session::ToolName(argc > 0 ? argv[0] : nullptr, kTool);
  // Nothing unexpected may end the run as a crash, or worse, as success.
  try {
    // The program's console text went to standard output; a failure to write it is a failure too.
    return kit::session::EndOutput(tool, Run(tool, argc, argv));
  } catch (const std::bad_alloc&) {
    std::cerr << Fill(_("%s: out of memory"), {tool}) << "\n";
  } catch (const std::exception& e) {
    std::cerr << Fill(_("%s: internal error: %s"), {tool, Printable(e.what())}) << "\n";
  } catch (...) {
    std::cerr << Fill(_("%s: internal error"), {tool}) << "\n";
  }
  return replay::kStatusScriptError;
}
