#include "kit/session/gallery_card.h"

#include <filesystem>
#include <utility>

#include "kit/session/played_session.h"
#include "kit/session/printable.h"
#include "kit/session/script_writer.h"

namespace kit::session {

namespace {

// Russian numbers take one of three forms of the word: 1 шаг, 2 шага, 5 шагов, 21 шаг.
std::string Counted(size_t n, const char* one, const char* few, const char* many) {
  const size_t tens = n % 100, units = n % 10;
  const char* word = many;
  if (tens < 11 || tens > 14) {
    if (units == 1) word = one;
    if (units >= 2 && units <= 4) word = few;
  }
  return std::to_string(n) + " " + word;
}

std::string TwoDigits(uint64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The card of a session read (ok) or refused.
GalleryCard Card(std::string name, bool ok, SavedSession session, const Refusal& refusal,
                 const FindGalleryProgram& find) {
  GalleryCard card;
  card.name = std::move(name);
  card.session = std::move(session);
  if (!ok) {
    card.refusal = refusal;
    return card;
  }
  std::optional<GalleryProgram> program = find(card.session.info.program);
  if (!program) {
    card.refusal = Refusal{Refusal::kOtherProgram, Printable(card.session.info.program, 24)};
    return card;
  }
  card.program = std::move(*program);
  card.info = card.session.info;
  card.pupil = card.session.pupil;
  card.recordedMs = WaitedMs(card.session.commands);
  card.inputs = CountInputs(card.session.commands);
  return card;
}

}  // namespace

GalleryCard ReadGalleryCard(std::string name, std::string_view text, const FindGalleryProgram& find) {
  SavedSession session;
  Refusal refusal;
  const bool ok = ReadSavedSession(text, {}, session, refusal);
  return Card(std::move(name), ok, std::move(session), refusal, find);
}

GalleryCard LoadGalleryCard(std::string name, const std::string& path, const FindGalleryProgram& find) {
  SavedSession session;
  Refusal refusal;
  const bool ok = LoadSavedSession(path, {}, session, refusal);
  GalleryCard card = Card(std::move(name), ok, std::move(session), refusal, find);
  const std::string folder = std::filesystem::path(path).parent_path().filename().string();
  if (folder != "." && folder != "..") card.folder = Printable(folder, 60);
  return card;
}

void PlayGalleryCard(GalleryCard& card) {
  if (card.refusal) return;
  PlayedSession played = PlayToEnd(card.program.entry, std::move(card.session));
  if (!played.whole) {
    card.refusal = Refusal{Refusal::kTooLong, "its program runs past the time an opened session may take"};
    return;
  }
  card.picture = played.screen;
  card.endMs = played.endMs;
}

std::string CardFacts(const GalleryCard& card) {
  const uint64_t seconds = card.recordedMs / 1000;
  return card.program.title + ", вариант " + std::to_string(card.info.seed) + ", " + TwoDigits(seconds / 60) + ":" +
         TwoDigits(seconds % 60) + ", " + Counted(card.inputs, "шаг", "шага", "шагов");
}

std::string CardPupil(const GalleryCard& card) {
  std::string out;
  if (card.pupil) out = PupilText(*card.pupil);
  if (!card.folder.empty()) out += (out.empty() ? "" : " · ") + std::string("папка ") + card.folder;
  return out;
}

bool NameBefore(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      // Numbers by their value: fewer digits (after leading zeros) first, then digit by digit.
      while (i < a.size() && a[i] == '0') ++i;
      while (j < b.size() && b[j] == '0') ++j;
      size_t ei = i, ej = j;
      while (ei < a.size() && IsDigit(a[ei])) ++ei;
      while (ej < b.size() && IsDigit(b[ej])) ++ej;
      if (ei - i != ej - j) return ei - i < ej - j;
      const int order = a.substr(i, ei - i).compare(b.substr(j, ej - j));
      if (order != 0) return order < 0;
      i = ei;
      j = ej;
    } else {
      if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
      ++i;
      ++j;
    }
  }
  if (a.size() - i != b.size() - j) return a.size() - i < b.size() - j;
  return a < b;  // the same but for leading zeros: a whole order still
}

}  // namespace kit::session
