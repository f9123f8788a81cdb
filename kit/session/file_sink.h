#pragma once
// A recording written to a file as it goes: every event's lines reach the file at once, so a
// session that is killed loses nothing it was given.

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

  // Creates or empties the file; false, with the reason, when it cannot be written.
  bool Open(const std::string& path, std::string& error);
  void Write(std::string_view lines) override;
  // Closes the file; false, with the reason, when any line did not reach it to its end.
  bool Close(std::string& error);

 private:
  int fd_ = -1;
  std::string path_;
  std::string error_;  // the first failure; nothing more is written after it
};

}  // namespace kit::session
