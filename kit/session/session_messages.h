#pragma once
// What the learner is told while a session is opened, the same in the window's title and on the
// page: that it is being opened, how far it is, and that only a part of it could be. Why a session
// is refused is Refusal::ScreenMessage's.

#include <optional>
#include <string>
#include <string_view>

namespace kit::session {

std::string OpeningMessage();
// How far a long session has been fed, in percent.
std::string OpeningProgressMessage(int percent);
// The session ran past what an opened session may take: the program goes on from where it stopped.
std::string OpenedInPartMessage();

// The refusals the page tells before the module sees the text (a file it cannot read, not UTF-8 or
// too large), by their keys "unreadable", "damaged" and "too-long"; nothing for another key.
std::optional<std::string> SessionMessage(std::string_view key);

}  // namespace kit::session
