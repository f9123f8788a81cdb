#pragma once
// A saved session played to its end to be looked at, not gone on with: fed at full speed as opening
// it feeds it (within ResumingBackend's bounds), and stopped where the live input would begin. The
// picture it ends at is the one the replay tool ends at, and the one a page shows once it has
// opened the session. A teacher's gallery shows it; a player steps through the session with it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kit/backends/framebuffer.h"
#include "kit/backends/verdict.h"
#include "kit/session/saved_session.h"

namespace kit::session {

// The most a play may work, in pixels drawn (KitState::drawn) and kPollWork for each poll, delay or
// wait for a key: a few seconds on a school laptop. A session that asks for more, though within the
// bounds of an opened one (20,000 keys that each redraw the whole screen, hours in a loop that
// redraws as it polls), is played as far as that.
inline constexpr uint64_t kMostPlayWork = 1'200'000'000;
inline constexpr uint64_t kPollWork = 10;

struct PlayedSession {
  Framebuffer screen;
  bool whole = true;              // false: the program ran past the bounds of an opened session on the way
  int cutAtLine = 0;              // not 0: played up to this script line only, at kMostPlayWork
  bool ended = false;             // the program ended by itself (Esc, an exit button)
  uint64_t endMs = 0;             // the program's time at the end
  std::vector<Verdict> verdicts;  // what the program itself decided on the way, in order
};

PlayedSession PlayToEnd(const std::function<void()>& program, SavedSession session);

// Whether a command is input (a key, a pointer move or a button), as a player's steps count it.
bool IsInput(const Command& c);
size_t CountInputs(const std::vector<Command>& commands);
// The session up to its first count input lines: those and every line before them.
SavedSession FirstInputs(const SavedSession& session, size_t count);
// Each input line of the session as the player names it: `key 1 3`, `mouse 120 340`, and a press
// or release of the button where the pointer is: `mouse 120 340 left`, `mouse 120 340 up`.
std::vector<std::string> InputTexts(const std::vector<Command>& commands);

}  // namespace kit::session
