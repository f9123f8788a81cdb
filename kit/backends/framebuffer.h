#pragma once
// The picture every program draws into: 640x480 colour indices 0..15.

#include <array>
#include <cstddef>
#include <cstdint>

namespace kit {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

struct Framebuffer {
  std::array<uint8_t, kScreenWidth * kScreenHeight> pixels{};
  // Set whenever a pixel really changes, so that an unchanged picture is never shown again.
  bool changed = false;
  // Counts the pixels changed, so that a driver can tell whether the picture changed since a moment.
  uint32_t changes = 0;
  // The same count for each row: a driver that keeps the counts it last showed need look only at
  // the rows whose count moved.
  std::array<uint32_t, kScreenHeight> rowChanges{};

  uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * kScreenWidth + x)]; }
  void Set(int x, int y, uint8_t colour) {
    uint8_t& p = pixels[static_cast<std::size_t>(y * kScreenWidth + x)];
    if (p != colour) {
      p = colour;
      changed = true;
      ++changes;
      ++rowChanges[static_cast<std::size_t>(y)];
    }
  }
  static bool Inside(int x, int y) { return x >= 0 && y >= 0 && x < kScreenWidth && y < kScreenHeight; }
};

// The standard EGA/VGA palette as 0xRRGGBB, applied only when a picture is shown or written.
constexpr std::array<uint32_t, 16> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

}  // namespace kit
