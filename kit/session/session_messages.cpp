#include "kit/session/session_messages.h"

#include "kit/session/saved_session.h"

namespace kit::session {

std::string OpeningMessage() { return "Открываю работу…"; }

std::string OpeningProgressMessage(int percent) { return "Открываю работу: " + std::to_string(percent) + "%"; }

std::string OpenedInPartMessage() { return "Работа открыта не вся: она слишком длинная."; }

std::optional<std::string> SessionMessage(std::string_view key) {
  if (key == "unreadable") return Refusal{Refusal::kUnreadable, {}}.ScreenMessage();
  if (key == "damaged") return Refusal{Refusal::kDamaged, {}}.ScreenMessage();
  if (key == "too-long") return Refusal{Refusal::kTooLong, {}}.ScreenMessage();
  return std::nullopt;
}

}  // namespace kit::session
