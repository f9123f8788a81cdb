#include "kit/platforms/web/web_session.h"

#include <emscripten.h>

#include <ctime>
#include <string>
#include <utility>

#include "kit/platforms/web/web_recording.h"
#include "kit/session/pupil.h"
#include "kit/session/resuming_backend.h"
#include "kit/session/session_files.h"
#include "kit/session/session_text.h"

// The page side is the object KitSession of web/session.js; a page without it resumes nothing.
// clang-format off
EM_ASYNC_JS(int, kit_web_session_wait, (), {
  if (typeof KitSession === 'undefined') return 0;
  const text = await KitSession.pending();
  return text === null ? -1 : lengthBytesUTF8(text);
});
EM_JS(int, kit_web_session_checking, (), { return lengthBytesUTF8(KitSession.checking()); });
EM_JS(void, kit_web_session_copy, (int checking, char* out, int size), {
  stringToUTF8(checking ? KitSession.checking() : KitSession.take(), out, size);
});
EM_JS(void, kit_web_session_answer, (const char* message), { KitSession.answer(UTF8ToString(message)); });
EM_JS(void, kit_web_session_refused, (const char* message), { KitSession.refused(UTF8ToString(message)); });
EM_JS(void, kit_web_session_live, (int whole), { KitSession.live(whole !== 0); });
EM_JS(void, kit_web_session_progress, (int percent), { KitSession.progress(percent); });
EM_JS(void, kit_web_session_save_as, (const char* text, const char* name), {
  KitSession.saveAs(UTF8ToString(text), UTF8ToString(name));
});
// clang-format on

namespace kit {

namespace {

// The page's text, exactly: a NUL in it is a byte of the text like any other.
std::string PageText(bool checking, int bytes) {
  std::string text(static_cast<size_t>(bytes) + 1, '\0');
  kit_web_session_copy(checking ? 1 : 0, text.data(), static_cast<int>(text.size()));
  text.pop_back();
  return text;
}

}  // namespace

int RunSessionForPage(Backend& backend, const std::function<void()>& body) {
  const int bytes = kit_web_session_wait();
  if (bytes < 0) return RunRecordedForPage(backend, body);
  session::SessionText opened = session::ReadSessionText(PageText(false, bytes), PageProgram());
  if (!opened.session) {
    kit_web_session_refused(opened.refusal.c_str());
    return RunRecordedForPage(backend, body);
  }
  session::ResumingBackend resuming(backend, std::move(*opened.session));
  resuming.SetOnLive([](bool whole) { kit_web_session_live(whole ? 1 : 0); });
  // The page stays alive while a long session is fed: it keeps its input and shows how far it is.
  resuming.SetOnBusy([](std::optional<int> percent) {
    if (percent) kit_web_session_progress(*percent);
    emscripten_sleep(0);
  });
  return RunRecordedForPage(resuming, body);
}

}  // namespace kit

// The page saves a session (the text it hands over as for a check) as a file, made by the pupil
// whose name and class the pupil typed ("Иванов Петя, 7Б", or nothing): the answer is the text with
// the pupil's line and the file's name.
extern "C" EMSCRIPTEN_KEEPALIVE void kit_web_session_save(const char* typedName) {
  const std::optional<kit::session::Pupil> pupil = kit::session::PupilFromText(typedName);
  const std::string text = kit::session::WithPupilLine(kit::PageText(true, kit_web_session_checking()), pupil);
  const std::string name = kit::session::SessionFileName(kit::PageProgram(), pupil, std::time(nullptr));
  kit_web_session_save_as(text.c_str(), name.c_str());
}

// The page asks whether a text is a session of its program before it loads itself again to open
// it: the answer is empty, or why not in a few words for the learner.
extern "C" EMSCRIPTEN_KEEPALIVE void kit_web_session_check() {
  const std::string text = kit::PageText(true, kit_web_session_checking());
  kit_web_session_answer(kit::session::ReadSessionText(text, kit::PageProgram()).refusal.c_str());
}
