#pragma once
// The class's gallery as one HTML file that needs nothing else: the pages' style and script built
// in, and each card's last picture as a PNG inside it. Its cards are the pages' cards: a
// figure.card with data-session, and either data-program with an img.final, or data-refused.

#include <string>
#include <string_view>

#include "kit/session/gallery_card.h"
#include "tools/shared/html_text.h"

namespace replay {

std::string GalleryPageStart();
std::string GalleryCardHtml(const kit::session::GalleryCard& card);
std::string GalleryPageEnd();

}  // namespace replay
