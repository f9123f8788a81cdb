#pragma once
// The picture every program draws into: 640x480 colour indices 0..15.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kit {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// A row's pixels are looked at eight at a time, as the bytes of one word.
constexpr uint64_t kByteOnes = 0x0101010101010101ull;
constexpr uint64_t kByteTops = 0x8080808080808080ull;
static_assert(std::endian::native == std::endian::little, "a word's first byte is its lowest");

inline uint64_t LoadWord(const uint8_t* p) {
  uint64_t word = 0;
  std::memcpy(&word, p, 8);
  return word;
}
// The top bit of each byte of word that is not zero.
inline uint64_t NonzeroBytes(uint64_t word) {
  constexpr uint64_t kLow7 = ~kByteTops;
  return (((word & kLow7) + kLow7) | word) & kByteTops;
}

// Sets the n bytes at p to colour and gives how many were not colour; a run shorter than eight
// ends in one word where end (the picture's end) leaves room.
inline uint32_t SetBytes(uint8_t* p, std::size_t n, uint8_t colour, const uint8_t* end) {
  const uint64_t fill = kByteOnes * colour;
  // The bytes that differ from the fill, summed by one multiplication.
  const auto differing = [](uint64_t diff) {
    return static_cast<uint32_t>(((NonzeroBytes(diff) >> 7) * kByteOnes) >> 56);
  };
  uint32_t count = 0;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const uint64_t word = LoadWord(p + i);
    if (word == fill) continue;
    count += differing(word ^ fill);
    std::memcpy(p + i, &fill, 8);
  }
  if (i == n) return count;
  if (p + i + 8 <= end) {
    const uint64_t mask = (uint64_t{1} << ((n - i) * 8)) - 1;
    uint64_t word = LoadWord(p + i);
    const uint64_t diff = (word ^ fill) & mask;
    if (diff == 0) return count;
    count += differing(diff);
    word ^= diff;
    std::memcpy(p + i, &word, 8);
    return count;
  }
  for (; i < n; ++i) {
    count += p[i] != colour ? 1u : 0u;
    p[i] = colour;
  }
  return count;
}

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
  // Sets the pixels x1..x2 of row y (inside the picture, x1 <= x2) to colour, counted as Set counts.
  void SetRun(int y, int x1, int x2, uint8_t colour) {
    uint8_t* const row = &pixels[static_cast<std::size_t>(y * kScreenWidth)];
    const uint32_t differing =
        SetBytes(row + x1, static_cast<std::size_t>(x2 - x1 + 1), colour, pixels.data() + pixels.size());
    if (differing == 0) return;
    changed = true;
    changes += differing;
    rowChanges[static_cast<std::size_t>(y)] += differing;
  }
  static bool Inside(int x, int y) { return x >= 0 && y >= 0 && x < kScreenWidth && y < kScreenHeight; }
};

// The standard EGA/VGA palette as 0xRRGGBB, applied only when a picture is shown or written.
constexpr std::array<uint32_t, 16> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

}  // namespace kit
