#include "kit/session/key_names.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <stdexcept>

#include "kit/input/keyboard.h"
#include "kit/session/printable.h"
#include "kit/session/translation.h"
#include "kit/text/text.h"

namespace kit::session {

namespace {

struct NamedKey {
  std::string_view name;
  uint8_t code;
  bool extended;  // 0, then code
};

// Both directions search this table, so an entry added here is read and written alike. The
// spelling given here is the one KeyNames writes, and F1 to F10 rely on consecutive scan codes.
constexpr std::array<NamedKey, 25> kNamedKeys = {{
    {"Enter", kEnter, false},   {"Esc", kEsc, false},          {"Backspace", kBackspace, false},
    {"Tab", kTab, false},       {"Space", kSpace, false},      {"Up", kScanUp, true},
    {"Down", kScanDown, true},  {"Left", kScanLeft, true},     {"Right", kScanRight, true},
    {"Home", kScanHome, true},  {"End", kScanEnd, true},       {"PgUp", kScanPgUp, true},
    {"PgDn", kScanPgDn, true},  {"Insert", kScanInsert, true}, {"Delete", kScanDelete, true},
    {"F1", kScanF1, true},      {"F2", kScanF1 + 1, true},     {"F3", kScanF1 + 2, true},
    {"F4", kScanF1 + 3, true},  {"F5", kScanF1 + 4, true},     {"F6", kScanF1 + 5, true},
    {"F7", kScanF1 + 6, true},  {"F8", kScanF1 + 7, true},     {"F9", kScanF1 + 8, true},
    {"F10", kScanF1 + 9, true},
}};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower is undefined for negative values other than EOF, which bytes from 0x80 up
           // would be where char is signed.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

const NamedKey* FindName(std::string_view name) {
  for (const NamedKey& k : kNamedKeys) {
    if (SameIgnoringCase(k.name, name)) return &k;
  }
  return nullptr;
}

const NamedKey* FindCode(uint8_t code, bool extended) {
  for (const NamedKey& k : kNamedKeys) {
    // The number alone is not enough: on a DOS keyboard 72 is the letter H, but after a 0 it is
    // the Up arrow.
    if (k.code == code && k.extended == extended) return &k;
  }
  return nullptr;
}

// A character that reads back as itself in a `key` line and is plain to see.
bool NamedByItself(uint8_t code) {
  // A blank would separate words and # could begin a code or a comment, so both need another form.
  return code > ' ' && code != '#' && code != 0x7F && code != 0xFF;  // 0xFF is the no-break space
}

}  // namespace

bool IsCodeWord(std::string_view word) {
  if (word.size() < 2 || word[0] != '#') return false;
  // A signed digit counts too, so that #-5 reaches KeyCodes and is refused with a message instead
  // of passing as a comment.
  const size_t digit = (word[1] == '-' || word[1] == '+') ? 2 : 1;
  return digit < word.size() && std::isdigit(static_cast<unsigned char>(word[digit])) != 0;
}

std::vector<uint8_t> KeyCodes(std::string_view name) {
  if (IsCodeWord(name)) {
    int code = -1;
    const std::string_view digits = name.substr(name[1] == '+' ? 2 : 1);
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), code);
    if (ec != std::errc() || end != digits.data() + digits.size() || code < 0 || code > 255) {
      throw std::invalid_argument(
          Fill(_("bad key code %s: a code is a whole number from 0 to 255"), {Printable(name)}));
    }
    return {static_cast<uint8_t>(code)};
  }
  size_t pos = 0;
  const char32_t cp = NextCodePoint(name, pos);
  if (pos == name.size()) {
    const int code = UnicodeToCp866(cp);
    if (code < 0) throw std::invalid_argument(Fill(_("no CP866 code for the key %s"), {Printable(name)}));
    return {static_cast<uint8_t>(code)};
  }
  if (const NamedKey* k = FindName(name)) {
    if (k->extended) return {0, k->code};
    return {k->code};
  }
  throw std::invalid_argument(Fill(_("no key named %s"), {Printable(name)}));
}

std::string KeyNames(const std::vector<uint8_t>& codes) {
  std::string out;
  for (size_t i = 0; i < codes.size(); ++i) {
    if (!out.empty()) out += ' ';
    const uint8_t code = codes[i];
    // A 0 joins the next code only when the pair is in the table. Otherwise it is written alone
    // and the next code is named by itself; the codes 65, 0 give "A #0".
    if (code == 0 && i + 1 < codes.size()) {
      if (const NamedKey* k = FindCode(codes[i + 1], true)) {
        out += k->name;
        ++i;
        continue;
      }
    }
    if (const NamedKey* k = FindCode(code, false)) {
      out += k->name;
    } else if (NamedByItself(code)) {
      out += ToUtf8(Text::FromBytes(std::string(1, static_cast<char>(code))));
    } else {
      out += "#" + std::to_string(code);
    }
  }
  return out;
}

}  // namespace kit::session
