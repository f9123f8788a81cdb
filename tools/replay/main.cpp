// replay PROGRAM SCRIPT [--out FILE.png] [--seed N] [--tasks 1|2] [--task N|NAME|FILE] [--no-mouse] [--no-display]
// replay gallery FILE... --out PAGE.html
// replay results FILE... --out TABLE.csv
// replay targets gridpaint|penplot LIST.html --out DIR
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
#include "kit/session/session_result.h"
#include "kit/session/task_file.h"
#include "kit/session/task_line.h"
#include "kit/session/task_set.h"
#include "kit/session/translation.h"
#include "kit/session/variant.h"
#include "programs/programs.h"
#include "tools/replay/gallery_command.h"
#include "tools/replay/results_command.h"
#include "tools/replay/runner.h"
#include "tools/replay/targets_command.h"

namespace {

using kit::session::_;
using kit::session::Fill;
using kit::session::Printable;

// The name the tool goes by when argv names none; installed, it is executors-replay.
constexpr std::string_view kTool = "replay";

struct Options {
  replay::ReplayOptions replay;
  bool tasksGiven = false;
  std::optional<std::string> galleryOut;
  std::optional<std::string> resultsOut;
  std::optional<std::string> targetsOut;
  std::optional<std::string> task;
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
                  {"tasks", "N", kit::session::WholeNumberInWords(1, 2),
                   _("how the random tasks are drawn: 2 each by its number, 1 all from one stream, as in sessions "
                     "saved before tasks were numbered (without it, as the script's first line says)"),
                   [&o](std::string_view v) {
                     const std::optional<uint64_t> tasks = kit::session::ReadWholeNumber(v, 1, 2);
                     if (tasks) o.replay.headless.tasks = static_cast<kit::TaskDrawing>(*tasks);
                     o.tasksGiven = tasks.has_value();
                     return o.tasksGiven;
                   }},
                  {"task", "N|NAME|FILE", _("a task of the painter's or the plotter's set, or a saved session"),
                   _("check every run against task N of the set (or NAME), or the picture a saved session leaves, "
                     "and write how the last one went (without it, a session made for a task is checked against "
                     "that one)"),
                   [&o](std::string_view v) {
                     o.task = std::string(v);
                     return true;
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

kit::session::CommandSyntax ResultsRules(const std::string& tool, Options& o) {
  return {
      .name = tool + " results",
      .arguments = "FILE...",
      .argumentHelp = {{"FILE...", _("the saved sessions, each played to its end for what its program decided")}},
      .options = {{"out", "TABLE.csv", _("a file name"),
                   _("the table to write, one row a session, for a spreadsheet (never one of the sessions, a "
                     "folder, a symbolic link, a pipe or a device)"),
                   [&o](std::string_view v) {
                     o.resultsOut = std::string(v);
                     return true;
                   },
                   true}},
  };
}

kit::session::CommandSyntax TargetsRules(const std::string& tool, Options& o) {
  return {
      .name = tool + " targets",
      .arguments = "PROGRAM LIST.html",
      .argumentHelp = {{"PROGRAM", _("gridpaint or penplot, whose task set to draw")},
                       {"LIST.html", _("the file to write the list of links to the tasks into")}},
      .options = {{"out", "DIR", _("a folder"), _("the folder to write each task's picture into"),
                   [&o](std::string_view v) {
                     o.targetsOut = std::string(v);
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
  const kit::session::CommandSyntax resultsRules = ResultsRules(tool, options);
  const kit::session::CommandSyntax targetsRules = TargetsRules(tool, options);
  const std::vector<const kit::session::CommandSyntax*> help = {&replayRules, &galleryRules, &resultsRules,
                                                                &targetsRules};
  std::vector<std::string> arguments;
  if (argc >= 2 && std::string_view(argv[1]) == "gallery") {
    if (auto status = kit::session::ReadCommandLine(argc - 1, argv + 1, tool, galleryRules, arguments, help)) {
      return *status;
    }
    if (arguments.empty()) return kit::session::RefuseCommandLine(tool, _("gallery needs the saved sessions to show"));
    return replay::RunGallery(std::move(arguments), *options.galleryOut, tool);
  }
  if (argc >= 2 && std::string_view(argv[1]) == "results") {
    if (auto status = kit::session::ReadCommandLine(argc - 1, argv + 1, tool, resultsRules, arguments, help)) {
      return *status;
    }
    if (arguments.empty()) return kit::session::RefuseCommandLine(tool, _("results needs the saved sessions to list"));
    return replay::RunResults(std::move(arguments), *options.resultsOut, tool);
  }
  if (argc >= 2 && std::string_view(argv[1]) == "targets") {
    if (auto status = kit::session::ReadCommandLine(argc - 1, argv + 1, tool, targetsRules, arguments, help)) {
      return *status;
    }
    if (arguments.size() != 2)
      return kit::session::RefuseCommandLine(tool, _("targets needs a PROGRAM and a LIST.html"));
    return replay::RunTargets(arguments[0], arguments[1], *options.targetsOut, tool);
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
  std::optional<kit::session::Task> task;
  if (options.task) {
    const std::optional<kit::session::TaskChoice> choice = kit::session::ReadTaskChoice(programName, *options.task);
    if (kit::session::TaskSet(programName).empty()) {
      return kit::session::RefuseCommandLine(tool, Fill(_("%s has no tasks to match"), {Printable(programName)}));
    }
    if (!choice) {
      return kit::session::RefuseCommandLine(
          tool,
          Fill(_("--task needs %s, not %s"), {kit::session::TaskChoiceInWords(programName), Printable(*options.task)}));
    }
    task = choice->task;
    if (!task) {
      kit::session::Task own;
      std::string screen, error;
      if (!kit::session::LoadTaskFile(choice->file, programName, program, own, screen, error)) {
        std::cerr << Fill(_("%s: task %s: %s"), {tool, Printable(choice->file), error}) << "\n";
        return replay::kStatusScriptError;
      }
      task = std::move(own);
    }
  }
  std::string text, error;
  if (!kit::session::ReadScriptFile(scriptPath, text, error)) {
    std::cerr << tool << ": " << error << "\n";
    return replay::kStatusScriptError;
  }
  // A saved session replays as it was recorded, the old ones too, and is judged by the task it was
  // made for unless told another.
  if (const auto header = kit::session::ReadSessionHeader(text)) {
    if (!options.tasksGiven) options.replay.headless.tasks = header->tasks;
    if (!options.task && header->program == programName) {
      task = kit::session::SessionTask(*header, kit::session::ReadTargetLine(text));
    }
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
  // How the last run went; a script in which the pupil's program never ran says nothing.
  if (const std::string went = task ? kit::session::ResultOf(result.verdicts, &*task).details : ""; !went.empty()) {
    std::cout << went << "\n";
  }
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
