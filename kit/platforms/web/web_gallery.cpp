#include "kit/platforms/web/web_gallery.h"

#include <emscripten.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "kit/session/json_string.h"
#include "kit/session/paced_play.h"
#include "kit/session/played_session.h"
#include "kit/session/printable.h"
#include "kit/session/pupil_of.h"
#include "kit/session/results_table.h"
#include "kit/session/session_result.h"
#include "kit/state/kit_state.h"

// clang-format off
// The picture is lent for the call: the host copies what it keeps.
EM_ASYNC_JS(double, kit_gallery_host_limit, (double now, int given, const unsigned char* screen, int size), {
  return await KitGalleryHost.limit(now, given, HEAPU8.subarray(screen, screen + size));
});
EM_JS(void, kit_gallery_host_played, (double now, int given, const unsigned char* screen, int size, int end), {
  KitGalleryHost.played(now, given, HEAPU8.subarray(screen, screen + size), end !== 0);
});
// clang-format on

namespace kit {

namespace {

constexpr int kPictureBytes = kScreenWidth * kScreenHeight;

// The end of a card's answer: its row of the class's table, and the table's start, which any card
// may be the first to give.
std::string RowJson(const std::string& row) {
  return ",\"row\":" + session::JsonString(row) +
         ",\"tableStart\":" + session::JsonString(session::ResultsTableStart()) + "}";
}

std::string RefusedJson(std::string_view why, const std::string& row) {
  return "{\"refusal\":" + session::JsonString(why) + RowJson(row);
}

// The card as the host reads it.
std::string CardJson(const session::GalleryCard& card) {
  if (card.refusal) return RefusedJson(card.refusal->ScreenMessage(), session::ResultsRow(card));
  // Kept until the next card: the host copies it from here.
  static std::array<uint8_t, kPictureBytes> picture;
  picture = card.picture.pixels;
  return "{\"program\":" + session::JsonString(card.info.program) +
         ",\"title\":" + session::JsonString(card.program.title) +
         ",\"facts\":" + session::JsonString(session::CardFacts(card)) + ",\"endMs\":" + std::to_string(card.endMs) +
         ",\"picture\":" + std::to_string(reinterpret_cast<uintptr_t>(picture.data())) +
         ",\"result\":" + session::JsonString(session::OutcomeName(card.result.outcome)) +
         ",\"mark\":" + session::JsonString(session::OutcomeMark(card.result.outcome)) +
         ",\"details\":" + session::JsonString(card.result.details) +
         ",\"variant\":" + session::JsonString(session::CardVariant(card)) +
         ",\"time\":" + std::to_string(card.recordedMs) + RowJson(session::ResultsRow(card));
}

struct Opened {
  session::SavedSession session;
  std::function<void()> entry;
};
std::optional<Opened> g_opened;

struct Stop {};

}  // namespace

std::string CardForHost(std::string_view name, std::optional<std::string_view> bytes,
                        const session::FindGalleryProgram& find) {
  if (!bytes) return RefusedCardForHost(name, session::Refusal{session::Refusal::kUnreadable, {}}.ScreenMessage());
  session::GalleryCard card =
      session::ReadGalleryCard(session::Printable(name, session::kCardNameLongest), *bytes, find);
  session::PlayGalleryCard(card);
  return CardJson(card);
}

std::string RefusedCardForHost(std::string_view name, std::string_view why) {
  const std::string file = session::Printable(name, session::kCardNameLongest);
  return RefusedJson(why, session::RefusedRow(session::PupilOf(file, {}), file, why));
}

std::string OpenForHost(std::string_view bytes, const session::FindGalleryProgram& find) {
  session::GalleryCard card = session::ReadGalleryCard({}, bytes, find);
  g_opened.reset();
  if (card.refusal) return "null";
  std::string lines = "[";
  for (const std::string& text : session::InputTexts(card.session.commands)) {
    lines += (lines.size() > 1 ? "," : "") + session::JsonString(text);
  }
  g_opened = Opened{std::move(card.session), std::move(card.program.entry)};
  return lines + "]";
}

int PlayForHost(int inputs, double fromMs) {
  if (!g_opened) return -1;
  session::PacedPlay play(inputs < 0 ? g_opened->session
                                     : session::FirstInputs(g_opened->session, static_cast<size_t>(inputs)));
  const bool end =
      play.Play(g_opened->entry, static_cast<uint64_t>(fromMs), [&play](uint64_t now, const Framebuffer& picture) {
        const double next = kit_gallery_host_limit(static_cast<double>(now), static_cast<int>(play.InputsGiven()),
                                                   picture.pixels.data(), kPictureBytes);
        if (next < 0) throw Stop{};
        return static_cast<uint64_t>(next);
      });
  // The last picture of the play, where it ended or was stopped.
  kit_gallery_host_played(static_cast<double>(play.Now()), static_cast<int>(play.InputsGiven()), Screen().pixels.data(),
                          kPictureBytes, end ? 1 : 0);
  return end ? 1 : 0;
}

}  // namespace kit
