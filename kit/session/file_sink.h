#pragma once
// A recording written to a file as it goes: every event's lines reach the file at once, so a
// session that is killed loses nothing it was given.
//
// The file is a new one or a regular file (a symbolic link is followed, as the user means it); a
// named pipe or a device is never opened. A resumed session's recording may name the very file the
// session came from: then the file keeps what it holds until the recording holds all of that and
// more (Replace), and is replaced whole at once, so that it is never left shorter.

#include <string>
#include <string_view>

#include "kit/session/recorder.h"

namespace kit::session {

class FileSink final : public RecordSink {
 public:
  FileSink() = default;
  ~FileSink() override;
  FileSink(const FileSink&) = delete;
  FileSink& operator=(const FileSink&) = delete;

  // Opens path for a recording: at once emptied, or, with replaceLater, kept as it is until
  // Replace while the lines wait in memory. False, with the reason, when it cannot be written.
  bool Open(const std::string& path, bool replaceLater, std::string& error);
  void Write(std::string_view lines) override;
  // The lines so far become the file's whole content; the lines to come go on to it at once.
  void Replace();
  // A line did not reach the file: nothing more is written.
  bool Failed() const { return !error_.empty(); }
  // Closes the file; false, with the reason, when any line did not reach it to its end. A file
  // never replaced keeps what it held.
  bool Close(std::string& error);

 private:
  void WriteOut(std::string_view lines);
  void Fail(int error);

  int fd_ = -1;
  std::string path_;      // as given, for messages
  std::string target_;    // the file, links followed
  bool waiting_ = false;  // the lines wait for Replace
  std::string waitingLines_;
  std::string error_;  // the first failure
};

}  // namespace kit::session
