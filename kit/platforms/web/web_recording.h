#pragma once
// The page's recording of the running session: the recorder's lines go to the page as they are
// noted (web/record.js keeps them and saves them on request).
//
// Limitations: one recorded program per page; the lines live in the page's memory only.

#include <functional>
#include <string>

#include "kit/backends/backend.h"
#include "kit/platforms/web/web_task.h"
#include "kit/session/resuming_backend.h"

namespace kit {

// Runs body on backend with a recorder in between whose lines go to the page; the first lines name
// the task set (as PageTask gives it): its number in the set, or a teacher's picture.
int RunRecordedForPage(Backend& backend, const std::function<void()>& body, const PageTaskChoice& task);
// The same for a resumed session: the recording goes on from its lines.
int RunRecordedForPage(session::ResumingBackend& backend, const std::function<void()>& body,
                       const PageTaskChoice& task);

// The name of the page's program, as a session's first line names it.
std::string PageProgram();

}  // namespace kit
