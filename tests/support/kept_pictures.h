#pragma once
// The two pictures of a failed comparison, kept to be looked at: NAME.png, the one expected, and
// NAME-actual.png, the one the test got, side by side in a folder of the build's own for the test
// that failed (never in the checkout); NAME-2 and on when a test keeps NAME again. Each gives the
// words for the failure message.

#include <cstdint>
#include <string>
#include <vector>

#include "kit/backends/framebuffer.h"

namespace screen_test {

std::string KeepPictures(const std::string& name, const kit::Framebuffer& actual, const kit::Framebuffer& expected);
// Screens of any size, 0xRRGGBB row by row.
std::string KeepPictures(const std::string& name, int width, int height, const std::vector<uint32_t>& actual,
                         const std::vector<uint32_t>& expected);

}  // namespace screen_test
