#include "kit/graphics/graphics.h"
#include "kit/input/mouse_driver.h"
#include "kit/input/timing.h"
#include "kit/text/text.h"
#include "programs/hanoi/game.h"

namespace hanoi {

namespace {
// Every step of the animation moves the disc this far.
constexpr int kStep = 7;
}  // namespace

void Hanoi::ExecuteMove(const Text& text) {
  struct MoveRow {
    int value, source, target;
    Direction direction;
  };
  static constexpr MoveRow kMoves[] = {
      {12, 1, 2, Direction::Right}, {13, 1, 3, Direction::Right}, {21, 2, 1, Direction::Left},
      {23, 2, 3, Direction::Right}, {31, 3, 1, Direction::Left},  {32, 3, 2, Direction::Left},
  };
  const int value = kit::TextToInt(text).value;
  for (const MoveRow& m : kMoves) {
    if (m.value == value) {
      MoveDisc(Pegs[static_cast<size_t>(m.source)], Pegs[static_cast<size_t>(m.target)], m.direction);
      break;
    }
  }
  MoveText.Clear();
}

bool Hanoi::CheckLegalMove(Peg& source, Peg& target) {
  if (source.Count == 0) {
    --MoveCount;  // the count goes up again once the move text is done
    return false;
  }
  if (target.Count == 0) return true;
  if (source.Top() > target.Top()) {
    kit::Sound(170);
    kit::Delay(100);
    kit::NoSound();
    const Text message = kit::Cp866("НЕВЕРНЫЙ ХОД");
    for (int i = 0; i < 3; ++i) {
      kit::SetTextStyle(0, 0, 1);
      kit::SetColor(4);
      kit::OutTextXY(275, 433, message);
      kit::Delay(700);
      kit::SetColor(0);
      kit::OutTextXY(275, 433, message);
      kit::Delay(500);
    }
    kit::SetTextStyle(0, 0, 2);
    --MoveCount;
    return false;
  }
  return true;
}

void Hanoi::FlashStep(int x, int y, const kit::SavedImage& picture) {
  // The second exclusive-or put gives back exactly what was under the disc.
  kit::PutImage(x, y, picture, kit::XorPut);
  kit::Delay(20);
  kit::PutImage(x, y, picture, kit::XorPut);
}

void Hanoi::GlideRight(int fromX, int toX, const kit::SavedImage& picture) {
  for (int x = fromX; x < toX;) {
    x += kStep;
    FlashStep(x, 90, picture);
  }
}

void Hanoi::GlideLeft(int fromX, int toX, const kit::SavedImage& picture) {
  for (int x = fromX; x > toX;) {
    x -= kStep;
    FlashStep(x, 90, picture);
  }
}

void Hanoi::MoveDisc(Peg& source, Peg& target, Direction direction) {
  const bool allowed = CheckLegalMove(source, target);
  if (allowed && source.Count != 0) {
    const int cs = source.Count;
    const int ct = target.Count;
    const int xs = source.X;
    const int xt = target.X;
    const int d = source.Top() - '0';
    const int offset = 12 * d;
    const kit::SavedImage& picture = *DiscImages[static_cast<size_t>(d)].image;
    kit::MouseHide();

    kit::PutImage(xs - offset, DiscTop(cs), picture, kit::XorPut);
    kit::SetColor(4);
    kit::Line(xs, 160, xs, 345 - 17 * cs);

    int y = DiscTop(cs);
    while (y > 90) {
      y -= kStep;
      FlashStep(xs - offset, y, picture);
    }
    if (direction == Direction::Right) {
      GlideRight(xs - offset, xt - offset, picture);
    } else {
      GlideLeft(xs - offset, xt - offset, picture);
    }
    y = 90;
    while (y < 313 - 17 * ct) {
      y += kStep;
      FlashStep(xt - offset, y, picture);
    }
    kit::PutImage(xt - offset, 312 - 17 * ct, picture, kit::CopyPut);
    kit::MouseShow();

    target.Slots[static_cast<size_t>(7 - ct)] = source.Slots[static_cast<size_t>(8 - cs)];
    source.Slots[static_cast<size_t>(8 - cs)] = ' ';
    source.Count = static_cast<int16_t>(cs - 1);
    target.Count = static_cast<int16_t>(ct + 1);
  }

  kit::MouseHide();
  DrawPanelBox(297, 393);
  kit::MouseShow();

  // A refused move took one off first. A counted move stops at the largest count: wrapping to 0
  // would report an endless game as a short one.
  if (!allowed || MoveCount < kMaxMoveCount) ++MoveCount;
  ShowMoveCount();

  if (Solved()) ShowResult();
}

void Hanoi::ShowMoveCount() {
  kit::SetTextJustify(kit::CenterText, kit::CenterText);
  const Text text = kit::IntToText(MoveCount);
  kit::MouseHide();
  DrawPanelBox(457, 393);
  kit::SetColor(1);
  // The box holds three of the large digits; four and five are drawn small, so that every count
  // stays inside the grey and the box's own redraw erases it.
  const bool small = text.size() > 3;
  if (small) kit::SetTextStyle(0, 0, 1);
  kit::OutTextXY(480, 408, text);
  if (small) kit::SetTextStyle(0, 0, 2);
  kit::MouseShow();
  kit::SetTextJustify(kit::LeftText, kit::TopText);
}

}  // namespace hanoi
