#include <algorithm>

#include "kit/graphics/glyph_font.h"
#include "kit/graphics/graphics.h"
#include "kit/input/keyboard.h"
#include "kit/input/timing.h"
#include "kit/input/verdict_report.h"
#include "kit/text/text.h"
#include "programs/hanoi/game.h"
#include "programs/hanoi/large_glyphs.h"

namespace hanoi {

namespace {

uint8_t AnswerFor(uint8_t key) {
  // Д/L and Н/Y share a key on the Russian layout, so either layout answers.
  const Text yes = kit::Cp866("Дд") + Text("Ll");
  const Text no = kit::Cp866("Нн") + Text("Yy");
  for (size_t i = 0; i < yes.size(); ++i) {
    if (key == yes[i]) return 1;
    if (key == no[i]) return 2;
  }
  return 0;
}

}  // namespace

void Hanoi::ShowResult() {
  kit::SetFillStyle(kit::SolidFill, 0);
  kit::Bar(50, 375, kit::GetMaxX() - 50, 450);

  kit::SetTextJustify(kit::CenterText, kit::CenterText);
  kit::SetTextStyle(0, 0, 1);
  kit::SetColor(5);
  kit::SetLineStyle(kit::SolidLn, 1, kit::NormWidth);
  const int least = (1 << DiscCount) - 1;
  const Text discText = kit::IntToText(DiscCount);
  const Text moveText = kit::IntToText(MoveCount);
  const Text surplusText = kit::IntToText(MoveCount - least);
  // Between its "-" and its "," the move count has room for four digits; a fifth moves the comma
  // one cell on, so that no mark touches a figure.
  const bool wideCount = moveText.size() > 4;

  kit::DrawGlyphText(173, 411, 5, kit::Glyphs("Успешно перенесена башня из    дисков"));
  kit::OutTextXY(320, 430,
                 wideCount ? "              -      ,                 - " : "              -     ,                  - ");
  kit::DrawGlyphText(157, 426, 5, kit::Glyphs("Сделано ходов"));
  kit::DrawGlyphText(357, 426, 5, kit::Glyphs("из них лишних"));
  kit::SetLineStyle(kit::SolidLn, 0, kit::ThickWidth);

  kit::SetColor(14);
  kit::OutTextXY(405, 415, discText);
  kit::OutTextXY(wideCount ? 302 : 298, 430, moveText);
  // A surplus of four or five digits starts where one of three does, clear of the "-" before it.
  kit::OutTextXY(std::max(492, 480 + kit::TextWidth(surplusText) / 2), 430, surplusText);
  kit::SetTextStyle(0, 0, 2);
  kit::Verdict verdict;
  verdict.kind = kit::Verdict::Kind::kTower;
  verdict.solved = true;
  verdict.discs = DiscCount;
  verdict.moves = MoveCount;
  verdict.least = least;
  kit::ReportVerdict(verdict);

  // The key that stops the banner stays in the buffer as the first answer.
  do {
    DrawBanner(1);
    kit::Delay(700);
    DrawBanner(9);
    kit::Delay(700);
  } while (!kit::KeyPressed());

  kit::SetFillStyle(kit::SolidFill, 0);
  kit::Bar(50, 375, kit::GetMaxX() - 50, 450);

  for (;;) {
    DrawQuestionGlyphs(1);
    kit::OutTextXY(320, 400, "   ? ( / )");
    const uint8_t answer = AnswerFor(kit::ReadKey());
    if (answer != 0) {
      EndChoice = answer;
      return;
    }
  }
}

}  // namespace hanoi
