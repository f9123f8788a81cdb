#pragma once
// replay gallery FILE... --out PAGE.html: the class's saved sessions as one page of cards.

namespace replay {

// args are the words after "gallery"; gives the exit status: 0 when at least one session was
// shown, 2 when none could be or the page could not be written (which then leaves no file).
int RunGallery(int count, char** args);

}  // namespace replay
