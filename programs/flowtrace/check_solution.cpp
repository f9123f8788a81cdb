// Judging the solution: the trace table cell by cell and the typed result, then a screen for a
// right or a wrong solution that stays until Esc.
#include <string>

#include "kit/graphics/glyph_font.h"
#include "kit/graphics/graphics.h"
#include "kit/input/keyboard.h"
#include "kit/input/mouse_driver.h"
#include "kit/input/verdict_report.h"
#include "programs/flowtrace/flowtrace.h"

namespace flowtrace {

namespace {

// Capital of a CP866 Cyrillic small letter; every other code stays as it is.
uint8_t UpperCp866(uint8_t code) {
  if (code >= 0xA0 && code <= 0xAF) return static_cast<uint8_t>(code - 0x20);
  if (code >= 0xE0 && code <= 0xEF) return static_cast<uint8_t>(code - 0x50);
  if (code == 0xF1) return 0xF0;
  return code;
}

// True when text is word in some mix of capitals and small letters.
bool IsCaseFormOf(const Text& text, const Text& word) {
  if (text.size() != word.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (UpperCp866(text[i]) != UpperCp866(word[i])) return false;
  }
  return true;
}

const Text& Yes() {
  static const Text word = kit::Cp866("да");
  return word;
}

const Text& No() {
  static const Text word = kit::Cp866("нет");
  return word;
}

// The trace panel's column headers, line 1 and line 2 of each column; the expected table repeats
// them word for word.
const kit::GlyphString& ColumnHeader(int column, int line) {
  static const kit::GlyphString texts[3][2] = {{kit::Glyphs("Номер"), kit::Glyphs("строки")},
                                               {kit::Glyphs("Что"), kit::Glyphs("считаем")},
                                               {kit::Glyphs("Что"), kit::Glyphs("вышло")}};
  return texts[column - 1][line - 1];
}

// The words the flowchart writes beside its yes and no branches.
const kit::GlyphString& YesLabel() {
  static const kit::GlyphString text = kit::Glyphs("да");
  return text;
}
const kit::GlyphString& NoLabel() {
  static const kit::GlyphString text = kit::Glyphs("нет");
  return text;
}

}  // namespace

bool Flowtrace::TraceTableCorrect() {
  for (int row = 1; row <= 4; ++row) {
    for (int column = 1; column <= 2; ++column) {
      const Text& entered = EnteredTexts[row][column];
      const Text& expected = ExpectedTexts[row][column];
      if (entered == expected) continue;
      // Only the yes/no words may differ, and only in letter case.
      if ((expected == Yes() || expected == No()) && IsCaseFormOf(entered, expected)) continue;
      return false;
    }
  }
  return true;
}

void Flowtrace::ReportCheck(bool tableRight, bool answerRight) const {
  kit::Verdict verdict;
  verdict.kind = kit::Verdict::Kind::kTask;
  verdict.solved = tableRight && answerRight;
  verdict.mode = TaskMode;
  if (TaskMode >= 1 && TaskMode <= 3) {
    verdict.modeName = std::string(ModeLabel(TaskMode));
    verdict.task = TasksShown[static_cast<size_t>(TaskMode)];
  }
  verdict.tableRight = tableRight;
  verdict.answerRight = answerRight;
  kit::ReportVerdict(verdict);
}

void Flowtrace::CheckSolution() {
  int blinkColour = 9;
  kit::MouseHide();
  DrawPanel(330, 52, 610, 247);
  const bool answerRight = AnswerText == kit::IntToText(AnswerValue);
  const bool tableRight = TraceTableCorrect();
  const bool right = answerRight && tableRight;
  ReportCheck(tableRight, answerRight);

  if (right) {
    // Each line is as many cells long as it takes to end where its "!" or "." stands.
    kit::SetColor(1);
    kit::DrawGlyphText(360, 114, 1, kit::Glyphs("Вся задача решена правильно"));
    kit::OutTextXY(580, 118, "!");
    kit::DrawGlyphText(398, 156, 1, kit::Glyphs("Ты хорошо считаешь"));
    kit::OutTextXY(544, 160, ".");
    const kit::GlyphString banner = kit::Glyphs("МОЛОДЕЦ");
    uint8_t key = 0;
    do {
      blinkColour = blinkColour >= 14 ? 10 : blinkColour + 1;
      kit::SetColor(blinkColour);
      kit::OutTextXY(473, 140, "!!!         !!!");
      kit::DrawGlyphText(446, 136, blinkColour, banner);
      key = kit::ReadKey();
    } while (key != kit::kEsc);
  } else {
    kit::SetColor(4);
    kit::DrawGlyphText(370, 66, 4, kit::Glyphs("В решении допущена ошибка"));
    kit::OutTextXY(473, 70, "                         !");
    kit::SetColor(1);
    kit::DrawGlyphText(376, 82, 1, kit::Glyphs("Вот как нужно заполнить"));
    kit::DrawGlyphText(441, 96, 1, kit::Glyphs("таблицу"));
    kit::OutTextXY(473, 100, "       :");

    // The expected table, laid out like the trace table.
    kit::SetColor(0);
    for (int y = 113; y <= 233; y += 24) kit::Line(350, y, 590, y);
    for (int x = 350; x <= 590; x += 80) kit::Line(x, 113, x, 233);
    kit::SetColor(5);
    kit::SetTextJustify(0, 2);
    const int headerX[3] = {363, 442, 521};
    for (int column = 0; column < 3; ++column) {
      kit::DrawGlyphText(headerX[column], 117, 5, ColumnHeader(column + 1, 1));
      kit::DrawGlyphText(headerX[column], 127, 5, ColumnHeader(column + 1, 2));
    }
    for (int row = 1; row <= 4; ++row) kit::OutTextXY(387, 122 + 24 * row, kit::IntToText(row));
    kit::SetColor(0);
    for (int row = 1; row <= 4; ++row) {
      const int y = 122 + 24 * row;
      kit::OutTextXY(440, y, ExpectedTexts[row][1]);
      const Text& value = ExpectedTexts[row][2];
      if (IsCaseFormOf(value, No())) {
        kit::DrawGlyphText(520, y, 0, NoLabel());
      } else if (IsCaseFormOf(value, Yes())) {
        kit::DrawGlyphText(520, y, 0, YesLabel());
      } else {
        kit::OutTextXY(520, y, value);
      }
    }
    while (kit::ReadKey() != kit::kEsc) {
    }
  }
  kit::MouseHide();
}

}  // namespace flowtrace
