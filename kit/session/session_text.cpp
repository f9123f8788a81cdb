/*
 * Turns the yes-or-no answer of ReadSavedSession into one value that carries either the session or
 * the refusal's screen message.
 */
#include "kit/session/session_text.h"

#include <utility>

namespace kit::session {

SessionText ReadSessionText(std::string_view text, std::string_view program) {
  SessionText out;
  SavedSession saved;
  Refusal refusal;
  if (ReadSavedSession(text, program, saved, refusal)) {
    out.session = std::move(saved);
  } else {
    out.refusal = refusal.ScreenMessage();
  }
  return out;
}

}  // namespace kit::session
