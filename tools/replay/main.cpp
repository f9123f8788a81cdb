// replay PROGRAM SCRIPT [--out FILE.png] [--seed N] [--tasks 1|2] [--no-mouse] [--no-display]
// replay gallery FILE... --out PAGE.html
// replay results FILE... --out TABLE.csv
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
#include "kit/session/session_result.h"
#include "kit/session/task_file.h"
#include "kit/session/task_set.h"
#include "kit/session/variant.h"
#include "programs/programs.h"
#include "tools/replay/gallery_command.h"
#include "tools/replay/results_command.h"
#include "tools/replay/runner.h"

namespace {

using kit::session::Printable;

constexpr std::string_view kTool = "replay";

struct Options {
  replay::ReplayOptions replay;
  bool tasksGiven = false;
  std::optional<std::string> galleryOut;
  std::optional<std::string> resultsOut;
  std::optional<std::string> task;
};

kit::session::CommandSyntax ReplayRules(Options& o) {
  const auto flag = [](bool& to) {
    return [&to](std::string_view) {
      to = false;
      return true;
    };
  };
  return {
      .name = std::string(kTool),
      .arguments = "PROGRAM SCRIPT",
      .argumentHelp = {{"PROGRAM", std::string("the program to run: ") + replay::ProgramNames()},
                       {"SCRIPT", "the script of its keys and clicks; - reads it from standard input"}},
      .options = {{"out", "FILE.png", "a file name", "write the last picture, once the program is at rest, to FILE.png",
                   [&o](std::string_view v) {
                     o.replay.outFile = std::string(v);
                     return true;
                   }},
                  {"seed", "N", kit::session::VariantInWords(),
                   "the variant: the number the program's random tasks are drawn from",
                   [&o](std::string_view v) {
                     const std::optional<uint32_t> seed = kit::session::ReadVariant(v);
                     if (seed) o.replay.headless.seed = *seed;
                     return seed.has_value();
                   }},
                  {"tasks", "N", kit::session::WholeNumberInWords(1, 2),
                   "how the random tasks are drawn: 2 each by its number, 1 all from one stream, as in sessions "
                   "saved before tasks were numbered (without it, as the script's first line says)",
                   [&o](std::string_view v) {
                     const std::optional<uint64_t> tasks = kit::session::ReadWholeNumber(v, 1, 2);
                     if (tasks) o.replay.headless.tasks = static_cast<kit::TaskDrawing>(*tasks);
                     o.tasksGiven = tasks.has_value();
                     return o.tasksGiven;
                   }},
                  {"task", "N|NAME|FILE", "a task of the painter's or the plotter's set, or a saved session",
                   "check every run against task N of the set (or NAME), or the picture a saved session leaves, "
                   "and write how the last one went",
                   [&o](std::string_view v) {
                     o.task = std::string(v);
                     return true;
                   }},
                  {"no-mouse", "", "", "run the program without a mouse", flag(o.replay.headless.mouse)},
                  {"no-display", "", "", "run the program as if no screen could be opened",
                   flag(o.replay.headless.display)}},
  };
}

kit::session::CommandSyntax GalleryRules(Options& o) {
  return {
      .name = std::string(kTool) + " gallery",
      .arguments = "FILE...",
      .argumentHelp = {{"FILE...", "the saved sessions, shown as one page of cards, each with its last picture"}},
      .options = {{"out", "PAGE.html", "a file name",
                   "the page to write (never one of the sessions, a folder, a pipe or a device)",
                   [&o](std::string_view v) {
                     o.galleryOut = std::string(v);
                     return true;
                   },
                   true}},
  };
}

kit::session::CommandSyntax ResultsRules(Options& o) {
  return {
      .name = std::string(kTool) + " results",
      .arguments = "FILE...",
      .argumentHelp = {{"FILE...", "the saved sessions, each played to its end for what its program decided"}},
      .options = {{"out", "TABLE.csv", "a file name",
                   "the table to write, one row a session, for a spreadsheet (never one of the sessions, a "
                   "folder, a symbolic link, a pipe or a device)",
                   [&o](std::string_view v) {
                     o.resultsOut = std::string(v);
                     return true;
                   },
                   true}},
  };
}

int Run(int argc, char** argv) {
  Options options;
  options.replay.headless.echoConsole = true;
  const kit::session::CommandSyntax replayRules = ReplayRules(options);
  const kit::session::CommandSyntax galleryRules = GalleryRules(options);
  const kit::session::CommandSyntax resultsRules = ResultsRules(options);
  const std::vector<const kit::session::CommandSyntax*> help = {&replayRules, &galleryRules, &resultsRules};
  std::vector<std::string> arguments;
  if (argc >= 2 && std::string_view(argv[1]) == "gallery") {
    if (auto status = kit::session::ReadCommandLine(argc - 1, argv + 1, kTool, galleryRules, arguments, help)) {
      return *status;
    }
    if (arguments.empty()) return kit::session::RefuseCommandLine(kTool, "gallery needs the saved sessions to show");
    return replay::RunGallery(std::move(arguments), *options.galleryOut);
  }
  if (argc >= 2 && std::string_view(argv[1]) == "results") {
    if (auto status = kit::session::ReadCommandLine(argc - 1, argv + 1, kTool, resultsRules, arguments, help)) {
      return *status;
    }
    if (arguments.empty()) return kit::session::RefuseCommandLine(kTool, "results needs the saved sessions to list");
    return replay::RunResults(std::move(arguments), *options.resultsOut);
  }
  if (auto status = kit::session::ReadCommandLine(argc, argv, kTool, replayRules, arguments, help)) return *status;
  if (arguments.size() < 2) return kit::session::RefuseCommandLine(kTool, "a PROGRAM and a SCRIPT are needed");
  if (arguments.size() > 2) {
    return kit::session::RefuseCommandLine(kTool, "one SCRIPT at a time, not also " + Printable(arguments[2]));
  }
  const std::string& programName = arguments[0];
  const std::string& scriptPath = arguments[1];
  const replay::ProgramEntry program = replay::FindProgram(programName);
  if (program == nullptr) {
    std::cerr << "replay: no program named " << Printable(programName) << " (programs: " << replay::ProgramNames()
              << ")\n";
    return replay::kStatusScriptError;
  }
  std::optional<kit::session::Task> task;
  if (options.task) {
    const std::optional<kit::session::TaskChoice> choice = kit::session::ReadTaskChoice(programName, *options.task);
    if (kit::session::TaskSet(programName).empty()) {
      return kit::session::RefuseCommandLine(kTool, Printable(programName) + " has no tasks to match");
    }
    if (!choice) {
      return kit::session::RefuseCommandLine(
          kTool, "--task needs " + kit::session::TaskChoiceInWords(programName) + ", not " + Printable(*options.task));
    }
    task = choice->task;
    if (!task) {
      kit::session::Task own;
      std::string screen, error;
      if (!kit::session::LoadTaskFile(choice->file, programName, program, own, screen, error)) {
        std::cerr << "replay: task " << Printable(choice->file) << ": " << error << "\n";
        return replay::kStatusScriptError;
      }
      task = std::move(own);
    }
  }
  std::string text, error;
  if (!kit::session::ReadScriptFile(scriptPath, text, error)) {
    std::cerr << "replay: " << error << "\n";
    return replay::kStatusScriptError;
  }
  // A saved session replays as it was recorded, the old ones too.
  if (const auto header = kit::session::ReadSessionHeader(text); header && !options.tasksGiven) {
    options.replay.headless.tasks = header->tasks;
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
  if (task) std::cout << kit::session::ResultOf(result.verdicts, &*task).details << "\n";
  if (!result.message.empty()) std::cerr << name << ": " << result.message << "\n";
  if (result.firstLineNotRun != 0) {
    // Not an error (the status is the program's own code), but a checker should know.
    std::cerr << name << ": the program ended with code " << result.status << " before line " << result.firstLineNotRun
              << "; the lines from there on were not run\n";
  }
  return result.status;
}

}  // namespace

int main(int argc, char** argv) {
  // Nothing unexpected may end the run as a crash, or worse, as success.
  try {
    // The program's console text went to standard output; a failure to write it is a failure too.
    return kit::session::EndOutput(kTool, Run(argc, argv));
  } catch (const std::bad_alloc&) {
    std::cerr << "replay: out of memory\n";
  } catch (const std::exception& e) {
    std::cerr << "replay: internal error: " << Printable(e.what()) << "\n";
  } catch (...) {
    std::cerr << "replay: internal error\n";
  }
  return replay::kStatusScriptError;
}
