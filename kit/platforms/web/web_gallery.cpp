#include "kit/platforms/web/web_gallery.h"

#include <emscripten.h>

#include <optional>
#include <string>
#include <utility>

#include "kit/session/paced_play.h"
#include "kit/session/played_session.h"
#include "kit/state/kit_state.h"

// clang-format off
EM_JS(int, kit_gallery_host_size, (), { return KitGalleryHost.bytes.length; });
EM_JS(void, kit_gallery_host_copy, (char* out), { HEAPU8.set(KitGalleryHost.bytes, out); });
EM_JS(void, kit_gallery_host_card, (const char* program, const char* title, const char* facts, const char* refusal,
                                    const unsigned char* picture, int size, double endMs), {
  KitGalleryHost.card({ program: UTF8ToString(program), title: UTF8ToString(title), facts: UTF8ToString(facts),
                        refusal: UTF8ToString(refusal), picture: picture ? HEAPU8.slice(picture, picture + size) : null,
                        endMs: endMs });
});
EM_JS(void, kit_gallery_host_opened, (const char* inputs), { KitGalleryHost.opened(UTF8ToString(inputs)); });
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

std::string HostBytes() {
  std::string bytes(static_cast<size_t>(kit_gallery_host_size()), '\0');
  kit_gallery_host_copy(bytes.data());
  return bytes;
}

struct Opened {
  session::SavedSession session;
  std::function<void()> entry;
};
std::optional<Opened> g_opened;

struct Stop {};

}  // namespace

void MakeCardForHost(const session::FindGalleryProgram& find) {
  session::GalleryCard card = session::ReadGalleryCard({}, HostBytes(), find);
  session::PlayGalleryCard(card);
  if (card.refusal) {
    kit_gallery_host_card("", "", "", card.refusal->ScreenMessage().c_str(), nullptr, 0, 0);
  } else {
    kit_gallery_host_card(card.info.program.c_str(), card.program.title.c_str(), session::CardFacts(card).c_str(), "",
                          card.picture.pixels.data(), kPictureBytes, static_cast<double>(card.endMs));
  }
}

bool OpenForHost(const session::FindGalleryProgram& find) {
  session::GalleryCard card = session::ReadGalleryCard({}, HostBytes(), find);
  g_opened.reset();
  if (card.refusal) return false;
  std::string lines;
  for (const std::string& text : session::InputTexts(card.session.commands)) lines += text + "\n";
  kit_gallery_host_opened(lines.c_str());
  g_opened = Opened{std::move(card.session), std::move(card.program.entry)};
  return true;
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
