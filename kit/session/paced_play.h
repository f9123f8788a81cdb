#pragma once
// A saved session played to be watched: on the headless backend with the session's seed, fed as
// the replay tool feeds it, at a pace set from outside. Whenever the program asks for time (a
// delay, a poll, a wait for a key) once its clock has reached the limit, onLimit is called with the
// clock's time and the picture drawn by then; it gives the next limit, after waiting for a real
// clock if it likes, or throws to stop the play there. A player shows each picture at its time,
// holds the play by holding onLimit, and runs ahead at full speed by giving a limit far ahead.
//
// Limitations: the picture is seen only where the program asks for time, as a screen would see it;
// a program blocked in ReadKey is seen again when its key comes, at the key's time.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "kit/backends/framebuffer.h"
#include "kit/session/saved_session.h"

namespace kit::session {

class PacedPlay {
 public:
  using LimitFn = std::function<uint64_t(uint64_t now, const Framebuffer& picture)>;

  explicit PacedPlay(SavedSession session);

  // Runs program from its start on the session, the clock first up to limit at full speed. True
  // when the play came to the end of the session (the program waits after its last line) or of the
  // program; false when onLimit stopped it.
  bool Play(const std::function<void()>& program, uint64_t limit, const LimitFn& onLimit);

  // Where the play is: the program's time, and how many input lines it has been given.
  uint64_t Now() const { return now_; }
  size_t InputsGiven() const;

 private:
  SavedSession session_;
  std::vector<size_t> inputsThrough_;  // [i]: the input lines among the first i commands
  uint64_t now_ = 0;
  size_t commandsThroughLastInput_ = 0;
};

}  // namespace kit::session
