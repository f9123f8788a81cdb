#pragma once
// The class's gallery in the browser (web/class.html): a saved session read and played to its end
// for its card, in a worker (web/gallery_worker.js); and a session played for the player on the
// page (web/player.js). Either script calls with the session's bytes and gets the answer back as
// JSON; the player's host, the object KitGalleryHost, sets the pace of a play.
//
// Limitations: one session at a time per module; a play stopped in the middle leaves what the
// program held on its stack (its frames have no landing pads), a few kilobytes a play.

#include <optional>
#include <string>
#include <string_view>

#include "kit/session/gallery_card.h"

namespace kit {

// Reads bytes as the session of the file name, of any program that find knows, and plays it to its
// end; nothing for a file the page could not read. The card: {"program", "title", "facts",
// "endMs", "picture", "result", "mark", "details", "variant", "time"}, the picture's place in the
// module's memory until the next card, or {"refusal"}: why not; either with "row", its row of the
// class's table (as `replay results` writes it), and "tableStart", the table's start.
std::string CardForHost(std::string_view name, std::optional<std::string_view> bytes,
                        const session::FindGalleryProgram& find);
// The refused card of the file name, which the page refused itself (why), with its row.
std::string RefusedCardForHost(std::string_view name, std::string_view why);

// Reads bytes as the session to play; its input lines as a JSON array, or null when it is none.
std::string OpenForHost(std::string_view bytes, const session::FindGalleryProgram& find);

// Plays the session opened, its first inputs input lines (all of them when negative), the clock
// first up to fromMs at full speed, then at the pace the host's limit gives, which may hold the
// play or stop it; then gives the host where it ended. 1 at the end of what was played, 0 when
// the host stopped it, -1 with nothing opened.
int PlayForHost(int inputs, double fromMs);

}  // namespace kit
