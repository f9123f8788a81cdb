/*
 * Keeps the wording with its pixel positions and draws a line in two passes over one grid of
 * 8-pixel cells. The first pass draws the letters from the glyph numbers of GlyphPart, the second
 * fills the gaps with the built-in font. Both use the same glyph lookup, so they must change
 * together, or a character would be drawn twice or not at all.
 */
#include "programs/plusminus/texts.h"

#include <string>

#include "kit/graphics/graphics.h"
#include "kit/text/text.h"

namespace plusminus {

kit::GlyphString GlyphPart(std::string_view utf8) {
  std::string tokens;
  size_t pos = 0;
  bool first = true;
  while (pos < utf8.size()) {
    const char32_t cp = kit::NextCodePoint(utf8, pos);
    // The comma is added before the glyph is known, so a character without one leaves an empty
    // token and still takes its cell: letter, space, letter gives "n,,m".
    if (!first) tokens += ',';
    first = false;
    const int code = kit::UnicodeToCp866(cp);
    const int glyph = code < 0 ? 0 : kit::GlyphForCp866(static_cast<uint8_t>(code));
    if (glyph > 0) tokens += std::to_string(glyph);
  }
  return kit::Text::FromBytes(tokens);
}

void DrawWords(const Words& words, int colour, bool centred) {
  kit::DrawGlyphText(words.x, words.y, colour, GlyphPart(words.utf8));
  // Under (1,1) a character is centred on its point, so it goes to the middle of its cell.
  const int offset = centred ? 4 : 0;
  kit::SetColor(colour);
  const std::string_view utf8 = words.utf8;
  size_t pos = 0;
  // Counts characters, not UTF-8 bytes, and advances through both continues. In "   +3" the plus
  // is cell 3, so from x 140 it lands at 164, or at 168 when centred.
  for (int cell = 0; pos < utf8.size(); ++cell) {
    const char32_t cp = kit::NextCodePoint(utf8, pos);
    if (cp == U' ') continue;
    const int code = kit::UnicodeToCp866(cp);
    // A negative code has to be ruled out before the cast, which would turn it into an ordinary
    // byte.
    if (code < 0 || kit::GlyphForCp866(static_cast<uint8_t>(code)) > 0) continue;
    kit::Text mark;
    mark += static_cast<uint8_t>(code);
    kit::OutTextXY(words.x + 8 * cell + offset, words.y + offset, mark);
  }
}

void DrawWordsList(std::span<const Words> lines, int colour, bool centred) {
  for (const Words& w : lines) DrawWords(w, colour, centred);
}

const Words kTitle = {160, 20, "Исполнитель Плюс-Минус: получи десять!"};
const Words kStepRowLabel = {201, 332, "Номер"};
const Words kCommandRowLabel = {193, 357, "Команда"};
// The screen's steps pick these by index, and they sit inside the button frames drawn at x 90,
// 220, 350 and 477.
const Words kButtonLabels[4] = {
    {103, 417, "Помощь"},
    {232, 417, "Запуск"},
    {358, 417, "Стереть"},
    {492, 417, "Выход"},
};
const Words kSuccessMessage = {239, 248, "Молодец! Сосуд полон!"};
const Words kNotFullMessage = {243, 249, "Сосуд ещё не полон"};
const Words kEmptyMessage = {288, 249, "Сосуд пуст!"};

const Words kHelpHeading = {295, 86, "Помощь"};

namespace {

// From here a line has room for 47 cells before the panel's edge at x 520.
constexpr int16_t kHelpLeft = 140;

constexpr Words kHelpAbout[] = {
    {kHelpLeft, 101, "Исполнитель Плюс-Минус знает только"},
    {kHelpLeft, 111, "две команды:"},
    {kHelpLeft, 121, "   +3  - прибавить три,"},
    {kHelpLeft, 131, "   -2  - отнять два."},
    {kHelpLeft, 141, "В программе может быть до 5 команд."},
    {kHelpLeft, 151, "Исполнитель складывает их числа и"},
    {kHelpLeft, 161, "наливает в сосуд столько воды."},
    {kHelpLeft, 171, "Задача: налить сосуд ровно до 10."},
};

constexpr Words kHelpHow[] = {
    {kHelpLeft, 210, "Нажимай на круглые кнопки +3 и -2"},
    {kHelpLeft, 221, "на машине: каждое нажатие пишет"},
    {kHelpLeft, 232, "одну команду в таблицу программы."},
    {kHelpLeft, 245, "Кнопка \"Запуск\" выполняет программу"},
    {kHelpLeft, 256, "и показывает, что вышло в сосуде."},
    {kHelpLeft, 271, "Кнопка \"Стереть\" очищает таблицу и"},
    {kHelpLeft, 281, "сосуд: можно писать новую программу."},
    {kHelpLeft, 296, "Кнопка \"Помощь\" открывает эту"},
    {kHelpLeft, 306, "подсказку, щелчок мышью её закрывает."},
    {kHelpLeft, 321, "Кнопка \"Выход\" заканчивает работу."},
};

constexpr Words kNoMouse[] = {
    {256, 208, "Мышь не найдена."},
    {216, 224, "Этой программе нужна мышь."},
    {240, 240, "Нажми любую клавишу."},
};

}  // namespace

const Words kHelpHowHeading = {235, 196, "Как написать программу"};

std::span<const Words> HelpAbout() { return kHelpAbout; }
std::span<const Words> HelpHow() { return kHelpHow; }
std::span<const Words> NoMouseLines() { return kNoMouse; }

}  // namespace plusminus
