// The main loop's reaction to one key, and the command entry that a letter starts.
#include "kit/graphics/graphics.h"
#include "kit/input/keyboard.h"
#include "programs/gridpaint/painter.h"

namespace gridpaint {

namespace {

kit::Text OneCharacter(uint8_t code) {
  kit::Text text;
  text += code;
  return text;
}

}  // namespace

bool IsEntryKey(uint8_t code) { return (code >= kKeyF5 && code <= kKeyF8) || code == kKeyLeft || code == kKeyRight; }
bool IsDigit(uint8_t code) { return code >= '0' && code <= '9'; }
bool IsCommandLetter(uint8_t code) { return code >= 'a' && code <= 'o'; }

// The steps run in order on the same key; a step may jump to a later one.
bool Painter::ActOnKey() {
  int step = 1;
  while (step <= 9) {
    switch (step) {
      case 1:
        if (CurrentKey == kKeyRight) MoveCursorRight();
        break;
      case 2:
        if (CurrentKey == kKeyLeft) MoveCursorLeft();
        break;
      case 3: ApplyColourKey(); break;
      case 4:
        if (CurrentKey == kKeyBackspace) {
          Cells.fill({' ', 0, 0});
          DrawScreen();
          return true;
        }
        break;
      case 5:
        if (CurrentKey == kKeySpace) ClearCell();
        break;
      case 6:
        if (IsCommandLetter(CurrentKey)) {
          step = CommandEntry();
          continue;
        }
        break;
      case 7:
        if (CurrentKey == kKeyF1) {
          ShowKeyHelp();
          RunProgram();
          step = 9;
          continue;
        }
        break;
      case 8:
        if (CurrentKey == kKeyEnter) RunProgram();
        break;
      case 9:
        if (CurrentKey == kKeyEsc) return false;
        break;
    }
    ++step;
  }
  return true;
}

void Painter::AppendDigit(int dx) {
  kit::SetColor(4);
  kit::OutTextXY(CursorX + dx, CursorY + 27, OneCharacter(EntryKey));
  NumberText += EntryKey;
  Cells[static_cast<size_t>(CursorCell)].Number = kit::TextToInt(NumberText).value;
}

void Painter::ShowKeptNumber() {
  const int16_t number = Cells[static_cast<size_t>(CursorCell)].Number;
  if (number == 0) return;  // no number: nothing to show
  const Text digits = kit::IntToText(number);
  kit::SetColor(4);
  for (size_t i = 0; i < digits.size(); ++i) {
    kit::OutTextXY(CursorX + (i == 0 ? 13 : 20), CursorY + 27, OneCharacter(digits[i]));
  }
}

bool Painter::ReadDigitOrKey() {
  do {
    EntryKey = kit::ReadKey();
  } while (!IsEntryKey(EntryKey) && !IsDigit(EntryKey));
  if (IsEntryKey(EntryKey)) {
    // Colours take effect; arrows are swallowed here.
    CurrentKey = EntryKey;
    ApplyColourKey();
    return true;
  }
  EraseSlot(13);
  EraseSlot(20);
  AppendDigit(13);
  return false;
}

int Painter::CommandEntry() {
  CurrentKey = static_cast<uint8_t>(CurrentKey - 'a' + 'A');
  EraseSlot(5);
  EraseSlot(13);
  EraseSlot(20);
  kit::SetColor(4);
  kit::OutTextXY(CursorX + 5, CursorY + 27, OneCharacter(CurrentKey));
  Cells[static_cast<size_t>(CursorCell)].Letter = CurrentKey;
  NumberText.Clear();
  // The cell keeps its number until a digit comes, so it shows it again: a letter alone would
  // hide which row the cell paints.
  ShowKeptNumber();

  if (ReadDigitOrKey()) ReadDigitOrKey();

  do {
    EntryKey = kit::ReadKey();
  } while (EntryKey != kKeyEnter && !IsEntryKey(EntryKey) && !IsDigit(EntryKey));

  if (EntryKey >= kKeyF5 && EntryKey <= kKeyF8) {
    CurrentKey = EntryKey;
    ApplyColourKey();
    return 7;
  }
  if (IsDigit(EntryKey)) {
    // The entry's first digit replaces the kept number in both slots.
    if (NumberText.empty()) EraseSlot(13);
    EraseSlot(20);
    AppendDigit(20);
    return 7;
  }
  if (EntryKey == kKeyRight || EntryKey == kKeyLeft) {
    EraseSlot(20);
    if (NumberText.empty()) ShowKeptNumber();  // its second digit was in that slot
    CurrentKey = EntryKey;
    return EntryKey == kKeyRight ? 1 : 2;
  }
  CurrentKey = kKeyEnter;
  RunProgram();
  return 9;
}

}  // namespace gridpaint
