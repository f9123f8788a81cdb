#pragma once
// The Tower of Hanoi puzzle. All of its state lives in one object so that every run (and every
// test) starts from zero; the names are the program's own.

#include <array>
#include <cstdint>
#include <memory>

#include "kit/graphics/graphics.h"
#include "kit/text/text.h"

namespace hanoi {

using kit::Text;

constexpr int kMaxDiscs = 7;
// The move counter stops here.
constexpr uint16_t kMaxMoveCount = 65535;

struct Peg {
  int16_t X = 0;
  int16_t Count = 0;
  // Slot 7 is the bottom place, slot 1 the highest; a disc is its number as a digit, '1'..'7'.
  std::array<char, kMaxDiscs + 1> Slots{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};  // 1..7 used
  char Top() const { return Slots[static_cast<size_t>(8 - Count)]; }
};

// A saved screen rectangle on the heap and the size it was measured with; no image while empty.
struct ImageBuffer {
  std::unique_ptr<kit::SavedImage> image;
  uint16_t size = 0;
  void Release() {
    image.reset();
    size = 0;
  }
};

enum class Direction { Right, Left };

struct Hanoi {
  std::array<Peg, 4> Pegs{};  // 1..3 used: left, middle, right
  int16_t DiscCount = 0;
  Text MoveText;           // "", one peg digit, or source and target digits
  uint16_t MoveCount = 0;  // legal moves of this game; 16 bits so that long games count true
  uint8_t EndChoice = 0;   // 0 playing, 1 new game, 2 quit
  uint8_t LastKey = 0;
  uint8_t PromptColour = 0;
  uint16_t MouseX = 0;
  uint16_t MouseY = 0;
  uint16_t MouseButtons = 0;
  std::array<ImageBuffer, kMaxDiscs + 1> DiscImages{};  // 1..7 used: entry d holds disc d
  ImageBuffer HelpImage;

  // The whole program: games until the learner leaves.
  void Run();

  // Start-up and main loop.
  void StartGame();
  void DrawPanelBox(int x, int y);
  void WaitInput();
  void CaptureDiscImages();
  void ShowMoveText();
  void CheckMoveText();
  void AppendDigit(uint8_t digit);
  void ReleaseDiscImages();
  [[noreturn]] void GraphicsFailed(int code);

  // Moves and animation.
  void ExecuteMove(const Text& text);
  void MoveDisc(Peg& source, Peg& target, Direction direction);
  bool CheckLegalMove(Peg& source, Peg& target);
  void FlashStep(int x, int y, const kit::SavedImage& picture);
  void GlideRight(int fromX, int toX, const kit::SavedImage& picture);
  void GlideLeft(int fromX, int toX, const kit::SavedImage& picture);
  void ShowMoveCount();

  // Help page and result panel.
  void ShowHelpPage();
  void ShowResult();
  bool Solved() const;
};

// Where disc d stands when it is the k-th from the bottom of the peg at axis x (k = 1 at the base).
inline int DiscLeft(int pegX, int d) { return pegX - 12 * d; }
inline int DiscTop(int k) { return 329 - 17 * k; }

}  // namespace hanoi
