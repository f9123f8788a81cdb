#pragma once
// The pages' gallery style, script and controls, built in.

namespace replay {

extern const char* const kGalleryStyle;
extern const char* const kGalleryScript;
extern const char* const kGalleryTools;

}  // namespace replay
