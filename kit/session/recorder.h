#pragma once
// A session written down as a replay script while it runs. RecordingBackend wraps the backend the
// program runs on (the window, the page, a headless one), passes every call through, and notes what
// the program was given: the keys its polls and waits gathered, the pointer wherever a reading of
// the program found it changed, and `wait` lines for the program's time in between. Replayed with
// the seed of its first line, the script gives the program the same input at the same points.
//
// Program time is counted as the replay runner counts it: a delay its own length, a poll of input
// or the clock 1 ms (or as long as the poll waited for an event), a wait for a key as long as it
// lasted. While recording, the program's clock runs on that time (from the wall clock's whole
// second at the start), so that a program that watches the clock goes the same way in a replay.
//
// A resumed session goes on from its own lines: they are written as they stand at the handover, and
// what the program is given while they are fed is not noted again (a replay's polls fall at other
// moments than the live ones did, so noting it again would shift its waits).
//
// Limitations: the script has only the left button, so a press of another one becomes a comment
// line and is not replayed; Randomize draws the one seed of the first line at every call; a
// recording starts with the program and cannot begin in the middle of a session; a resumed session
// closed before its handover leaves only the first line.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/backends/forwarding_backend.h"
#include "kit/backends/verdict.h"
#include "kit/session/pupil.h"
#include "kit/session/resuming_backend.h"

namespace kit::session {

// Where the lines of a recording go.
class RecordSink {
 public:
  virtual ~RecordSink() = default;
  // Whole lines, as they are noted. A sink that fails keeps its error; the session goes on.
  virtual void Write(std::string_view lines) = 0;
};

class TextSink final : public RecordSink {
 public:
  void Write(std::string_view lines) override { text_ += lines; }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

class RecordingBackend final : public ForwardingBackend {
 public:
  // Writes the first line (program, seed and the task of the set, when one is set), the pupil's if
  // known, and the picture of a teacher's own task if one is set (task_line.h), at once.
  RecordingBackend(Backend& inner, std::string_view program, RecordSink& sink,
                   const std::optional<Pupil>& pupil = std::nullopt, int task = 0,
                   const std::optional<Verdict>& target = std::nullopt);
  // Records a resumed session: its lines, then what the program is given live.
  RecordingBackend(ResumingBackend& inner, std::string_view program, RecordSink& sink,
                   const std::optional<Pupil>& pupil = std::nullopt, int task = 0,
                   const std::optional<Verdict>& target = std::nullopt);
  ~RecordingBackend() override;
  RecordingBackend(const RecordingBackend&) = delete;
  RecordingBackend& operator=(const RecordingBackend&) = delete;

  uint32_t Seed() const { return seed_; }
  uint64_t ProgramTime() const { return now_; }
  // The wait from the last input to now, as script lines: a copy of the session taken now ends with
  // it, so that its replay ends at this moment. Empty before the program first asked for input.
  std::string Tail() const;

  TimeOfDay Clock() override;
  void Sleep(uint32_t ms) override;
  void Poll(PollKind kind) override;
  void WaitForKey() override;
  PointerState ReadPointer() override;
  void WarpPointer(int x, int y) override;
  uint32_t RandomSeed() override { return seed_; }
  void Drawing() override;

 private:
  enum class CallKind { kSleep, kPoll, kWaitForKey };
  // Runs one call of the inner backend on the program's key buffer, moves the clock on and notes the
  // keys the call added.
  template <class Fn>
  void Pass(CallKind kind, uint32_t sleepMs, Fn&& call);
  // The program first asks for input: a replay runs the script's first command here.
  void Start();
  void Note(const std::string& line);
  void NoteKeys(const std::vector<uint8_t>& codes);
  // The resumed session is handed over: its lines are written and the recording goes on from them.
  void GoOn();

  RecordSink& sink_;
  uint32_t seed_;
  uint64_t clockBaseMs_;
  uint64_t now_ = 0;
  bool started_ = false;
  bool closed_ = false;
  uint64_t lastInput_ = 0;
  std::vector<uint8_t> earlyKeys_;  // typed before the program first asked for input
  PointerState noted_;              // the pointer as a replay of the lines so far leaves it
  ResumingBackend* resumed_ = nullptr;
  bool feeding_ = false;              // a resumed session is being fed: nothing is noted
  std::optional<size_t> handedOver_;  // keys that came with the session, in a call that handed over
};

}  // namespace kit::session
