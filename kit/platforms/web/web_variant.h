#pragma once
// The variant and the task in the page's bar (web/variant.js, the object KitVariant): the page may
// fix the variant (?variant=N) so that a class, or a run, can be repeated, and reads it by the
// window's rule through this module.

#include <cstdint>

namespace kit {

// The variant the page asks for, else one drawn from 1 to the most a drawn variant may be.
uint32_t PageVariant();
// The task the program shows (0: none), for the bar.
void ShowPageTask(int number);

}  // namespace kit
