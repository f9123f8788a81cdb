#include "kit/platforms/web/web_recording.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <string>

#include "kit/platforms/web/web_task.h"
#include "kit/session/recorder.h"

// The page side is the object KitRecord of web/record.js; a page without it records nothing. The
// variant the session's tasks are drawn from goes to KitVariant (web/variant.js).
// clang-format off
EM_JS(void, kit_web_record_add, (const char* lines), {
  if (typeof KitRecord !== 'undefined') KitRecord.add(UTF8ToString(lines));
});
EM_JS(void, kit_web_variant, (double variant), {
  if (typeof KitVariant !== 'undefined') KitVariant.show(variant);
});
EM_JS(void, kit_web_program_name, (char* out, int size), {
  stringToUTF8(document.body.dataset.program || 'program', out, size);
});
// clang-format on

namespace kit {

namespace {

class PageSink final : public session::RecordSink {
 public:
  void Write(std::string_view lines) override {
    const std::string copy(lines);
    kit_web_record_add(copy.c_str());
  }
};

session::RecordingBackend* g_recorder = nullptr;

}  // namespace

std::string PageProgram() {
  std::array<char, 64> name{};
  kit_web_program_name(name.data(), static_cast<int>(name.size()));
  return name.data();
}

namespace {

template <class Under>
int RunRecorded(Under& backend, const std::function<void()>& body, const PageTaskChoice& task) {
  PageSink sink;
  session::RecordingBackend recorder(backend, PageProgram(), sink, std::nullopt, std::max(task.number, 0), task.target);
  kit_web_variant(recorder.Seed());  // a resumed session's own
  g_recorder = &recorder;
  struct Detach {
    ~Detach() { g_recorder = nullptr; }
  } detach;
  return RunTaskedForPage(recorder, task.number, body);
}

}  // namespace

int RunRecordedForPage(Backend& backend, const std::function<void()>& body, const PageTaskChoice& task) {
  return RunRecorded(backend, body, task);
}

int RunRecordedForPage(session::ResumingBackend& backend, const std::function<void()>& body,
                       const PageTaskChoice& task) {
  return RunRecorded(backend, body, task);
}

}  // namespace kit

// The page asks for the time since the last input when it saves the session: it is the saved
// copy's last line, so that its replay ends at the moment of saving.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kit_web_record_tail() {
  static std::string tail;
  tail = kit::g_recorder != nullptr ? kit::g_recorder->Tail() : std::string();
  return tail.c_str();
}
