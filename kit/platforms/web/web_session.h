#pragma once
// The page's saved sessions: a session the page hands over (a link, an opened file, the one it kept
// from the last visit) is resumed, and the page can have any text checked as a session of its
// program before it offers to open it (web/session.js).
//
// Limitations: a session is resumed only at the program's start (the page loads itself again to
// open another); while it is fed, the page gets its turn twenty times a second.

#include <functional>

#include "kit/backends/backend.h"

namespace kit {

// Runs body on backend, recorded for the page, resuming first the session the page gives, if any.
int RunSessionForPage(Backend& backend, const std::function<void()>& body);

}  // namespace kit
