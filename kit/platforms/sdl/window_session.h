#pragma once
// The window's sessions. Every session is recorded as it goes (in memory, and in --record's file);
// Ctrl+S saves it so far in the documents folder. A session file dropped on the window, or Ctrl+O
// (the newest session of this program saved there), is opened in place of the running one: the
// program starts afresh, is fed it at full speed, then goes on live. A file that is no session of
// this program is refused with a message in the title, and the running program goes on untouched;
// work not yet saved is saved before it is replaced, and when it cannot be saved, it is not
// replaced. A resumed session says how far it is in the title while it is fed, and which task it
// was made for once it runs.

#include <optional>
#include <string>

#include "kit/backends/framebuffer.h"
#include "kit/platforms/sdl/sdl_backend.h"
#include "kit/platforms/sdl/window_main.h"
#include "kit/session/file_sink.h"
#include "kit/session/saved_session.h"
#include "kit/session/task.h"

namespace kit {

// A task to match, and the screen its target is shown from (none: the target is not shown).
struct WindowTask {
  session::Task task;
  std::optional<Framebuffer> screen;
};

// Runs program in the window until it ends, resuming first (read from firstPath) when given; gives
// its exit code. file, when given, is open on recordPath and gets every session in turn, each from
// its start. Every run is checked against the task of its session: a session opened goes on with
// the task it was made for (its target shown, and kept in its recording), whatever task was given;
// a new one, or one made for none, takes the given task.
int RunWindowSessions(SdlBackend& backend, const WindowProgram& program, std::optional<session::SavedSession> first,
                      const std::string& firstPath, session::FileSink* file, const std::string& recordPath,
                      const std::optional<WindowTask>& given = std::nullopt);

}  // namespace kit
