#include "kit/platforms/sdl/window_main.h"

#include <csignal>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/backends/framebuffer.h"
#include "kit/platforms/sdl/sdl_backend.h"
#include "kit/platforms/sdl/window_session.h"
#include "kit/session/command_line.h"
#include "kit/session/file_sink.h"
#include "kit/session/printable.h"
#include "kit/session/saved_session.h"
#include "kit/session/task_file.h"
#include "kit/session/task_picture.h"
#include "kit/session/task_set.h"
#include "kit/session/translation.h"
#include "kit/session/variant.h"

namespace kit {

namespace {

using session::_;
using session::Fill;

struct CommandLine {
  std::optional<std::string> open;
  std::optional<std::string> record;
  std::optional<uint32_t> variant;
  std::optional<session::TaskChoice> task;
  WindowOptions window;
};

session::CommandSyntax Rules(const std::string& name, const std::string& program, CommandLine& o) {
  const auto file = [](std::optional<std::string>& to) {
    return [&to](std::string_view v) {
      to = std::string(v);
      return true;
    };
  };
  session::CommandSyntax rules = {
      .name = name,
      .arguments = "[FILE]",
      .argumentHelp = {{"FILE", _("the same as --open FILE (a file manager opens a session so)")}},
      .options =
          {
              {"integer-scale", "", "",
               _("scale the picture by whole factors only (on most screens a smaller picture)"),
               [&o](std::string_view) {
                 o.window.integerScale = true;
                 return true;
               }},
              {"open", "FILE", _("a file name"), _("go on with the session saved in FILE"), file(o.open)},
              {"record", "FILE", _("a file name"), _("write the session to FILE as a replay script as it goes"),
               file(o.record)},
              {"variant", "N", session::VariantInWords(),
               _("draw the random tasks of variant N (without it, one from 1 to 9999 is drawn)"),
               [&o](std::string_view v) { return (o.variant = session::ReadVariant(v)).has_value(); }},
          },
      .notes = _("Alt+Enter switches between full screen and a window. Ctrl+S saves the session in the documents\n"
                 "folder; Ctrl+O opens the newest one saved there, and a session file dropped on the window opens it.\n"
                 "Ctrl+Minus and Ctrl+Equals make the program's clock slower or faster (a quarter to twice real "
                 "time),\n"
                 "Pause (or Ctrl+P) pauses it and goes on, and Ctrl+Period steps it while paused.\n"),
  };
  if (!session::TaskSet(program).empty()) {
    rules.options.push_back(
        {"task", "N|NAME|FILE", session::TaskChoiceInWords(program),
         _("draw to match task N of the set (or NAME), or the picture a saved session leaves; every "
           "run is checked"),
         [&o, program](std::string_view v) { return (o.task = session::ReadTaskChoice(program, v)).has_value(); }});
  }
  return rules;
}

int Run(const WindowProgram& program, const std::string& name, int argc, char** argv) {
  CommandLine options;
  const session::CommandSyntax rules = Rules(name, program.name, options);
  std::vector<std::string> files;
  if (auto status = session::ReadCommandLine(argc, argv, name, rules, files)) return *status;
  // A file alone is a session to open, as --open is.
  if (!files.empty() && (options.open || files.size() > 1)) {
    return session::RefuseCommandLine(name, Fill(_("one session opens at a time, and %s is one already"),
                                                 {session::Printable(options.open.value_or(files[0]))}));
  }
  if (!files.empty()) options.open = files[0];
  // A file that may grow no further (a limit on file sizes) fails its write, which the window tells,
  // instead of ending the program with the work.
  std::signal(SIGXFSZ, SIG_IGN);
  // A session that cannot be opened, or a recording that cannot be made, is said before any window.
  std::optional<session::SavedSession> opened;
  if (options.open) {
    session::SavedSession saved;
    if (session::Refusal refusal; !session::LoadSavedSession(*options.open, program.name, saved, refusal)) {
      std::cerr << Fill(_("%s: cannot open %s: %s"), {name, session::Printable(*options.open), refusal.Message()})
                << "\n";
      return session::kStatusError;
    }
    opened = std::move(saved);
  }
  session::FileSink file;
  // A resumed session's recording may name the file it came from, which it replaces only once it
  // holds more.
  if (std::string error; options.record && !file.Open(*options.record, opened.has_value(), error)) {
    std::cerr << name << ": " << error << "\n";
    return session::kStatusError;
  }
  // An opened session goes on with its own variant.
  options.window.variant = options.variant ? *options.variant : session::DrawVariant();
  SdlBackend backend(program.title, options.window);
  // A teacher's task that is none is said in the window, which starts as without a task. The
  // target's picture is made once, here, for the window to show beside the pupil's.
  std::optional<WindowTask> task;
  if (options.task && options.task->task) {
    task = WindowTask{*options.task->task, session::TaskScreen(*options.task->task, program.body)};
    backend.ShowMessage(session::TaskTitle(task->task));
  } else if (options.task) {
    session::Task own;
    Framebuffer target;
    std::string screen, error;
    if (session::LoadTaskFile(options.task->file, program.name, program.body, own, screen, error, &target)) {
      task = WindowTask{std::move(own), target};
      backend.ShowMessage(session::TaskTitle(task->task) + ": " + session::Printable(options.task->file, 80));
    } else {
      std::cerr << Fill(_("%s: task %s: %s"), {name, session::Printable(options.task->file), error}) << "\n";
      backend.ShowMessage(screen);
    }
  }
  const int code = RunWindowSessions(backend, program, std::move(opened), options.open.value_or(""),
                                     options.record ? &file : nullptr, options.record.value_or(""), task);
  if (std::string error; !file.Close(error)) {
    std::cerr << name << ": " << error << "\n";
    return session::kStatusError;
  }
  return code;
}

}  // namespace

int RunWindowProgram(const WindowProgram& program, int argc, char** argv) {
  session::StartTranslation();
  const std::string name = session::ToolName(argc > 0 ? argv[0] : nullptr, program.name);
  return session::EndOutput(name, Run(program, name, argc, argv));
}

}  // namespace kit
