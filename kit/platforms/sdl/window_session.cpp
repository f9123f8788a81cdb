#include "kit/platforms/sdl/window_session.h"

#include <ctime>
#include <functional>
#include <iostream>
#include <limits>
#include <utility>

#include "kit/runtime/run_program.h"
#include "kit/session/documents_folder.h"
#include "kit/session/printable.h"
#include "kit/session/pupil.h"
#include "kit/session/recorder.h"
#include "kit/session/resuming_backend.h"
#include "kit/session/session_files.h"
#include "kit/session/session_messages.h"
#include "kit/session/task_checker.h"
#include "kit/session/task_picture.h"
#include "kit/session/task_set.h"

namespace kit {

namespace {

// Thrown from within the running program to start it afresh on another session.
struct OpenSession {
  session::SavedSession saved;
  std::string message;  // for the title once it runs
};

// The lines of a recording kept in memory, and written to a file too when there is one. A failure
// of the file is told at once, so that the pupil can save the work another way.
class SessionSink final : public session::RecordSink {
 public:
  SessionSink(session::FileSink* file, std::function<void()> onFileFailed)
      : file_(file), onFileFailed_(std::move(onFileFailed)) {}
  void Write(std::string_view lines) override {
    text_.Write(lines);
    if (file_ == nullptr) return;
    const bool failed = file_->Failed();
    file_->Write(lines);
    if (replaceFile_) {
      replaceFile_ = false;
      file_->Replace();
    }
    if (!failed && file_->Failed()) onFileFailed_();
  }
  // The recording of a resumed session holds the session's lines now: the first lines after them
  // make it longer than the file it came from, which it replaces then.
  void ReplaceFileAfterNextLines() { replaceFile_ = true; }
  const std::string& Text() const { return text_.Text(); }

 private:
  session::TextSink text_;
  session::FileSink* file_;
  std::function<void()> onFileFailed_;
  bool replaceFile_ = false;
};

std::string Shown(const std::string& path) { return session::Printable(session::ShortPath(path), 200); }

std::string Opened(const std::string& path) {
  const size_t slash = path.rfind('/');
  return "Открыта работа " + session::Printable(slash == std::string::npos ? path : path.substr(slash + 1), 80);
}

class Sessions final : public WindowSession {
 public:
  Sessions(SdlBackend& backend, const WindowProgram& program, const std::string& recordPath,
           const std::optional<WindowTask>& given)
      : backend_(backend), program_(program), recordPath_(recordPath), given_(given) {}

  // One run of the program; throws OpenSession to be started again.
  int Run(std::optional<session::SavedSession> saved, std::string message, session::FileSink* file) {
    // The slow motion or pause of the session before is no part of this one.
    backend_.RestartClock();
    TakeTask(saved, message);
    SessionSink sink(file, [this] {
      backend_.ShowMessage("Не удалось записать работу в " + Shown(recordPath_) + ". Сохрани её: Ctrl+S");
    });
    std::optional<session::ResumingBackend> resuming;
    std::optional<session::RecordingBackend> recorder;
    if (saved) {
      resuming.emplace(backend_, std::move(*saved));
      resuming->SetOnBusy([this, shown = -1](std::optional<int> percent) mutable {
        backend_.KeepAnswering();
        if (percent && *percent != shown) {
          shown = *percent;
          backend_.ShowMessage(session::OpeningProgressMessage(shown));
        }
      });
      resuming->SetOnLive([this, &sink, message](bool whole) {
        savedSize_ = sink.Text().size();
        sink.ReplaceFileAfterNextLines();
        backend_.ShowMessage(whole ? message : session::OpenedInPartMessage());
      });
      recorder.emplace(*resuming, program_.name, sink, pupil_, TaskNumber(), TeachersTarget());
    } else {
      recorder.emplace(backend_, program_.name, sink, pupil_, TaskNumber(), TeachersTarget());
    }
    // A session being fed holds nothing new to save.
    savedSize_ = saved ? std::numeric_limits<size_t>::max() : sink.Text().size();
    if (program_.showsVariant) backend_.ShowVariant(recorder->Seed());
    sink_ = &sink;
    recorder_ = &*recorder;
    struct Detach {
      Sessions& s;
      ~Detach() {
        s.sink_ = nullptr;
        s.recorder_ = nullptr;
      }
    } detach{*this};
    // Every run is checked against the task, and the notice says how it went.
    std::optional<session::TaskChecker> checker;
    if (task_) {
      checker.emplace(*recorder, task_->task, [this](const std::string& notice) { backend_.ShowMessage(notice); });
    }
    return RunProgram(checker ? static_cast<Backend&>(*checker) : *recorder, program_.body);
  }

  void Save() override { SaveNow(); }

  void Reopen() override {
    const std::string folder = session::DocumentsFolder();
    const std::optional<std::string> newest = session::NewestSessionFile(folder, program_.name);
    if (!newest) {
      backend_.ShowMessage("В " + Shown(folder) + " нет сохранённой работы (сохранить: Ctrl+S)");
      return;
    }
    Open(*newest);
  }

  void Open(const std::string& path) override {
    session::SavedSession saved;
    session::Refusal refusal;
    if (!session::LoadSavedSession(path, program_.name, saved, refusal)) {
      std::cerr << program_.name << ": " << session::Printable(path) << ": " << refusal.Message() << "\n";
      backend_.ShowMessage(refusal.ScreenMessage());
      return;
    }
    std::string message = Opened(path);
    if (Unsaved()) {
      const std::optional<std::string> kept = SaveNow();
      if (!kept) {
        // The running work could not be kept: it goes on, and the other one waits.
        backend_.ShowMessage("Не удалось сохранить работу в " + Shown(session::DocumentsFolder()) +
                             ", поэтому другая не открыта");
        return;
      }
      message += "; прежняя сохранена: " + Shown(*kept);
    }
    backend_.ShowMessage(session::OpeningMessage());
    throw OpenSession{std::move(saved), message};
  }

 private:
  // The task of the session about to run, its target shown; the opened one's, said in message.
  void TakeTask(const std::optional<session::SavedSession>& saved, std::string& message) {
    const std::optional<session::Task> own = saved ? session::SessionTask(saved->info, saved->target) : std::nullopt;
    // A number of a set this window does not have is kept for one that has it.
    unknownNumber_ = saved && !own ? saved->info.task : 0;
    std::optional<WindowTask> next = given_;
    if (own && !(given_ && session::SameTask(*own, given_->task))) {
      message += (given_ ? "; в ней своё задание. " : ". ") + session::TaskTitle(*own);
      // A task that goes on keeps its screen: it is made by running the program headless.
      const bool goesOn = task_ && session::SameTask(*own, task_->task);
      next = goesOn ? task_ : WindowTask{*own, session::TaskScreen(*own, program_.body)};
    }
    const bool same = next ? task_ && session::SameTask(next->task, task_->task) : !task_;
    task_ = std::move(next);
    if (same) return;
    if (task_ && task_->screen) {
      backend_.SetTaskTarget(*task_->screen, session::TaskField(program_.name), session::TaskTitle(task_->task));
    } else {
      backend_.ClearTaskTarget();
    }
  }
  int TaskNumber() const { return task_ ? task_->task.number : unknownNumber_; }
  // A teacher's own task goes into the session whole: its cards are judged without the file.
  std::optional<Verdict> TeachersTarget() const {
    return task_ && task_->task.number == 0 ? std::optional<Verdict>(task_->task.target) : std::nullopt;
  }
  bool Unsaved() const { return sink_ != nullptr && sink_->Text().size() > savedSize_; }

  // The session so far as a new file in the documents folder; says so in the title.
  std::optional<std::string> SaveNow() {
    if (sink_ == nullptr || recorder_ == nullptr) return std::nullopt;
    const std::string folder = session::DocumentsFolder();
    std::string path, error;
    if (!session::SaveSessionFile(folder, program_.name, pupil_, sink_->Text() + recorder_->Tail(), std::time(nullptr),
                                  path, error)) {
      std::cerr << program_.name << ": " << error << "\n";
      backend_.ShowMessage("Не удалось сохранить работу в " + Shown(folder));
      return std::nullopt;
    }
    savedSize_ = sink_->Text().size();
    backend_.ShowMessage("Работа сохранена: " + Shown(path));
    return path;
  }

  SdlBackend& backend_;
  const WindowProgram& program_;
  const std::string& recordPath_;
  // Whoever is logged in made the sessions this window saves, resumed ones too.
  const std::optional<session::Pupil> pupil_ = session::AccountPupil();
  const std::optional<WindowTask>& given_;
  std::optional<WindowTask> task_;  // the running session's
  int unknownNumber_ = 0;
  SessionSink* sink_ = nullptr;
  session::RecordingBackend* recorder_ = nullptr;
  size_t savedSize_ = 0;  // the recording's size when it was last saved, or began to be new input
};

}  // namespace

int RunWindowSessions(SdlBackend& backend, const WindowProgram& program, std::optional<session::SavedSession> first,
                      const std::string& firstPath, session::FileSink* file, const std::string& recordPath,
                      const std::optional<WindowTask>& given) {
  Sessions sessions(backend, program, recordPath, given);
  backend.SetSession(&sessions);
  struct Detach {
    SdlBackend& b;
    ~Detach() { b.SetSession(nullptr); }
  } detach{backend};
  std::optional<session::SavedSession> next = std::move(first);
  std::string message = next ? Opened(firstPath) : "";
  for (;;) {
    try {
      return sessions.Run(std::move(next), message, file);
    } catch (OpenSession& open) {
      next = std::move(open.saved);
      message = std::move(open.message);
    }
    // The recording file holds the session now running, from its start, once it is fed.
    if (file != nullptr) {
      std::string error;
      if (!file->Close(error) || !file->Open(recordPath, true, error)) {
        std::cerr << program.name << ": " << error << "\n";
        file = nullptr;
      }
    }
  }
}

}  // namespace kit
