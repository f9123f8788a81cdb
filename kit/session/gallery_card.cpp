#include "kit/session/gallery_card.h"

#include <filesystem>
#include <utility>

#include "kit/session/counted.h"
#include "kit/session/played_session.h"
#include "kit/session/printable.h"
#include "kit/session/pupil_of.h"
#include "kit/session/script_writer.h"
#include "kit/session/session_files.h"
#include "kit/session/task_set.h"

namespace kit::session {

namespace {

std::string TwoDigits(uint64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr char kHex[] = "0123456789abcdef";

void AppendHex(std::string& out, unsigned char c) {
  out += kHex[c >> 4];
  out += kHex[c & 15];
}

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
  card.target = card.session.target;
  card.recordedMs = WaitedMs(card.session.commands);
  card.inputs = CountInputs(card.session.commands);
  return card;
}

}  // namespace

GalleryCard ReadGalleryCard(std::string name, std::string_view text, const FindGalleryProgram& find) {
  SavedSession session;
  Refusal refusal;
  const bool ok = ReadSavedSession(text, {}, session, refusal);
  std::string who = PupilOf(name, text);
  GalleryCard card = Card(std::move(name), ok, std::move(session), refusal, find);
  card.who = std::move(who);
  return card;
}

GalleryCard LoadGalleryCard(std::string name, const std::string& path, const FindGalleryProgram& find) {
  SavedSession session;
  Refusal refusal;
  std::string text;
  const bool ok = LoadPupilSession(path, session, refusal, &text);
  GalleryCard card = Card(std::move(name), ok, std::move(session), refusal, find);
  card.who = PupilOf(path, text);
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
  card.verdicts = std::move(played.verdicts);
  // A session made for a task of the set, or for a teacher's own, is judged against it.
  const std::optional<Task> task = SessionTask(card.info, card.target);
  card.result = ResultOf(card.verdicts, task ? &*task : nullptr);
  card.cutAtLine = played.cutAtLine;
  if (card.cutAtLine != 0) {
    card.result.details += (card.result.details.empty() ? "" : "; ") + PlayedUpToNote(card.cutAtLine);
  }
}

std::string CardVariant(const GalleryCard& card) {
  return card.program.showsVariant ? std::to_string(card.info.seed) : std::string();
}

std::string CardFacts(const GalleryCard& card) {
  const uint64_t seconds = card.recordedMs / 1000;
  const std::string variant = CardVariant(card);
  return card.program.title + (variant.empty() ? "" : ", вариант " + variant) + ", " + TwoDigits(seconds / 60) + ":" +
         TwoDigits(seconds % 60) + ", " + Counted(card.inputs, "шаг", "шага", "шагов");
}

std::string CardPupil(const GalleryCard& card) {
  std::string out;
  if (card.pupil) out = PupilText(*card.pupil);
  if (!card.folder.empty()) out += (out.empty() ? "" : " · ") + std::string("папка ") + card.folder;
  return out;
}

std::string NameOrderKey(std::string_view name) {
  std::string numbered(name);
  if (const std::optional<SaveName> save = ReadSaveName(name)) {
    numbered = std::string(save->program) + "-" + (save->pupil.empty() ? "" : std::string(save->pupil) + "-") +
               std::string(save->stamp) + "-" + std::to_string(save->number) + ".replay";
  }
  // Each byte as two hex digits; a run of digits as "30", where its first byte would be, its length
  // without leading zeros in eight hex digits and the digits: the fewer digits first, then by
  // digit. The name's own bytes after a mark below every hex digit, so that a key that begins
  // another comes first and names the same but for leading zeros keep an order.
  std::string key;
  for (size_t i = 0; i < numbered.size();) {
    if (!IsDigit(numbered[i])) {
      AppendHex(key, static_cast<unsigned char>(numbered[i++]));
      continue;
    }
    size_t first = i;
    while (i < numbered.size() && IsDigit(numbered[i])) ++i;
    while (first < i && numbered[first] == '0') ++first;
    key += "30";
    const size_t length = i - first;
    for (int shift = 28; shift >= 0; shift -= 4) key += kHex[(length >> shift) & 15];
    key.append(numbered, first, length);
  }
  key += '.';
  for (const char c : name) AppendHex(key, static_cast<unsigned char>(c));
  return key;
}

bool NameBefore(std::string_view a, std::string_view b) { return NameOrderKey(a) < NameOrderKey(b); }

}  // namespace kit::session
