#include "kit/platforms/sdl/window_session.h"

#include <ctime>
#include <iostream>
#include <limits>
#include <utility>

#include "kit/backends/platform.h"
#include "kit/session/documents_folder.h"
#include "kit/session/printable.h"
#include "kit/session/recorder.h"
#include "kit/session/resuming_backend.h"
#include "kit/session/session_files.h"

namespace kit {

namespace {

// Thrown from within the running program to start it afresh on another session.
struct OpenSession {
  session::SavedSession saved;
  std::string message;  // for the title once it runs
};

// The lines of a recording kept in memory, and written to a file too when there is one.
class SessionSink final : public session::RecordSink {
 public:
  explicit SessionSink(session::RecordSink* file) : file_(file) {}
  void Write(std::string_view lines) override {
    text_.Write(lines);
    if (file_ != nullptr) file_->Write(lines);
  }
  const std::string& Text() const { return text_.Text(); }

 private:
  session::TextSink text_;
  session::RecordSink* file_;
};

std::string Shown(const std::string& path) { return session::Printable(session::ShortPath(path), 200); }

std::string Opened(const std::string& path) {
  const size_t slash = path.rfind('/');
  return "Открыта работа " + session::Printable(slash == std::string::npos ? path : path.substr(slash + 1), 80);
}

class Sessions final : public WindowSession {
 public:
  Sessions(SdlBackend& backend, const WindowProgram& program) : backend_(backend), program_(program) {}

  // One run of the program; throws OpenSession to be started again.
  int Run(std::optional<session::SavedSession> saved, const std::string& message, session::RecordSink* file) {
    SessionSink sink(file);
    std::optional<session::ResumingBackend> resuming;
    std::optional<session::RecordingBackend> recorder;
    if (saved) {
      resuming.emplace(backend_, std::move(*saved));
      resuming->SetOnBusy([this] { backend_.KeepAnswering(); });
      resuming->SetOnLive([this, &sink, message](bool whole) {
        savedSize_ = sink.Text().size();
        backend_.ShowMessage(whole ? message : "Работа открыта не вся: она слишком длинная.");
      });
      recorder.emplace(*resuming, program_.name, sink);
    } else {
      recorder.emplace(backend_, program_.name, sink);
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
    return RunProgram(*recorder, program_.body);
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
      if (const std::optional<std::string> kept = SaveNow()) message += "; прежняя сохранена: " + Shown(*kept);
    }
    backend_.ShowMessage("Открываю работу…");
    throw OpenSession{std::move(saved), message};
  }

 private:
  bool Unsaved() const { return sink_ != nullptr && sink_->Text().size() > savedSize_; }

  // The session so far as a new file in the documents folder; says so in the title.
  std::optional<std::string> SaveNow() {
    if (sink_ == nullptr || recorder_ == nullptr) return std::nullopt;
    const std::string folder = session::DocumentsFolder();
    std::string path, error;
    if (!session::SaveSessionFile(folder, program_.name, sink_->Text() + recorder_->Tail(), std::time(nullptr), path,
                                  error)) {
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
  SessionSink* sink_ = nullptr;
  session::RecordingBackend* recorder_ = nullptr;
  size_t savedSize_ = 0;  // the recording's size when it was last saved, or began to be new input
};

}  // namespace

int RunWindowSessions(SdlBackend& backend, const WindowProgram& program, std::optional<session::SavedSession> first,
                      const std::string& firstPath, session::FileSink* file, const std::string& recordPath) {
  Sessions sessions(backend, program);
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
    // The recording file holds the session now running, from its start.
    if (file != nullptr) {
      std::string error;
      if (!file->Close(error) || !file->Open(recordPath, error)) {
        std::cerr << program.name << ": " << error << "\n";
        file = nullptr;
      }
    }
  }
}

}  // namespace kit
