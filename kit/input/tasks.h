#pragma once
// Numbered tasks: a program that draws its tasks at random says which one it draws and shows, so
// that task k of a series is the same in every session of one variant, whatever came before it,
// and a pupil's screen can be matched with a worksheet.

namespace kit {

// Seeds the generator for task number (1, 2, ...) of series (a program's mode, say) from the seed
// Randomize took, and from nothing else. In a session recorded before tasks were numbered it does
// nothing: its tasks go on from the one stream Randomize seeded.
void RandomizeTask(int series, int number);

// Tells the platform the task now shown (0: none), for the title or the page's bar.
void ShowTask(int number);

}  // namespace kit
