#pragma once
// A saved session, opened to be resumed: the replay script a recording wrote, whose first line names
// the program and the seed. It comes from outside (a file, a link, a page's storage), so it is
// checked whole before anything runs: it can give the program keys, pointer moves and waits, and
// nothing else; the lines, the bytes and the program time it asks for are bounded.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/backends/headless_backend.h"
#include "kit/backends/verdict.h"
#include "kit/session/pupil.h"
#include "kit/session/script.h"
#include "kit/session/script_writer.h"

namespace kit::session {

// What a session may ask of the program it is fed to. A busy pupil gives a program some 2000 keys
// and clicks in a lesson of 45 minutes, and the pointer's moves make at most a hundred lines a
// second; the bounds are several double lessons, and keep the work of opening a session, fed at
// full speed, to seconds (the heaviest key, a redraw of the whole screen, takes some 2 ms).
//
// The most lines: hours of busy mouse work, and a bounded amount of memory.
constexpr size_t kMaxSessionLines = 500000;
// The most key codes (an arrow or a function key gives two) and presses of the button.
constexpr size_t kMaxSessionInputs = 20000;
// The most program time a session may ask to fast-forward, in its waits and, when it is resumed,
// in all the program runs through on the way.
constexpr uint64_t kMaxSessionMs = 12ull * 3600 * 1000;

struct SavedSession {
  SessionInfo info;
  std::optional<Pupil> pupil;  // who made it, when its second line says
  // The picture of a teacher's own task it was made for, when a line after the first says
  // (task_line.h).
  std::optional<Verdict> target;
  std::vector<Command> commands;
};

// Why a session was refused.
struct Refusal {
  enum Kind {
    kUnreadable,    // the file could not be read (detail: why)
    kNotASession,   // no first line naming a program and a seed
    kOtherProgram,  // a session of another program (detail: its name)
    kCutShort,      // the last line is cut off
    kDamaged,       // a line that is not a script's (detail: which, and why)
    kTooLong,       // more lines or more program time than a session may have
    kLink,          // a symbolic link where a file of its own is wanted (detail: why)
  } kind = kNotASession;
  std::string detail;

  // One short sentence for the command line.
  std::string Message() const;
  // The same for the learner on the screen, in Russian.
  std::string ScreenMessage() const;
};

// Holds a whole session (or a script) to the bounds above that its commands can show: its keys and
// presses, and its waits. False, with a kTooLong refusal whose detail names the line that goes past
// one, when it asks for more. Opening a session, the replay tool and the class's gallery share it.
bool CheckSessionBounds(const std::vector<Command>& commands, Refusal& refusal);

// Checks text as a session of program (empty: of any program) and reads its commands; false, with
// the reason, when it is not one. `shot` and `snap` lines are kept: a resumed session ignores them.
bool ReadSavedSession(std::string_view text, std::string_view program, SavedSession& session, Refusal& refusal);

// The headless backend's options that play a session as it was recorded: its seed, and its way of
// drawing tasks.
HeadlessOptions PlayOptions(const SessionInfo& info);

// The program time a session's waits come to.
uint64_t WaitedMs(const std::vector<Command>& commands);

// The same from a file (a regular file of at most the script's size limit); text, when given, gets
// the file's text when it could be read.
bool LoadSavedSession(const std::string& path, std::string_view program, SavedSession& session, Refusal& refusal,
                      std::string* text = nullptr);

// A pupil's file as the teacher's tools read it (the class's gallery, its results): a session of
// any program, and a symbolic link is refused (kLink) rather than followed, so that what a card
// shows under a pupil's file is that file's own.
bool LoadPupilSession(const std::string& path, SavedSession& session, Refusal& refusal, std::string* text = nullptr);

}  // namespace kit::session
