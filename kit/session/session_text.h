#pragma once
// A text handed over to be resumed as a session (a page's link, a file opened or dropped on it, the
// session it kept from the last visit), exactly as its bytes stand: checked whole, it is the session
// to resume, or the learner's sentence why not. The page's glue only carries the text both ways.

#include <optional>
#include <string>
#include <string_view>

#include "kit/session/saved_session.h"

namespace kit::session {

struct SessionText {
  std::optional<SavedSession> session;
  std::string refusal;  // for the learner, in Russian; empty when the text is a session
};

SessionText ReadSessionText(std::string_view text, std::string_view program);

}  // namespace kit::session
