/*
 * Turns script text into a list of commands, one for each line that is neither blank nor a
 * comment, with every key already translated to the bytes a program reads. ParseScript cuts the
 * text into lines, Split cuts a line into tokens, and the verb decides how the rest is checked.
 * The first bad line throws ScriptError with its number, so a caller gets a whole list or none.
 */
#include "tools/replay/script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>

#include "kit/input/keyboard.h"
#include "kit/text/text.h"

namespace replay {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Keys without a character are two bytes, a 0 and then the scan code, so one name can add two
// entries to a command's keys.
const std::map<std::string, std::vector<uint8_t>>& NamedKeys() {
  static const std::map<std::string, std::vector<uint8_t>> kKeys = [] {
    std::map<std::string, std::vector<uint8_t>> m = {
        {"enter", {kit::kEnter}},          {"esc", {kit::kEsc}},
        {"backspace", {kit::kBackspace}},  {"tab", {kit::kTab}},
        {"space", {kit::kSpace}},          {"up", {0, kit::kScanUp}},
        {"down", {0, kit::kScanDown}},     {"left", {0, kit::kScanLeft}},
        {"right", {0, kit::kScanRight}},   {"home", {0, kit::kScanHome}},
        {"end", {0, kit::kScanEnd}},       {"pgup", {0, kit::kScanPgUp}},
        {"pgdn", {0, kit::kScanPgDn}},     {"insert", {0, kit::kScanInsert}},
        {"delete", {0, kit::kScanDelete}},
    };
    // F-keys have consecutive scan codes: f3 gives 0, then kScanF1 + 2.
    for (int f = 1; f <= 10; ++f) m["f" + std::to_string(f)] = {0, static_cast<uint8_t>(kit::kScanF1 + f - 1)};
    return m;
  }();
  return kKeys;
}

// The whole token has to be the number: "12x" and "" fail, as does a value outside min..max or too
// big for a long. On failure out keeps its old value.
bool ParseInt(std::string_view token, long min, long max, long& out) {
  long value = 0;
  const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
  if (ec != std::errc() || end != token.data() + token.size() || value < min || value > max) return false;
  out = value;
  return true;
}

std::vector<std::string_view> Split(std::string_view s) {
  std::vector<std::string_view> tokens;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
    if (j > i) tokens.push_back(s.substr(i, j - i));
    i = j;
  }
  return tokens;
}

// "#27" is a key code; "#" alone and "#x" are not.
bool IsCodeToken(std::string_view t) {
  return t.size() >= 2 && t[0] == '#' &&
         std::all_of(t.begin() + 1, t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// Tries a numeric code, then a single character, then a key name. Names ignore case, but a single
// character keeps it, so "A" and "a" give different codes while "Enter" and "enter" are the same
// key.
std::vector<uint8_t> KeyCodes(std::string_view name) {
  if (IsCodeToken(name)) {
    long code = 0;
    if (!ParseInt(name.substr(1), 0, 255, code))
      throw std::invalid_argument("key code out of 0..255: " + std::string(name));
    return {static_cast<uint8_t>(code)};
  }
  size_t pos = 0;
  const char32_t cp = kit::NextCodePoint(name, pos);
  // The first code point used up the whole name, so it is one character, even if it takes several
  // bytes in UTF-8.
  if (pos == name.size()) {
    const int code = kit::UnicodeToCp866(cp);
    if (code < 0) throw std::invalid_argument("no CP866 code for the key " + std::string(name));
    return {static_cast<uint8_t>(code)};
  }
  const auto& named = NamedKeys();
  if (auto it = named.find(Lower(name)); it != named.end()) return it->second;
  throw std::invalid_argument("no key named " + std::string(name));
}

std::vector<Command> ParseScript(std::string_view text) {
  // Editors on some systems start a UTF-8 file with a byte-order mark.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<Command> commands;
  int lineNumber = 0;
  size_t start = 0;
  // With <=, empty text and the piece after a final newline still get a pass as an empty line,
  // which adds no command. For "up\n" the second pass starts at 3, the size, and ends the loop.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    std::vector<std::string_view> tokens = Split(line);
    if (tokens.empty() || tokens[0][0] == '#') {
      if (end == text.size()) break;
      continue;
    }
    Command c{};
    c.line = lineNumber;
    const std::string verb = Lower(tokens[0]);
    // A token that starts with "#" (and is not a key code) begins a comment.
    if (verb != "type") {
      // In "key a #27 # note" the code #27 stays and the lone "#" starts the comment. The # key
      // itself therefore has to be given as #35. A type line is left out of this because its text
      // may contain "#".
      auto comment = std::find_if(tokens.begin() + 1, tokens.end(), [&](std::string_view t) {
        return t[0] == '#' && !(verb == "key" && IsCodeToken(t));
      });
      tokens.erase(comment, tokens.end());
    }
    const size_t args = tokens.size() - 1;
    auto need = [&](size_t n) {
      if (args != n) throw ScriptError(lineNumber, verb + " takes " + std::to_string(n) + " argument(s)");
    };
    if (verb == "key") {
      if (args == 0) throw ScriptError(lineNumber, "key needs at least one key name");
      c.kind = Command::kKeys;
      for (size_t i = 1; i < tokens.size(); ++i) {
        try {
          const auto codes = KeyCodes(tokens[i]);
          c.keys.insert(c.keys.end(), codes.begin(), codes.end());
        } catch (const std::invalid_argument& e) {
          // KeyCodes knows nothing of lines, so its error is rethrown here with the line number.
          throw ScriptError(lineNumber, e.what());
        }
      }
    } else if (verb == "type") {
      c.kind = Command::kKeys;
      // The text is taken from the line, not from the tokens, to keep its spacing. Exactly one
      // separator after the verb is dropped: "type" followed by two spaces and "hi" types a space,
      // then "hi". For a bare "type", min holds the start at the line's end, so rest is empty and
      // the error follows.
      const size_t at = line.find(tokens[0]) + tokens[0].size();
      std::string_view rest = line.substr(std::min(at + 1, line.size()));
      if (rest.empty()) throw ScriptError(lineNumber, "type needs a text");
      size_t pos = 0;
      while (pos < rest.size()) {
        const int code = kit::UnicodeToCp866(kit::NextCodePoint(rest, pos));
        if (code < 0) throw ScriptError(lineNumber, "a character of the text has no CP866 code");
        c.keys.push_back(static_cast<uint8_t>(code));
      }
    } else if (verb == "mouse") {
      need(2);
      long x = 0, y = 0;
      // The limits allow positions off the 640x480 screen, negative ones too, and keep the values
      // within int for the casts below.
      if (!ParseInt(tokens[1], -100000, 100000, x) || !ParseInt(tokens[2], -100000, 100000, y)) {
        throw ScriptError(lineNumber, "mouse needs two whole numbers");
      }
      c.kind = Command::kMouse;
      c.x = static_cast<int>(x);
      c.y = static_cast<int>(y);
    } else if (verb == "down" || verb == "up") {
      need(0);
      c.kind = verb == "down" ? Command::kDown : Command::kUp;
    } else if (verb == "wait") {
      need(1);
      long ms = 0;
      // At most one day, 86400000 ms, which fits the uint32_t of c.ms.
      if (!ParseInt(tokens[1], 0, 24L * 3600 * 1000, ms))
        throw ScriptError(lineNumber, "wait needs a number of milliseconds");
      c.kind = Command::kWait;
      c.ms = static_cast<uint32_t>(ms);
    } else if (verb == "shot") {
      need(1);
      c.kind = Command::kShot;
      // Copied, because the tokens are only views into the script's text. A name with a space in
      // it would be two tokens and is refused by need.
      c.file = std::string(tokens[1]);
    } else {
      throw ScriptError(lineNumber, "unknown command " + std::string(tokens[0]));
    }
    commands.push_back(std::move(c));
    if (end == text.size()) break;
  }
  return commands;
}

}  // namespace replay
