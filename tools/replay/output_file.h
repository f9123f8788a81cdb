#pragma once
// A file written whole or not at all: the bytes go to a temporary file beside it, which takes the
// file's name only once every byte is written and the file is closed. A device or a pipe
// (/dev/stdout) is written in place, and a symbolic link is followed to the file it names.

#include <cstdio>
#include <string>
#include <string_view>

namespace replay {

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();  // a file never committed leaves nothing behind
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // False, with the reason, when path cannot be written.
  bool Open(const std::string& path, std::string& error);
  FILE* Stream() const { return stream_; }
  // Writes all of bytes; false, with the reason, when they cannot all be written (nothing is then
  // left behind).
  bool Write(std::string_view bytes, std::string& error);
  // Writes out what is left, closes and puts the file in place; false, with the reason, when any of
  // it failed (the file is then left as it was).
  bool Commit(std::string& error);

 private:
  void Discard();

  FILE* stream_ = nullptr;
  std::string path_;       // as given, for messages
  std::string target_;     // the file that gets the bytes
  std::string temporary_;  // empty when writing in place
  unsigned mode_ = 0;
};

// Whether path can be written now: the check of --out before a run.
bool CheckWritable(const std::string& path, std::string& error);

}  // namespace replay
