#include "kit/session/saved_session.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "kit/session/file_io.h"
#include "kit/session/printable.h"
#include "kit/session/script_file.h"
#include "kit/session/task_line.h"
#include "kit/session/translation.h"

namespace kit::session {

std::string Refusal::Message() const {
  switch (kind) {
    case kUnreadable: return detail;
    case kNotASession: return _("this is not a saved session (its first line is not \"# replay PROGRAM --seed N\")");
    case kOtherProgram: return Fill(_("this is a session of %s, another program"), {detail});
    case kCutShort: return _("the session is cut short: its last line is incomplete");
    case kDamaged: return Fill(_("the session is damaged: %s"), {detail});
    case kTooLong: return Fill(_("the session is too long to open: %s"), {detail});
    case kLink: return detail;
  }
  return detail;
}

std::string Refusal::ScreenMessage() const {
  switch (kind) {
    case kUnreadable: return "Не удалось прочитать файл.";
    case kNotASession: return "Это не сохранённая работа.";
    case kOtherProgram: return "Это работа из другой программы: " + detail + ".";
    case kCutShort: return "Работа сохранена не до конца, её нельзя открыть.";
    case kDamaged: return "Работа испорчена, её нельзя открыть.";
    case kTooLong: return "Работа слишком длинная, её нельзя открыть.";
    case kLink: return "Это ссылка, а не файл.";
  }
  return {};
}

bool CheckSessionBounds(const std::vector<Command>& commands, Refusal& refusal) {
  size_t inputs = 0;
  uint64_t waited = 0;
  for (const Command& c : commands) {
    inputs += c.kind == Command::kKeys ? c.keys.size() : c.kind == Command::kDown ? 1 : 0;
    if (c.kind == Command::kWait) waited += c.ms;
    std::string past;
    if (inputs > kMaxSessionInputs) {
      past = Fill(_("%d keys and clicks"), {std::to_string(kMaxSessionInputs)});
    } else if (waited > kMaxSessionMs) {
      past = Fill(_("%d hours of the program's time in waits"), {std::to_string(kMaxSessionMs / 3600000)});
    }
    if (!past.empty()) {
      refusal = Refusal{Refusal::kTooLong, Fill(_("line %d goes past %s"), {std::to_string(c.line), past})};
      return false;
    }
  }
  return true;
}

bool ReadSavedSession(std::string_view text, std::string_view program, SavedSession& session, Refusal& refusal) {
  auto refuse = [&refusal](Refusal::Kind kind, std::string detail = {}) {
    refusal = Refusal{kind, std::move(detail)};
    return false;
  };
  if (text.size() > kMaxScriptBytes) {
    return refuse(Refusal::kTooLong, Fill(_("more than %d MiB"), {std::to_string(kMaxScriptBytes >> 20)}));
  }
  const std::optional<SessionInfo> info = ReadSessionHeader(text);
  if (!info) return refuse(Refusal::kNotASession);
  if (!program.empty() && info->program != program) return refuse(Refusal::kOtherProgram, Printable(info->program, 24));
  // A recording writes whole lines; a file that ends inside one was cut off.
  if (text.back() != '\n') return refuse(Refusal::kCutShort);
  if (static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) > kMaxSessionLines) {
    return refuse(Refusal::kTooLong, Fill(_("more than %d lines"), {std::to_string(kMaxSessionLines)}));
  }
  std::vector<Command> commands;
  try {
    commands = ParseScript(text);
  } catch (const ScriptError& e) {
    return refuse(Refusal::kDamaged, e.what());
  }
  if (!CheckSessionBounds(commands, refusal)) return false;
  session.info = *info;
  session.pupil = ReadPupilLine(text);
  session.target = ReadTargetLine(text);
  session.commands = std::move(commands);
  return true;
}

HeadlessOptions PlayOptions(const SessionInfo& info) {
  HeadlessOptions options;
  options.seed = info.seed;
  options.tasks = info.tasks;
  return options;
}

uint64_t WaitedMs(const std::vector<Command>& commands) {
  uint64_t waited = 0;
  for (const Command& c : commands) {
    if (c.kind == Command::kWait) waited += c.ms;
  }
  return waited;
}

namespace {

bool Load(const std::string& path, std::string_view program, Links links, SavedSession& session, Refusal& refusal,
          std::string* kept) {
  std::string text;
  int reason = 0;
  // A session is a file ("-" too): the message names it before this reason.
  std::string unreadable;
  switch (ReadRegularFile(path, kMaxScriptBytes, text, reason, links)) {
    case FileProblem::kNone: {
      const bool ok = ReadSavedSession(text, program, session, refusal);
      if (kept != nullptr) *kept = std::move(text);
      return ok;
    }
    case FileProblem::kCannotOpen:
    case FileProblem::kReadFailed: unreadable = Fill(_("the file cannot be read: %s"), {std::strerror(reason)}); break;
    case FileProblem::kFolder: unreadable = _("this is a folder, not a session file"); break;
    case FileProblem::kLink:
      refusal = Refusal{Refusal::kLink, _("this is a symbolic link, not a session file")};
      return false;
    case FileProblem::kNotRegular: unreadable = _("this is no session file but a named pipe or a device"); break;
    case FileProblem::kTooLarge:
      unreadable = Fill(_("the file is larger than %d MiB, more than a session may be"),
                        {std::to_string(kMaxScriptBytes >> 20)});
      break;
  }
  refusal = Refusal{Refusal::kUnreadable, unreadable};
  return false;
}

}  // namespace

bool LoadSavedSession(const std::string& path, std::string_view program, SavedSession& session, Refusal& refusal,
                      std::string* text) {
  return Load(path, program, Links::kFollow, session, refusal, text);
}

bool LoadPupilSession(const std::string& path, SavedSession& session, Refusal& refusal, std::string* text) {
  return Load(path, {}, Links::kRefuse, session, refusal, text);
}

}  // namespace kit::session
