#include "programs/hanoi/game.h"

#include <cstdint>

#include "kit/graphics/glyph_font.h"
#include "kit/graphics/graphics.h"
#include "kit/input/console.h"
#include "kit/input/keyboard.h"
#include "kit/input/mouse_driver.h"
#include "kit/input/timing.h"
#include "programs/hanoi/large_glyphs.h"

namespace hanoi {

namespace {

// A hot area of the main screen; bounds inclusive.
struct HotArea {
  uint16_t x1, x2, y1, y2;
};

constexpr HotArea kPegAreas[] = {
    {110, 210, 160, 330},
    {270, 370, 160, 330},
    {430, 530, 160, 330},
};
constexpr HotArea kMoveBoxArea = {295, 345, 391, 422};
constexpr HotArea kHelpBoxArea = {137, 183, 393, 420};

bool Inside(const HotArea& a, uint16_t x, uint16_t y) { return x >= a.x1 && x <= a.x2 && y >= a.y1 && y <= a.y2; }

constexpr int kPegX[] = {0, 160, 320, 480};

}  // namespace

void Hanoi::DrawPanelBox(int x, int y) {
  kit::SetFillStyle(kit::SolidFill, 8);
  kit::Bar(x - 2, y, x + 48, y + 27);
  kit::SetColor(4);
  kit::Line(x - 3, y - 2, x + 49, y - 2);
  kit::Line(x + 49, y - 3, x + 49, y + 29);
  kit::Line(x + 49, y + 29, x - 3, y + 29);
  kit::Line(x - 3, y + 29, x - 3, y - 2);
}

// Polls until a button is down or a key is waiting. The key is not taken here, so Run can still
// read it.
void Hanoi::WaitInput() {
  do {
    kit::MouseRead(MouseX, MouseY, MouseButtons);
  } while (MouseButtons == 0 && !kit::KeyPressed());
}

// Reads the discs back from the screen, so they must already be drawn, with the same coordinates
// as the bars in StartGame. Slot 7 is the bottom: with 3 discs, disc 1 spans x 148 to 172 and y
// 278 to 294 and goes to slot 5, disc 3 to slot 7.
void Hanoi::CaptureDiscImages() {
  const int n = DiscCount;
  for (int d = 1; d <= n; ++d) {
    const int x1 = 160 - 12 * d;
    const int y1 = 312 - 17 * (n - d);
    const int x2 = 160 + 12 * d;
    const int y2 = 328 - 17 * (n - d);
    ImageBuffer& entry = DiscImages[static_cast<size_t>(d)];
    // A new game comes through here again, so the previous game's picture is let go first.
    entry.Release();
    entry.size = static_cast<uint16_t>(kit::ImageSize(x1, y1, x2, y2));
    entry.image = std::make_unique<kit::SavedImage>();
    kit::GetImage(x1, y1, x2, y2, *entry.image);
    const int slot = 7 - n + d;
    Pegs[1].Slots[static_cast<size_t>(slot)] = static_cast<char>('0' + d);
  }
  Pegs[1].Count = static_cast<int16_t>(n);
  Pegs[2].Count = 0;
  Pegs[3].Count = 0;
}

void Hanoi::ReleaseDiscImages() {
  for (ImageBuffer& entry : DiscImages) entry.Release();
}

void Hanoi::ShowMoveText() {
  kit::SetFillStyle(kit::SolidFill, 8);
  kit::MouseHide();
  kit::Bar(297, 393, 343, 420);
  kit::SetColor(7);
  kit::OutTextXY(306, 400, MoveText);
  kit::MouseShow();
}

// A repeated peg is dropped: "11" becomes "1" and the player can still choose a target.
// ExecuteMove therefore gets two different digits from here.
void Hanoi::CheckMoveText() {
  if (MoveText.size() == 2 && MoveText[0] == MoveText[1]) {
    MoveText.PopBack();
    ShowMoveText();
  }
  if (MoveText.size() == 2) ExecuteMove(MoveText);
}

void Hanoi::AppendDigit(uint8_t digit) {
  MoveText += digit;
  ShowMoveText();
  CheckMoveText();
}

// Waits for Enter so that the message can be read. StartGame goes on drawing after the call, so
// this must end the program.
void Hanoi::GraphicsFailed(int code) {
  kit::WriteLn("Graphics Error" + kit::GraphErrorMsg(code));
  kit::ReadLn();
  kit::Halt(0);
}

void Hanoi::StartGame() {
  MoveCount = 0;
  // Clears the request that led here; otherwise Run would start yet another game on its next pass.
  EndChoice = 0;
  LastKey = ' ';
  MoveText.Clear();

  kit::InitGraph(0, 0, "");
  const int result = kit::GraphResult();
  if (result != kit::grOk) GraphicsFailed(result);

  for (int p = 1; p <= 3; ++p) Pegs[static_cast<size_t>(p)].X = static_cast<int16_t>(kPegX[p]);

  kit::SetTextStyle(0, 0, 2);
  kit::SetColor(2);
  DrawTitle(2);

  kit::SetColor(4);
  kit::SetLineStyle(kit::SolidLn, 0, kit::ThickWidth);
  for (int p = 1; p <= 3; ++p) kit::Line(kPegX[p], 160, kPegX[p], 330);
  kit::Line(40, 330, kit::GetMaxX() - 40, 330);

  kit::SetColor(2);
  kit::OutTextXY(155, 343, "1");
  kit::OutTextXY(315, 343, "2");
  kit::OutTextXY(475, 343, "3");

  // The prompt changes colour until one of "3".."7" is typed; the sequence repeats every run.
  for (;;) {
    PromptColour = static_cast<uint8_t>(kit::Random(10));
    // Colour 0 is what erases the prompt below, so it is replaced by 1 to keep the text visible.
    if (PromptColour == 0) PromptColour = 1;
    kit::SetColor(PromptColour);
    DrawPrompt(PromptColour);
    kit::Delay(50);
    if (kit::KeyPressed()) {
      LastKey = kit::ReadKey();
      if (LastKey >= '3' && LastKey <= '7') break;
    }
  }

  DiscCount = static_cast<int16_t>(LastKey - '0');
  // Disc 1 is the smallest and topmost; the largest takes y 312 to 328, just above the base line
  // at 330.
  for (int d = 1; d <= DiscCount; ++d) {
    kit::SetFillStyle(kit::SolidFill, d);
    kit::Bar(160 - 12 * d, 312 - 17 * (DiscCount - d), 160 + 12 * d, 328 - 17 * (DiscCount - d));
  }

  kit::SetColor(0);
  DrawPrompt(0);

  DrawPanelBox(297, 393);
  DrawPanelBox(137, 393);
  DrawPanelBox(457, 393);

  kit::SetTextStyle(0, 0, 1);
  kit::SetColor(3);
  kit::SetLineStyle(kit::SolidLn, 1, kit::NormWidth);
  kit::DrawGlyphText(464, 432, 3, kit::Glyphs("Ходы"));
  kit::SetLineStyle(kit::SolidLn, 0, kit::ThickWidth);
  kit::OutTextXY(144, 432, "Help");
  kit::SetTextStyle(0, 0, 2);
  kit::SetColor(1);
  kit::OutTextXY(147, 400, "F1");
  kit::SetTextJustify(kit::CenterText, kit::CenterText);
  kit::OutTextXY(480, 408, "0");
  kit::SetTextJustify(kit::LeftText, kit::TopText);

  uint16_t buttons = 0;
  if (kit::MouseReset(buttons)) kit::MouseShow();
  // Parks the pointer away from peg 1, where CaptureDiscImages is about to read the screen.
  kit::MouseMoveTo(320, 80);

  CaptureDiscImages();
}

void Hanoi::Run() {
  StartGame();
  for (;;) {
    if (EndChoice == 1) StartGame();
    if (EndChoice == 2) {
      ReleaseDiscImages();
      kit::Halt(0);
    }
    WaitInput();

    if (MouseButtons != 0) {
      // Every area is tried against the same reading.
      for (int p = 1; p <= 3; ++p) {
        // The length is tested again for each peg because AppendDigit may have changed MoveText.
        if (Inside(kPegAreas[p - 1], MouseX, MouseY) && MoveText.size() < 2) {
          AppendDigit(static_cast<uint8_t>('0' + p));
        }
      }
      if (Inside(kMoveBoxArea, MouseX, MouseY)) {
        kit::MouseHide();
        kit::SetFillStyle(kit::SolidFill, 8);
        kit::Bar(297, 393, 343, 420);
        kit::MouseShow();
        MoveText.Clear();
      }
      if (Inside(kHelpBoxArea, MouseX, MouseY)) ShowHelpPage();
    }

    if (kit::KeyPressed()) {
      LastKey = ' ';
      LastKey = kit::ReadKey();
      if ((LastKey == '1' || LastKey == '2' || LastKey == '3') && MoveText.size() < 2) AppendDigit(LastKey);
      // Drops the whole move, like a click on the move box, and not just the last digit.
      if (LastKey == kit::kBackspace) {
        kit::SetFillStyle(kit::SolidFill, 8);
        kit::Bar(297, 393, 343, 420);
        MoveText.Clear();
      }
      if (LastKey == kit::kScanF1) ShowHelpPage();
      if (LastKey == kit::kEsc) {
        ReleaseDiscImages();
        kit::Halt(0);
      }
    }
  }
}

// Peg 1 is the start, so a full tower on either of the others counts.
bool Hanoi::Solved() const { return Pegs[3].Count == DiscCount || Pegs[2].Count == DiscCount; }

}  // namespace hanoi
