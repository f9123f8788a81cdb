#include "kit/session/script_writer.h"

#include <algorithm>
#include <charconv>

#include "kit/session/key_names.h"
#include "kit/session/script.h"

namespace kit::session {

namespace {
constexpr std::string_view kHeaderStart = "# replay ";
constexpr std::string_view kSeedOption = " --seed ";
constexpr std::string_view kTasksOption = " --tasks ";
constexpr std::string_view kTaskOption = " --task ";
// More than any set holds, and few digits to read.
constexpr int kMaxTaskNumber = 9999;

// A whole number that is all of text.
template <class Number>
bool ReadAll(std::string_view text, Number& value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

// Takes " --NAME N" from the end of line into value, if that is how it ends; false for a bad N.
template <class Number>
bool TakeLast(std::string_view& line, std::string_view option, Number& value, bool& found) {
  const size_t at = line.rfind(option);
  found = at != std::string_view::npos;
  if (!found) return true;
  if (!ReadAll(line.substr(at + option.size()), value)) return false;
  line = line.substr(0, at);
  return true;
}
}  // namespace

std::string SessionHeader(std::string_view program, uint32_t seed, TaskDrawing tasks, int task) {
  std::string line = std::string(kHeaderStart) + std::string(program) + std::string(kSeedOption) + std::to_string(seed);
  if (tasks != TaskDrawing::kOneStream) line += std::string(kTasksOption) + std::to_string(static_cast<int>(tasks));
  if (task > 0) line += std::string(kTaskOption) + std::to_string(task);
  return line + "\n";
}

std::optional<SessionInfo> ReadSessionHeader(std::string_view script) {
  if (script.substr(0, 3) == "\xEF\xBB\xBF") script.remove_prefix(3);
  std::string_view line = script.substr(0, script.find('\n'));
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.substr(0, kHeaderStart.size()) != kHeaderStart) return std::nullopt;
  line.remove_prefix(kHeaderStart.size());
  const size_t seedAt = line.find(kSeedOption);
  if (seedAt == std::string_view::npos || seedAt == 0) return std::nullopt;
  SessionInfo info;
  info.program = std::string(line.substr(0, seedAt));
  // A program's name is a short word; anything else is no first line of a session, and is not
  // quoted back to the learner.
  const bool word = info.program.size() <= 32 && std::all_of(info.program.begin(), info.program.end(), [](char c) {
                      return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
                    });
  if (!word) return std::nullopt;
  std::string_view digits = line.substr(seedAt + kSeedOption.size());
  // In the order SessionHeader writes them, from the end: --task, then --tasks.
  bool found = false;
  if (!TakeLast(digits, kTaskOption, info.task, found)) return std::nullopt;
  if (found && (info.task < 1 || info.task > kMaxTaskNumber)) return std::nullopt;
  int tasks = static_cast<int>(TaskDrawing::kOneStream);
  if (!TakeLast(digits, kTasksOption, tasks, found)) return std::nullopt;
  if (tasks != static_cast<int>(TaskDrawing::kOneStream) && tasks != static_cast<int>(TaskDrawing::kByNumber)) {
    return std::nullopt;
  }
  info.tasks = static_cast<TaskDrawing>(tasks);
  if (!ReadAll(digits, info.seed)) return std::nullopt;
  return info;
}

std::string WaitLines(uint64_t ms) {
  std::string out;
  // The body runs at least once, so 0 still gives "wait 0"; 90000000 gives "wait 86400000" and
  // "wait 3600000".
  do {
    const uint64_t part = ms < kMaxWaitMs ? ms : kMaxWaitMs;
    out += "wait " + std::to_string(part) + "\n";
    ms -= part;
  } while (ms > 0);
  return out;
}

std::string KeyLine(const std::vector<uint8_t>& codes) { return "key " + KeyNames(codes) + "\n"; }

std::string MouseLine(int x, int y) { return "mouse " + std::to_string(x) + " " + std::to_string(y) + "\n"; }

}  // namespace kit::session
