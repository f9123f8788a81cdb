#include "kit/session/pupil.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "kit/session/printable.h"
#include "kit/session/script_writer.h"
#include "kit/text/text.h"

namespace kit::session {

namespace {

constexpr std::string_view kLineStart = "# pupil ";

// At most maxChars characters of text on one line: whitespace, control characters and commas (the
// line's separator) become single blanks between words; bytes that are not UTF-8 and characters
// that steer or hide text are dropped.
std::string Clean(std::string_view text, size_t maxChars) {
  std::string out;
  size_t chars = 0;
  bool blank = false;
  for (size_t pos = 0; pos < text.size();) {
    const auto byte = static_cast<uint8_t>(text[pos]);
    std::string_view piece;
    if (byte < 0x80) {
      if (byte <= 0x20 || byte == 0x7F || byte == ',') {
        blank = true;
        ++pos;
        continue;
      }
      piece = text.substr(pos, 1);
    } else if (const size_t len = ShownSequenceLength(text, pos); len > 0) {
      piece = text.substr(pos, len);
      if (piece == "\u00A0") {
        blank = true;
        pos += len;
        continue;
      }
    } else {
      ++pos;
      continue;
    }
    const bool spaced = blank && !out.empty();
    if (chars + (spaced ? 2 : 1) > maxChars) break;
    if (spaced) {
      out += ' ';
      ++chars;
    }
    out.append(piece);
    ++chars;
    pos += piece.size();
    blank = false;
  }
  return out;
}

std::optional<Pupil> MakePupil(std::string_view name, std::string_view schoolClass) {
  Pupil pupil{Clean(name, kMaxPupilName), Clean(schoolClass, kMaxPupilClass)};
  if (pupil.name.empty()) return std::nullopt;
  return pupil;
}

// The Russian letters in Latin ones, by the simple table of passports and school rolls.
constexpr const char* kLatin[] = {
    "a", "b", "v", "g", "d", "e",  "zh", "z",  "i",  "y",    "k", "l", "m", "n", "o",  "p",
    "r", "s", "t", "u", "f", "kh", "ts", "ch", "sh", "shch", "",  "y", "",  "e", "yu", "ya",
};

}  // namespace

std::optional<Account> SystemAccount() {
  const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  int error = 0;
  while ((error = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
         buffer.size() < (size_t{1} << 20)) {
    buffer.resize(buffer.size() * 2);
  }
  if (error != 0 || found == nullptr) return std::nullopt;
  return Account{entry.pw_name != nullptr ? entry.pw_name : "", entry.pw_gecos != nullptr ? entry.pw_gecos : ""};
}

std::optional<Pupil> AccountPupil(const AccountLookup& lookup) {
  const std::optional<Account> account = lookup();
  if (!account) return std::nullopt;
  const std::string_view gecos = account->gecos;
  const size_t comma = gecos.find(',');
  const std::string_view fullName = gecos.substr(0, comma);
  std::string_view schoolClass;
  if (comma != std::string_view::npos) {
    schoolClass = gecos.substr(comma + 1);
    schoolClass = schoolClass.substr(0, schoolClass.find(','));
  }
  if (std::optional<Pupil> pupil = MakePupil(fullName, schoolClass)) return pupil;
  return MakePupil(account->login, schoolClass);
}

std::optional<Pupil> PupilFromText(std::string_view text) {
  const size_t comma = text.find(',');
  return MakePupil(text.substr(0, comma), comma == std::string_view::npos ? "" : text.substr(comma + 1));
}

std::string PupilText(const Pupil& pupil) {
  return pupil.name + (pupil.schoolClass.empty() ? "" : ", " + pupil.schoolClass);
}

std::string PupilLine(const Pupil& pupil) { return std::string(kLineStart) + PupilText(pupil) + "\n"; }

std::optional<Pupil> ReadPupilLine(std::string_view sessionText) {
  if (!ReadSessionHeader(sessionText)) return std::nullopt;
  const size_t start = sessionText.find('\n');
  std::string_view line = sessionText.substr(start + 1);
  line = line.substr(0, line.find('\n'));
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.substr(0, kLineStart.size()) != kLineStart) return std::nullopt;
  // Only the form PupilLine writes: what cleaning would change was not written by it.
  std::optional<Pupil> pupil = PupilFromText(line.substr(kLineStart.size()));
  if (!pupil || PupilLine(*pupil) != std::string(line) + "\n") return std::nullopt;
  return pupil;
}

std::string WithPupilLine(std::string_view sessionText, const std::optional<Pupil>& pupil) {
  const size_t end = sessionText.find('\n');
  if (end == std::string_view::npos) return std::string(sessionText);
  std::string_view rest = sessionText.substr(end + 1);
  if (rest.substr(0, kLineStart.size()) == kLineStart) {
    const size_t next = rest.find('\n');
    rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
  }
  return std::string(sessionText.substr(0, end + 1)) + (pupil ? PupilLine(*pupil) : "") + std::string(rest);
}

std::string PupilFilePart(const Pupil& pupil) {
  std::string out;
  const std::string_view name = pupil.name;
  for (size_t pos = 0; pos < name.size() && out.size() < kMaxPupilFilePart;) {
    const char32_t cp = NextCodePoint(name, pos);
    const char ascii[2] = {static_cast<char>(cp), '\0'};
    const char* latin = nullptr;
    bool capital = false;
    if ((cp >= U'a' && cp <= U'z') || (cp >= U'A' && cp <= U'Z') || (cp >= U'0' && cp <= U'9')) {
      latin = ascii;
    } else if (cp >= U'а' && cp <= U'я') {
      latin = kLatin[cp - U'а'];
    } else if (cp >= U'А' && cp <= U'Я') {
      latin = kLatin[cp - U'А'];
      capital = true;
    } else if (cp == U'ё' || cp == U'Ё') {
      latin = "e";
      capital = cp == U'Ё';
    }
    if (latin == nullptr) {
      // Any other character parts words; ъ and ь give nothing.
      if (!out.empty() && out.back() != '-') out += '-';
      continue;
    }
    for (const char* c = latin; *c != '\0' && out.size() < kMaxPupilFilePart; ++c) {
      out += capital && c == latin ? static_cast<char>(*c - 'a' + 'A') : *c;
    }
  }
  while (!out.empty() && out.back() == '-') out.pop_back();
  return out;
}

}  // namespace kit::session
