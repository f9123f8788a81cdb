#pragma once
// Labels shared by the widgets and the menu loop.

namespace flowtrace {

// The label of menu item 4 (check), which the menu redraws on every pass to follow the two flags.
void DrawCheckLabel(int colour);

}  // namespace flowtrace
