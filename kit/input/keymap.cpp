#include "kit/input/keymap.h"

#include "kit/input/keyboard.h"
#include "kit/text/text.h"

namespace kit {

namespace {

// Scan codes of the extended keys by HID usage.
int ExtendedScan(uint16_t key) {
  if (key >= hid::F1 && key <= hid::F10) return kScanF1 + (key - hid::F1);
  switch (key) {
    case hid::Up: return kScanUp;
    case hid::Down: return kScanDown;
    case hid::Left: return kScanLeft;
    case hid::Right: return kScanRight;
    case hid::Home: return kScanHome;
    case hid::End: return kScanEnd;
    case hid::PageUp: return kScanPgUp;
    case hid::PageDown: return kScanPgDn;
    case hid::Insert: return kScanInsert;
    case hid::Delete: return kScanDelete;
    default: return -1;
  }
}

// The keypad with Num Lock off, from 1 to the point: End, Down, PgDn, Left, (5: none), Right, Home,
// Up, PgUp, Insert, Delete.
int KeypadScan(uint16_t key) {
  static constexpr int kScans[] = {kScanEnd,  kScanDown, kScanPgDn, kScanLeft,   -1,         kScanRight,
                                   kScanHome, kScanUp,   kScanPgUp, kScanInsert, kScanDelete};
  return kScans[key - hid::Keypad1];
}

char KeypadCharacter(uint16_t key) {
  if (key == hid::KeypadPeriod) return '.';
  if (key == hid::Keypad0) return '0';
  return static_cast<char>('1' + (key - hid::Keypad1));
}

// The Russian letter on a physical key, as its small letter in Unicode; 0 for none.
char32_t RussianLetter(uint16_t key) {
  // Latin keys A..Z in order: ф и с в у а п р ш о л д ь т щ з й к ы е г м ц ч н я
  static constexpr char32_t kLetters[26] = {U'ф', U'и', U'с', U'в', U'у', U'а', U'п', U'р', U'ш',
                                            U'о', U'л', U'д', U'ь', U'т', U'щ', U'з', U'й', U'к',
                                            U'ы', U'е', U'г', U'м', U'ц', U'ч', U'н', U'я'};
  if (key >= hid::A && key <= hid::Z) return kLetters[key - hid::A];
  switch (key) {
    case hid::LeftBracket: return U'х';
    case hid::RightBracket: return U'ъ';
    case hid::Semicolon: return U'ж';
    case hid::Apostrophe: return U'э';
    case hid::Comma: return U'б';
    case hid::Period: return U'ю';
    case hid::Grave: return U'ё';
    default: return 0;
  }
}

char32_t ToCapital(char32_t small) {
  if (small == U'ё') return U'Ё';
  return small - 0x20;  // а..я -> А..Я
}

}  // namespace

void KeyTranslator::KeyDown(uint16_t key, const KeyModifiers& mods, std::vector<uint8_t>& out) {
  dropNextText_ = false;
  if ((key == hid::LeftCtrl && mods.leftShift) || (key == hid::LeftShift && mods.leftCtrl)) {
    russian_ = false;
    return;
  }
  if ((key == hid::RightCtrl && mods.rightShift) || (key == hid::RightShift && mods.rightCtrl)) {
    russian_ = true;
    return;
  }
  switch (key) {
    case hid::Enter:
    case hid::KeypadEnter: out.push_back(kEnter); return;
    case hid::Escape: out.push_back(kEsc); return;
    case hid::Backspace: out.push_back(kBackspace); return;
    case hid::Tab: out.push_back(kTab); return;
    default: break;
  }
  if (key >= hid::Keypad1 && key <= hid::KeypadPeriod) {
    // The system also sends the digit as text with Num Lock on; the key alone decides.
    dropNextText_ = true;
    if (mods.numLock) {
      out.push_back(static_cast<uint8_t>(KeypadCharacter(key)));
    } else if (const int scan = KeypadScan(key); scan >= 0) {
      out.push_back(0);
      out.push_back(static_cast<uint8_t>(scan));
    }
    return;
  }
  if (const int scan = ExtendedScan(key); scan >= 0) {
    out.push_back(0);
    out.push_back(static_cast<uint8_t>(scan));
    return;
  }
  if (russian_ && !mods.Ctrl() && !mods.alt) {
    if (const char32_t small = RussianLetter(key); small != 0) {
      const char32_t letter = (mods.Shift() != mods.capsLock) ? ToCapital(small) : small;
      out.push_back(static_cast<uint8_t>(UnicodeToCp866(letter)));
      dropNextText_ = true;
    }
  }
}

void KeyTranslator::TextInput(std::string_view utf8, std::vector<uint8_t>& out) {
  if (dropNextText_) {
    dropNextText_ = false;
    return;
  }
  size_t pos = 0;
  while (pos < utf8.size()) {
    const char32_t cp = NextCodePoint(utf8, pos);
    if (cp < 0x20 || cp == 0x7F) continue;
    const int code = UnicodeToCp866(cp);
    if (code >= 0) out.push_back(static_cast<uint8_t>(code));
  }
}

}  // namespace kit
