#include "kit/platforms/web/web_session.h"

#include <emscripten.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <utility>

#include "kit/platforms/web/web_recording.h"
#include "kit/platforms/web/web_task.h"
#include "kit/session/pupil.h"
#include "kit/session/resuming_backend.h"
#include "kit/session/session_files.h"
#include "kit/session/session_messages.h"
#include "kit/session/session_text.h"

// The page side is the object KitSession of web/session.js; a page without it resumes nothing.
// The session to resume comes back as the wait's value: its UTF-8 in memory the caller frees, and
// its size (a NUL in it is a byte of the text like any other); none, null.
// clang-format off
EM_ASYNC_JS(char*, kit_web_session_wait, (int* size), {
  if (typeof KitSession === 'undefined') return 0;
  const text = await KitSession.pending();
  if (text === null) return 0;
  const bytes = lengthBytesUTF8(text);
  const out = _malloc(bytes + 1);
  stringToUTF8(text, out, bytes + 1);
  HEAP32[size >> 2] = bytes;
  return out;
});
EM_JS(void, kit_web_session_opening, (const char* message), { KitSession.opening(UTF8ToString(message)); });
EM_JS(void, kit_web_session_refused, (const char* message), { KitSession.refused(UTF8ToString(message)); });
EM_JS(void, kit_web_session_live, (const char* message), { KitSession.live(UTF8ToString(message)); });
EM_JS(void, kit_web_session_progress, (const char* message), { KitSession.progress(UTF8ToString(message)); });
// clang-format on

namespace kit {

int RunSessionForPage(Backend& backend, const std::function<void()>& body) {
  int size = 0;
  const std::unique_ptr<char, decltype(&std::free)> given(kit_web_session_wait(&size), &std::free);
  if (!given) return RunRecordedForPage(backend, body, PageTask());
  kit_web_session_opening(session::OpeningMessage().c_str());
  session::SessionText opened =
      session::ReadSessionText(std::string_view(given.get(), static_cast<size_t>(size)), PageProgram());
  if (!opened.session) {
    kit_web_session_refused(opened.refusal.c_str());
    return RunRecordedForPage(backend, body, PageTask());
  }
  const PageTaskChoice task = PageTask(opened.session->info.task, opened.session->target);
  session::ResumingBackend resuming(backend, std::move(*opened.session));
  resuming.SetOnLive([](bool whole) { kit_web_session_live(whole ? "" : session::OpenedInPartMessage().c_str()); });
  // The page stays alive while a long session is fed: it keeps its input and shows how far it is.
  resuming.SetOnBusy([](std::optional<int> percent) {
    if (percent) kit_web_session_progress(session::OpeningProgressMessage(*percent).c_str());
    emscripten_sleep(0);
  });
  return RunRecordedForPage(resuming, body, task);
}

}  // namespace kit

extern "C" {

// The page asks whether a text of size bytes is a session of its program before it loads itself
// again to open it: the answer is empty, or why not in a few words for the learner.
EMSCRIPTEN_KEEPALIVE const char* kit_web_session_check(const char* text, int size) {
  static std::string refusal;
  refusal =
      kit::session::ReadSessionText(std::string_view(text, static_cast<size_t>(size)), kit::PageProgram()).refusal;
  return refusal.c_str();
}

// A message the page tells by its key (kit/session/session_messages.h); empty for an unknown key.
EMSCRIPTEN_KEEPALIVE const char* kit_web_message(const char* key) {
  static std::string message;
  message = kit::session::SessionMessage(key).value_or("");
  return message.c_str();
}

// The page saves a session (text, size bytes) as a file made by the pupil whose name and class the
// pupil typed ("Иванов Петя, 7Б", or nothing): the answer is the file's name, a line break, and the
// text with the pupil's line.
EMSCRIPTEN_KEEPALIVE const char* kit_web_session_save(const char* text, int size, const char* typedName) {
  static std::string answer;
  const std::optional<kit::session::Pupil> pupil = kit::session::PupilFromText(typedName);
  answer = kit::session::SessionFileName(kit::PageProgram(), pupil, std::time(nullptr)) + "\n" +
           kit::session::WithPupilLine(std::string_view(text, static_cast<size_t>(size)), pupil);
  return answer.c_str();
}
}
