#pragma once
// A page's task judged away from its program (web/task_worker.js, on the gallery's module): the
// task the address or a task link asks for, the target's field scaled for the page, each run the
// page's program reports checked against it and graded, and whether a session can be handed out
// as a task.
// Kept out of the programs' module, which a pupil's first visit fetches: the task set, its checks
// and the unseen runs that draw a target are only for the pages that open a task.
//
// Limitations: one task at a time per module.

#include <cstdint>
#include <string>
#include <string_view>

#include "kit/backends/verdict.h"
#include "kit/session/gallery_card.h"

namespace kit {

// Opens the task of program that the page asks for: a task of the set by its number or name
// (set), else a teacher's session's text. The answer as JSON: {"number", "title", "target",
// "field": [w, h]} (number 0 for a teacher's, whose picture is the target line, without its
// newline, that the pupil's session keeps; else empty), or {"refusal"}: why not, for the learner.
std::string OpenTaskForHost(std::string_view program, bool set, std::string_view text,
                            const session::FindGalleryProgram& find);
// The same for the task a resumed session was made for, by what its first lines hold: the set's
// number (0: none) and a teacher's target line (empty: none).
std::string ResumeTaskForHost(std::string_view program, int number, std::string_view targetLine,
                              const session::FindGalleryProgram& find);

// The task's field as it shows in a picture scaled to w x h: its pixels (canvas bytes R, G, B, A),
// their place in rect (x, y, w, h); null with no task open.
const uint32_t* TaskFieldForHost(int w, int h, int* rect);

// What a run that left verdict's picture came to, as JSON: {"notice"} as the window gives it, and
// the grade of the task's runs so far, {"outcome", "score"} (session_score.h: the best run); empty
// with no task open or for a picture of another kind.
std::string CheckTaskForHost(const Verdict& verdict);

// Whether a session of program (text) can be handed out as a task: empty, or why not.
std::string MakeTaskForHost(std::string_view program, std::string_view text, const session::FindGalleryProgram& find);

}  // namespace kit
