// The answer entry: the end block turns red and light cyan, a prompt blinks below the flowchart,
// and up to two digits are taken until Enter.
#include "kit/graphics/glyph_font.h"
#include "kit/graphics/graphics.h"
#include "kit/input/keyboard.h"
#include "kit/input/timing.h"
#include "programs/flowtrace/flowtrace.h"

namespace flowtrace {

namespace {

// Centre y of the end block each kind of task draws.
int EndBlockY(int taskMode) {
  switch (taskMode) {
    case 2: return 402;
    case 3: return 410;
    default: return 389;
  }
}

void DrawPrompt(int colour) {
  static const kit::GlyphString prompt = kit::Glyphs("Напечатай ответ и нажми");
  kit::SetColor(colour);
  kit::DrawGlyphText(48, 445, colour, prompt);
  kit::OutTextXY(259, 449, "ENTER");
}

bool IsDigit(uint8_t ch) { return ch >= '0' && ch <= '9'; }

}  // namespace

void Flowtrace::EnterAnswer() {
  const int y = EndBlockY(TaskMode);
  for (;;) {  // each round is a fresh start; Backspace begins the next one
    DrawMenuLabels(8, 8, 8);
    TextX = 148;
    AnswerText.Clear();
    kit::SetColor(4);
    kit::Circle(163, y, 32);
    kit::Circle(163, y, 29);
    kit::SetFillStyle(1, 4);
    kit::FloodFill(163, y + 31, 4);
    kit::SetFillStyle(1, 11);
    kit::FloodFill(163, y, 4);

    bool blink = true;
    uint8_t key = 0;
    for (;;) {
      if (blink) {
        do {
          DrawPrompt(15);
          kit::Delay(200);
          DrawPrompt(10);
          kit::Delay(200);
        } while (!kit::KeyPressed());
      }
      key = kit::ReadKey();
      kit::SetColor(0);
      if (key == kit::kEnter || key == kit::kBackspace) break;
      if (!IsDigit(key)) {
        blink = true;
        continue;
      }
      if (TextX < 168) {
        TextX = static_cast<int16_t>(TextX + 10);
        Text digit;
        digit += key;
        kit::OutTextXY(TextX, y, digit);
        AnswerText += key;
      }
      blink = false;
    }
    if (key == kit::kEnter) break;
  }

  kit::SetColor(8);
  kit::Circle(163, y, 32);
  kit::SetFillStyle(1, 6);
  kit::FloodFill(163, y, 8);
  kit::SetColor(0);
  kit::Circle(163, y, 32);
  kit::OutTextXY(163, y, AnswerText);
  DrawPrompt(3);
  DrawMenuSelection(350, MenuCursorY, 241, 3);
  DrawMenuLabels(4, 14, 1);
  AnswerEntered = true;
}

}  // namespace flowtrace
