#include "kit/session/task_line.h"

#include <algorithm>
#include <cstdint>

#include "kit/session/task.h"

namespace kit::session {

namespace {

constexpr std::string_view kTarget = "# target ";
constexpr std::string_view kPainting = "# target painting ";
constexpr std::string_view kDrawing = "# target drawing ";
constexpr std::string_view kHex = "0123456789abcdef";
// The lines after the first that may hold it: the pupil's comes first.
constexpr int kLinesLookedAt = 2;

std::optional<Verdict> ReadPainting(std::string_view digits) {
  if (digits.size() != static_cast<size_t>(kGridSize * kGridSize)) return std::nullopt;
  Verdict v;
  v.kind = Verdict::Kind::kPainting;
  bool painted = false;
  for (size_t i = 0; i < digits.size(); ++i) {
    const size_t colour = kHex.find(digits[i]);
    if (colour == std::string_view::npos) return std::nullopt;
    v.squares[i / kGridSize][i % kGridSize] = static_cast<uint8_t>(colour);
    painted = painted || colour != 0;
  }
  return painted ? std::optional<Verdict>(v) : std::nullopt;
}

// Words of four node digits, one blank between them; each a line along the field's lines.
std::optional<Verdict> ReadDrawing(std::string_view words) {
  constexpr size_t kWord = 5;  // "0717 "
  if ((words.size() + 1) % kWord != 0 || (words.size() + 1) / kWord > kMaxTargetSegments) return std::nullopt;
  Verdict v;
  v.kind = Verdict::Kind::kDrawing;
  for (size_t at = 0; at < words.size(); at += kWord) {
    if (at + 4 < words.size() && words[at + 4] != ' ') return std::nullopt;
    int n[4];
    for (size_t k = 0; k < 4; ++k) {
      const char c = words[at + k];
      if (c < '0' || c > '0' + kFieldNodes) return std::nullopt;
      n[k] = c - '0';
    }
    if ((n[0] == n[2]) == (n[1] == n[3])) return std::nullopt;  // a point, or across the lines
    v.segments.push_back({n[0], n[1], n[2], n[3]});
  }
  return v;
}

}  // namespace

std::string TargetLine(const Verdict& target) {
  std::string line;
  if (target.kind == Verdict::Kind::kPainting) {
    line = kPainting;
    for (const auto& row : target.squares) {
      for (const uint8_t c : row) line += kHex[c & 15];
    }
  } else if (target.kind == Verdict::Kind::kDrawing) {
    const auto node = [](int n) { return n >= 0 && n <= kFieldNodes; };
    if (target.segments.empty() || target.segments.size() > kMaxTargetSegments) return {};
    line = kDrawing;
    for (const Segment& s : target.segments) {
      if (!node(s.x1) || !node(s.y1) || !node(s.x2) || !node(s.y2)) return {};
      for (const int n : {s.x1, s.y1, s.x2, s.y2}) line += static_cast<char>('0' + n);
      line += ' ';
    }
    line.pop_back();
  } else {
    return {};
  }
  return line + "\n";
}

std::optional<Verdict> ReadTarget(std::string_view line) {
  if (line.substr(0, kPainting.size()) == kPainting) return ReadPainting(line.substr(kPainting.size()));
  if (line.substr(0, kDrawing.size()) == kDrawing) return ReadDrawing(line.substr(kDrawing.size()));
  return std::nullopt;
}

std::optional<Verdict> ReadTargetLine(std::string_view text) {
  size_t end = text.find('\n');
  for (int i = 0; i < kLinesLookedAt && end != std::string_view::npos; ++i) {
    text.remove_prefix(end + 1);
    end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.substr(0, kTarget.size()) == kTarget) return ReadTarget(line);
  }
  return std::nullopt;
}

}  // namespace kit::session
