#include "tools/replay/gallery_page.h"

#include <string>

#include "tools/replay/gallery_assets.h"
#include "tools/replay/png.h"

namespace replay {

namespace {

// Packs three bytes into 24 bits and writes them as four 6-bit digits, with = for each byte the
// last group lacks. For "Hi" the group is 0x486900, its digits are 18, 6 and 36, and the result is
// "SGk=".
std::string Base64(std::string_view bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t left = bytes.size() - i;
    // The cast to unsigned char comes first because a negative char would be sign-extended, and
    // group >> 18 would then run past the 64 digits.
    uint32_t group = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
    if (left > 1) group |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    if (left > 2) group |= static_cast<unsigned char>(bytes[i + 2]);
    out += kDigits[group >> 18];
    out += kDigits[(group >> 12) & 63];
    out += left > 1 ? kDigits[(group >> 6) & 63] : '=';
    out += left > 2 ? kDigits[group & 63] : '=';
  }
  return out;
}

std::string Pupil(const kit::session::GalleryCard& card) {
  const std::string who = kit::session::CardPupil(card);
  return who.empty() ? "" : "<span class=\"pupil\">" + EscapedHtml(who) + "</span>";
}

}  // namespace

std::string GalleryPageStart() {
  return std::string("<!doctype html>\n<html lang=\"ru\">\n<head>\n  <meta charset=\"utf-8\">\n") +
         "  <meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n" +
         "  <title>Работы класса</title>\n  <style>\n" + kGalleryStyle + "  </style>\n</head>\n" +
         "<body class=\"gallery\">\n  <header>\n    <h1>Работы класса</h1>\n" + kGalleryTools +
         "  </header>\n  <main id=\"cards\">\n";
}

std::string GalleryCardHtml(const kit::session::GalleryCard& card) {
  const std::string name = EscapedHtml(card.name);
  if (card.refusal) {
    const std::string why = EscapedHtml(card.refusal->ScreenMessage());
    return "    <figure class=\"card\" data-session=\"" + name + "\" data-refused=\"" + why +
           "\">\n      <figcaption><span class=\"name\">" + name + "</span><span class=\"why\">" + why +
           "</span></figcaption>\n    </figure>\n";
  }
  const kit::session::SessionResult& result = card.result;
  std::string verdict = "<span class=\"verdict\"><b class=\"mark\">" +
                        EscapedHtml(std::string(kit::session::OutcomeMark(result.outcome))) + "</b>";
  if (!result.details.empty()) verdict += " <span class=\"details\">" + EscapedHtml(result.details) + "</span>";
  verdict += "</span>";
  return "    <figure class=\"card\" data-session=\"" + name + "\" data-program=\"" + EscapedHtml(card.info.program) +
         "\" data-title=\"" + EscapedHtml(card.program.title) + "\" data-result=\"" +
         std::string(kit::session::OutcomeName(result.outcome)) + "\"" +
         (kit::session::CardVariant(card).empty() ? "" : " data-variant=\"" + kit::session::CardVariant(card) + "\"") +
         " data-time=\"" + std::to_string(card.recordedMs) +
         "\">\n      <img class=\"final\" width=\"640\" height=\"480\" alt=\"" + name +
         "\" src=\"data:image/png;base64," + Base64(PngBytes(card.picture)) +
         "\">\n      <figcaption><span class=\"name\">" + name + "</span>" + Pupil(card) + verdict +
         "<span class=\"facts\">" + EscapedHtml(kit::session::CardFacts(card)) +
         "</span></figcaption>\n    </figure>\n";
}

std::string GalleryPageEnd() {
  // The script stands after the cards, so their elements already exist when it runs.
  return std::string("  </main>\n  <script>\n") + kGalleryScript + "  </script>\n</body>\n</html>\n";
}

}  // namespace replay
