/*
 * Checks how a KeyTranslator turns key presses and the system's text into the bytes a DOS program
 * reads. The tests describe input as lists of events, pass them through one helper and compare the
 * bytes that come out with literal codes. The translator carries its Russian or Latin mode from
 * one call to the next, so tests either build a new one for a clean start or reuse one to see what
 * an earlier key left behind.
 */
#include "kit/input/keymap.h"

#ifdef KEYMAP_TEST_WITH_SDL
#include <SDL_scancode.h>
#endif

#include <vector>

#include <gtest/gtest.h>

#include "kit/text/text.h"

namespace {

using kit::KeyModifiers;
using kit::KeyTranslator;
namespace hid = kit::hid;

#ifdef KEYMAP_TEST_WITH_SDL
// The window backend hands SDL's scancodes straight to the translator: they are the HID usages.
static_assert(SDL_SCANCODE_A == hid::A && SDL_SCANCODE_Z == hid::Z && SDL_SCANCODE_RETURN == hid::Enter);
static_assert(SDL_SCANCODE_F1 == hid::F1 && SDL_SCANCODE_F10 == hid::F10 && SDL_SCANCODE_UP == hid::Up);
static_assert(SDL_SCANCODE_LCTRL == hid::LeftCtrl && SDL_SCANCODE_RSHIFT == hid::RightShift);
static_assert(SDL_SCANCODE_SEMICOLON == hid::Semicolon && SDL_SCANCODE_GRAVE == hid::Grave);
static_assert(SDL_SCANCODE_KP_ENTER == hid::KeypadEnter && SDL_SCANCODE_DELETE == hid::Delete);
static_assert(SDL_SCANCODE_KP_1 == hid::Keypad1 && SDL_SCANCODE_KP_9 == hid::Keypad9 &&
              SDL_SCANCODE_KP_0 == hid::Keypad0 && SDL_SCANCODE_KP_PERIOD == hid::KeypadPeriod);
#endif

// One press as the system reports it: a key, its text, or both. The modifiers reach KeyDown alone,
// so they have no effect on an event whose key is 0.
struct Event {
  uint16_t key;      // 0: a text event
  const char* text;  // the system's text for the key, or nullptr
  KeyModifiers mods;
};

// Passes the key before its text, because KeyDown decides whether the text that follows still
// counts: in Russian mode L with "l" must give one byte, not two. The result holds this call's
// bytes alone, while mode changes stay in t for the next call.
std::vector<uint8_t> Type(KeyTranslator& t, const std::vector<Event>& events) {
  std::vector<uint8_t> out;
  for (const Event& e : events) {
    if (e.key != 0) t.KeyDown(e.key, e.mods, out);
    if (e.text != nullptr) t.TextInput(e.text, out);
  }
  return out;
}

using Codes = std::vector<uint8_t>;
// HID usages number the letters in alphabetical order, so L is 11 after A.
constexpr uint16_t kKeyL = hid::A + 11;

TEST(KeyMap, NamedAndExtendedKeysGiveDosCodes) {
  struct Case {
    uint16_t key;
    Codes codes;
  };
  // Plain keys give one byte; extended keys give 0 and then a scan code. The function keys count
  // up from 59, so F1 + 4 is F5 and gives 59 + 4 = 63.
  const Case cases[] = {
      {hid::Enter, {13}},       {hid::KeypadEnter, {13}}, {hid::Backspace, {8}},  {hid::Tab, {9}},
      {hid::Escape, {27}},      {hid::Up, {0, 72}},       {hid::Down, {0, 80}},   {hid::Left, {0, 75}},
      {hid::Right, {0, 77}},    {hid::Home, {0, 71}},     {hid::End, {0, 79}},    {hid::PageUp, {0, 73}},
      {hid::PageDown, {0, 81}}, {hid::Insert, {0, 82}},   {hid::Delete, {0, 83}}, {hid::F1, {0, 59}},
      {hid::F1 + 4, {0, 63}},   {hid::F10, {0, 68}},
  };
  for (const Case& c : cases) {
    KeyTranslator t;
    EXPECT_EQ(Type(t, {{c.key, nullptr, {}}}), c.codes) << c.key;
  }
}

// With Num Lock on the system sends the digit as text as well; it must come once.
TEST(KeyMap, TheKeypadIsTheGreyKeysWithNumLockOffAndDigitsWithItOn) {
  struct Case {
    uint16_t key;
    const char* text;  // what the system types with Num Lock on
    Codes off, on;
  };
  // Keypad1 + n is the digit n + 1, so Keypad1 + 7 is the 8. Keypad0 has its own name because its
  // usage comes after that of 9. The 5 has no grey key and gives nothing with Num Lock off, while
  // Enter is 13 either way.
  const Case cases[] = {
      {hid::Keypad1 + 7, "8", {0, 72}, {'8'}}, {hid::Keypad1 + 1, "2", {0, 80}, {'2'}},
      {hid::Keypad1 + 3, "4", {0, 75}, {'4'}}, {hid::Keypad1 + 5, "6", {0, 77}, {'6'}},
      {hid::Keypad1 + 6, "7", {0, 71}, {'7'}}, {hid::Keypad1, "1", {0, 79}, {'1'}},
      {hid::Keypad9, "9", {0, 73}, {'9'}},     {hid::Keypad1 + 2, "3", {0, 81}, {'3'}},
      {hid::Keypad0, "0", {0, 82}, {'0'}},     {hid::KeypadPeriod, ".", {0, 83}, {'.'}},
      {hid::Keypad1 + 4, "5", {}, {'5'}},      {hid::KeypadEnter, nullptr, {13}, {13}},
  };
  KeyModifiers numLock;
  numLock.numLock = true;
  for (const Case& c : cases) {
    KeyTranslator t;
    // Both presses go through the same translator, so the one without text must not make it drop
    // the digit that follows.
    EXPECT_EQ(Type(t, {{c.key, nullptr, {}}}), c.off) << c.key;
    EXPECT_EQ(Type(t, {{c.key, c.text, numLock}}), c.on) << c.key;
  }
  // In Russian mode too, and the letter after a keypad digit keeps its text.
  KeyTranslator t;
  t.SetRussian(true);
  EXPECT_EQ(Type(t, {{hid::Keypad1 + 2, "3", numLock}, {hid::Keypad1 + 7, nullptr, {}}}), (Codes{'3', 0, 72}));
  t.SetRussian(false);
  // Dropping the digit's duplicate text must end with that key: if it lasted longer, the "a" would
  // be lost too.
  EXPECT_EQ(Type(t, {{hid::Keypad1, "1", numLock}, {hid::A, "a", numLock}}), (Codes{'1', 'a'}));
}

TEST(KeyMap, LatinModeUsesTheSystemsText) {
  KeyTranslator t;
  // Text without a key is converted to the DOS code page. The euro sign has no code there and adds
  // no byte, so "Ё€" gives just 0xF0.
  EXPECT_EQ(Type(t, {{hid::A, "a", {}}, {hid::Space, " ", {}}, {0, "д", {}}, {0, "Ё€", {}}}),
            (Codes{'a', ' ', 0xA4, 0xF0}));
}

TEST(KeyMap, RussianLettersOnTheirPhysicalKeys) {
  KeyTranslator t;
  KeyModifiers rightPair;
  rightPair.rightCtrl = true;
  rightPair.rightShift = true;
  // The modifiers already include the key going down, so this single press completes the right
  // Ctrl and Shift pair and switches the mode.
  Type(t, {{hid::RightShift, nullptr, rightPair}});
  ASSERT_TRUE(t.Russian());
  KeyModifiers shift;
  shift.leftShift = true;
  KeyModifiers caps;
  caps.capsLock = true;
  // The system still sends its Latin text for each key; only the Russian letter comes through.
  EXPECT_EQ(Type(t, {{kKeyL, "l", {}}, {hid::A, "a", {}}}), (Codes{0xA4, 0xE4}));  // д ф
  EXPECT_EQ(Type(t, {{kKeyL, "L", shift}}), Codes{0x84});                          // Д
  EXPECT_EQ(Type(t, {{kKeyL, "L", caps}}), Codes{0x84});                           // Caps Lock: Д
  // Shift and Caps Lock cancel out, as they do for Latin letters.
  EXPECT_EQ(Type(t, {{kKeyL, "l",
                      [] {
                        KeyModifiers m;
                        m.capsLock = true;
                        m.leftShift = true;
                        return m;
                      }()}}),
            Codes{0xA4});  // both: д
  EXPECT_EQ(Type(t, {{hid::Grave, "`", {}}, {hid::Grave, "~", shift}}), (Codes{0xF1, 0xF0}));
  EXPECT_EQ(Type(t, {{hid::Semicolon, ";", {}}, {hid::Comma, ",", {}}, {hid::Period, ".", {}}}),
            (Codes{0xA6, 0xA1, 0xEE}));  // ж б ю
  // Digits and other keys keep the system's text; named keys are unchanged.
  EXPECT_EQ(Type(t, {{0x1E, "1", {}}, {hid::Enter, nullptr, {}}, {hid::Up, nullptr, {}}}), (Codes{'1', 13, 0, 72}));

  KeyModifiers leftPair;
  leftPair.leftCtrl = true;
  leftPair.leftShift = true;
  Type(t, {{hid::LeftCtrl, nullptr, leftPair}});
  EXPECT_FALSE(t.Russian());
  EXPECT_EQ(Type(t, {{kKeyL, "l", {}}}), Codes{'l'});
}

TEST(KeyMap, EveryRussianLetterHasItsKey) {
  KeyTranslator t;
  t.SetRussian(true);
  std::vector<uint8_t> all;
  // No text is sent here, so each letter must come from KeyDown alone. The 26 letter keys and the
  // 7 punctuation keys together give the 33 letters of the alphabet.
  for (uint16_t key = hid::A; key <= hid::Z; ++key) t.KeyDown(key, {}, all);
  for (uint16_t key :
       {hid::LeftBracket, hid::RightBracket, hid::Semicolon, hid::Apostrophe, hid::Comma, hid::Period, hid::Grave}) {
    t.KeyDown(key, {}, all);
  }
  // Compared as UTF-8 so that a failure prints readable letters. They stand in key order: A gives
  // ф, B gives и.
  EXPECT_EQ(kit::ToUtf8(kit::Text::FromBytes(std::string(all.begin(), all.end()))),
            "фисвуапршолдьтщзйкыегмцчняхъжэбюё");
}

}  // namespace
