#include "kit/platforms/web/web_result.h"

#include <emscripten.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "kit/platforms/web/web_recording.h"
#include "kit/session/session_result.h"
#include "kit/session/session_score.h"
#include "kit/session/task_set.h"

// The page side is the object KitScorm of web/scorm_api.js; a page without it is told nothing. A
// score of -1 is none.
// clang-format off
EM_JS(void, kit_web_result, (const char* outcome, int score, const char* details), {
  if (typeof KitScorm !== 'undefined') KitScorm.result(UTF8ToString(outcome), score, UTF8ToString(details));
});
EM_JS(void, kit_web_task_asked, (char* out, int size), {
  stringToUTF8(new URLSearchParams(location.search).get("task") || "", out, size);
});
// clang-format on

namespace kit {

namespace {

// The task of the set the page's address gives (?task=), judged by the set's own rule.
std::optional<session::Task> PageTask() {
  std::array<char, 64> asked{};
  kit_web_task_asked(asked.data(), static_cast<int>(asked.size()));
  if (asked[0] == '\0') return std::nullopt;
  return session::FindTask(PageProgram(), asked.data());
}

}  // namespace

void ReportPageVerdict(const Verdict& verdict) {
  static std::vector<Verdict> verdicts;
  static const std::optional<session::Task> task = PageTask();
  verdicts.push_back(verdict);
  const session::Task* judged = task ? &*task : nullptr;
  const session::SessionResult result = session::ResultOf(verdicts, judged);
  const std::optional<int> score = session::ScoreOf(verdicts, judged);
  kit_web_result(std::string(session::OutcomeName(result.outcome)).c_str(), score.value_or(-1), result.details.c_str());
}

}  // namespace kit
