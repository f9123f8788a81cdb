#include "programs/gridpaint/texts.h"

#include "kit/graphics/graphics.h"

namespace gridpaint {

void DrawTexts(std::span<const ScreenText> texts, bool ownColour) {
  for (const ScreenText& t : texts) {
    if (ownColour) kit::SetColor(t.colour);
    if (t.plain != nullptr) {
      kit::OutTextXY(t.x, t.y, kit::Text(t.plain));
    } else {
      kit::DrawGlyphText(t.x, t.y, t.colour, kit::Glyphs(t.glyphs));
    }
  }
}

namespace {

constexpr ScreenText kTitle[] = {
    {155, 10, 4, "Рисуем по клеткам: исполнитель Маляр"},
    {450, 10, 4, "", "2"},
};

constexpr LegendEntry kLegend[] = {
    {40, 14, "F5", "жёлтый"},
    {200, 2, "F6", "зелёный"},
    {360, 4, "F7", "красный"},
    {520, 1, "F8", "синий"},
};

constexpr ScreenText kKeyStrip[] = {
    {26, 35, 5, "Enter - запуск"},
    {180, 35, 5, "Backspace - сброс"},
    {340, 35, 5, "Пробел - стереть"},
    {479, 35, 5, "Esc - выход"},
};

// The second cell of each hint is left blank for the digit. The first hint's "F" comes before any
// glyph and takes the key strip's magenta, so no dash follows it to take that colour too.
constexpr ScreenText kHints[] = {
    {350, 55, 1, "F  помощь"}, {358, 55, 1, "", "1"},     {447, 55, 1, "F  помощь"},
    {455, 55, 1, "", "1"},     {544, 55, 1, "F  помощь"}, {552, 55, 1, "", "1"},
};

constexpr ScreenText kHelp[] = {
    // What the robot does; cell 18 of the first line is left blank for the number.
    {40, 80, 9, "Исполнитель Маляр   раскрашивает"},
    {185, 80, 9, "", "2"},
    {40, 90, 9, "клетки поля по твоей программе."},
    {40, 100, 9, "В ячейке программы запиши клетку:"},
    {40, 110, 9, "маленькую латинскую букву и номер"},
    {40, 120, 9, "строки. Цвет выбирают клавиши снизу."},
    {40, 140, 4, "Клавиши управления:"},
    // Key names.
    {40, 160, 12, "  Стрелки"},
    {40, 190, 12, "", "  BACKSPACE"},
    {40, 240, 12, "", "  ENTER"},
    {40, 260, 12, "  Пробел"},
    {40, 290, 12, "", "  ESC"},
    // What each key does.
    {140, 160, 10, "перейти к соседней"},
    {36, 170, 10, "ячейке программы."},
    {140, 190, 10, "начать заново: стереть"},
    {36, 200, 10, "программу и картинку поля  а рамку"},
    {236, 200, 10, "", ","},
    {36, 210, 10, "поставить на первую ячейку."},
    {36, 220, 10, "Осторожно: команды не вернуть!"},
    {140, 240, 10, "выполнить программу"},
    {140, 260, 10, "стереть одну команду"},
    {36, 270, 10, "в ячейке под рамкой."},
    {140, 290, 10, "закончить работу"},
    {40, 310, 11, "Нажми любую клавишу."},
};

}  // namespace

const kit::GlyphLiteral kRowLabels[3] = {"Номер", "Цвет", "Клетка"};

std::span<const ScreenText> TitleTexts() { return kTitle; }
std::span<const LegendEntry> Legend() { return kLegend; }
std::span<const ScreenText> KeyStripTexts() { return kKeyStrip; }
std::span<const ScreenText> HintTexts() { return kHints; }
std::span<const ScreenText> HelpTexts() { return kHelp; }

}  // namespace gridpaint
