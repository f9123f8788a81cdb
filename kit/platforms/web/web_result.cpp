#include "kit/platforms/web/web_result.h"

#include <emscripten.h>

#include <optional>
#include <string>

#include "kit/session/session_score.h"

// The page side is the object KitScorm of web/scorm_api.js; a page without it is told nothing. A
// score of -1 is none.
// clang-format off
EM_JS(void, kit_web_result, (const char* outcome, int score), {
  if (typeof KitScorm !== 'undefined') KitScorm.result(UTF8ToString(outcome), score);
});
// clang-format on

namespace kit {

namespace {

std::optional<session::Task>& Judged() {
  static std::optional<session::Task> task;
  return task;
}

session::GradeBook& Book() {
  static session::GradeBook book;
  return book;
}

}  // namespace

// The verdicts so far were of no task; the grade starts again with it.
void SetPageTask(const session::Task& task) {
  Judged() = task;
  Book() = session::GradeBook(&*Judged());
}

void ReportPageVerdict(const Verdict& verdict) {
  Book().Add(verdict);
  const session::Grade& grade = Book().Now();
  kit_web_result(std::string(session::OutcomeName(grade.outcome)).c_str(), grade.score.value_or(-1));
}

}  // namespace kit
