#pragma once
// What every printed sheet is made of: A4 pages through cairo, text in a font with Cyrillic,
// thin rules, and the pupil's name line.

#include <cairo.h>

#include <functional>
#include <string>
#include <string_view>

namespace worksheet {

// A4 in points, and the margin all round.
constexpr double kPageWidth = 595.28;
constexpr double kPageHeight = 841.89;
constexpr double kMargin = 42;

struct Box {
  double x, y, w, h;
};

enum class Align { Left, Centre, Right };

// text with its baseline at y; gives its width.
double Text(cairo_t* cr, double x, double baseline, std::string_view text, double size, bool bold = false,
            Align align = Align::Left);
void Rule(cairo_t* cr, double x1, double y1, double x2, double y2, double width);
// «Фамилия, имя ____ Класс ___» along the baseline y, across width from x.
void PupilLine(cairo_t* cr, double x, double y, double width);

struct PdfMetadata {
  std::string title;
  std::string subject;
  std::string keywords;
};

// The pages pages draws (each ended with cairo_show_page) as the bytes of a PDF; false, with the
// reason, when cairo could not make them.
bool MakePdf(const PdfMetadata& metadata, const std::function<void(cairo_t*)>& pages, std::string& pdf,
             std::string& error);

// Gives back what cairo keeps for the whole run (its fonts), before the program ends.
void ReleaseFonts();

// True when cairo finds a font that has the Cyrillic letters the pages use; otherwise false, with
// what to do about it.
bool CheckCyrillicFont(std::string& error);

}  // namespace worksheet
