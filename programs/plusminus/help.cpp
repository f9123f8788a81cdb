// The help panel over the middle of the screen.

#include "kit/graphics/graphics.h"
#include "kit/input/mouse_driver.h"
#include "programs/plusminus/executor.h"
#include "programs/plusminus/texts.h"

namespace plusminus {

void Executor::ShowHelpPanel() {
  kit::MouseHide();
  HelpImageSize = static_cast<uint16_t>(kit::ImageSize(120, 70, 520, 380));
  kit::GetImage(120, 70, 520, 380, HelpImage);
  kit::SetFillStyle(kit::SolidFill, 8);
  kit::Bar(120, 70, 520, 380);
  kit::SetColor(14);
  kit::MoveTo(120, 70);
  kit::LineTo(520, 70);
  kit::LineTo(520, 380);
  kit::LineTo(120, 380);
  kit::LineTo(120, 70);
  kit::SetTextStyle(0, 0, 1);
  kit::SetTextJustify(kit::CenterText, 1);
  DrawWords(kHelpHeading, 3, true);
  DrawWordsList(HelpAbout(), 2, true);
  DrawWords(kHelpHowHeading, 3, true);
  DrawWordsList(HelpHow(), 2, true);
  kit::SetColor(3);
  kit::OutTextXY(320, 340, kit::Text("* * *"));
  kit::MouseShow();
  // The click on Help may still be held: only a new press closes the panel.
  WaitLeftRelease();
  do {
    WaitLeftButton(PointerX, PointerY);
  } while (PointerX == 0 || PointerY == 0);
  PointerX = 0;
  kit::SetTextJustify(kit::LeftText, kit::TopText);
  kit::MouseHide();
  kit::PutImage(120, 70, HelpImage, kit::CopyPut);
  kit::MouseShow();
  HelpImage = kit::SavedImage();
  HelpImageSize = 0;
  // Buttons are polled: a press still held after closing would act on the button beneath.
  WaitLeftRelease();
}

}  // namespace plusminus
