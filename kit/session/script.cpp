#include "kit/session/script.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

#include "kit/session/key_names.h"
#include "kit/session/printable.h"
#include "kit/session/translation.h"
#include "kit/text/text.h"

namespace kit::session {

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // The unsigned char parameter matters: tolower is undefined for the negative values that bytes
  // above 0x7F can have as char.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The whole token must be a number: "12x" stops early and fails, as do "+5", an empty token and a
// value too big for long. On failure out is left alone.
bool ParseInt(std::string_view token, long min, long max, long& out) {
  long value = 0;
  const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
  if (ec != std::errc() || end != token.data() + token.size() || value < min || value > max) return false;
  out = value;
  return true;
}

// Runs of blanks separate tokens and never yield an empty one, so callers may read a token's first
// character unchecked.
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

// The length must exceed 4, so a bare ".png" is refused while "A.PNG" passes.
bool EndsWithPng(std::string_view file) { return file.size() > 4 && Lower(file.substr(file.size() - 4)) == ".png"; }

// What is wrong with a picture's name, or nothing. A script from someone else may write pictures
// and no other file, and only within the folder it is run in.
std::string PictureNameProblem(std::string_view file) {
  if (!EndsWithPng(file)) return _("its file name must end in .png");
  if (file.front() == '/') return _("its file name must be relative to the folder the script is run in");
  if (std::any_of(file.begin(), file.end(), [](char c) { return static_cast<uint8_t>(c) < 0x20 || c == 0x7F; })) {
    return _("its file name must not hold control characters");
  }
  size_t start = 0;
  while (start <= file.size()) {
    const size_t slash = std::min(file.find('/', start), file.size());
    if (file.substr(start, slash - start) == "..") return _("its file name must not lead out of its folder with ..");
    start = slash + 1;
  }
  return {};
}

// A script saved as UTF-16 or UTF-32 starts with its byte-order mark; read as UTF-8 it would give
// "unknown command" on a line of NUL bytes.
void RefuseWideText(std::string_view text) {
  struct Mark {
    std::string_view bytes;
    const char* name;
  };
  // UTF-32 LE first: its mark begins with UTF-16 LE's.
  static constexpr std::array<Mark, 4> kMarks = {{
      {std::string_view("\xFF\xFE\0\0", 4), "UTF-32"},
      {std::string_view("\0\0\xFE\xFF", 4), "UTF-32"},
      {"\xFF\xFE", "UTF-16"},
      {"\xFE\xFF", "UTF-16"},
  }};
  for (const Mark& m : kMarks) {
    if (text.substr(0, m.bytes.size()) == m.bytes) {
      throw ScriptError(1, Fill(_("the script is saved as %s text; save it as UTF-8"), {m.name}));
    }
  }
}

}  // namespace

std::vector<Command> ParseScript(std::string_view text) {
  RefuseWideText(text);
  // Editors on some systems start a UTF-8 file with a byte-order mark.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<Command> commands;
  int lineNumber = 0;
  size_t start = 0;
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
      auto comment = std::find_if(tokens.begin() + 1, tokens.end(),
                                  [&](std::string_view t) { return t[0] == '#' && !(verb == "key" && IsCodeWord(t)); });
      tokens.erase(comment, tokens.end());
    }
    const size_t args = tokens.size() - 1;
    auto need = [&](size_t n) {
      if (args != n) {
        const std::string count = std::to_string(n);
        throw ScriptError(lineNumber, Fill(_n("%s takes %d argument", "%s takes %d arguments", n), {verb, count}));
      }
    };
    if (verb == "key") {
      if (args == 0) throw ScriptError(lineNumber, _("key needs at least one key name"));
      c.kind = Command::kKeys;
      for (size_t i = 1; i < tokens.size(); ++i) {
        try {
          const auto codes = KeyCodes(tokens[i]);
          c.keys.insert(c.keys.end(), codes.begin(), codes.end());
        } catch (const std::invalid_argument& e) {
          throw ScriptError(lineNumber, e.what());
        }
      }
    } else if (verb == "type") {
      c.kind = Command::kKeys;
      const size_t at = line.find(tokens[0]) + tokens[0].size();
      std::string_view rest = line.substr(std::min(at + 1, line.size()));
      if (rest.empty()) throw ScriptError(lineNumber, _("type needs a text"));
      size_t pos = 0;
      while (pos < rest.size()) {
        const size_t from = pos;
        const int code = UnicodeToCp866(NextCodePoint(rest, pos));
        if (code < 0) {
          throw ScriptError(lineNumber, Fill(_("the character %s of the text has no CP866 code"),
                                             {Printable(rest.substr(from, pos - from))}));
        }
        c.keys.push_back(static_cast<uint8_t>(code));
      }
    } else if (verb == "mouse") {
      need(2);
      long x = 0, y = 0;
      if (!ParseInt(tokens[1], -100000, 100000, x) || !ParseInt(tokens[2], -100000, 100000, y)) {
        throw ScriptError(lineNumber, _("mouse needs two whole numbers"));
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
      if (!ParseInt(tokens[1], 0, kMaxWaitMs, ms)) {
        throw ScriptError(lineNumber,
                          Fill(_("wait needs a number of milliseconds from 0 to %d"), {std::to_string(kMaxWaitMs)}));
      }
      c.kind = Command::kWait;
      c.ms = static_cast<uint32_t>(ms);
    } else if (verb == "shot" || verb == "snap") {
      need(1);
      if (const std::string problem = PictureNameProblem(tokens[1]); !problem.empty()) {
        throw ScriptError(lineNumber,
                          Fill(_("%s writes a picture: %s, not %s"), {verb, problem, Printable(tokens[1])}));
      }
      c.kind = verb == "shot" ? Command::kShot : Command::kSnap;
      c.file = std::string(tokens[1]);
    } else {
      throw ScriptError(lineNumber, Fill(_("unknown command %s"), {Printable(tokens[0])}));
    }
    commands.push_back(std::move(c));
    if (end == text.size()) break;
  }
  return commands;
}

}  // namespace kit::session
