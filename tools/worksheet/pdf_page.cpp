#include "tools/worksheet/pdf_page.h"

#include <memory>

#include <cairo-pdf.h>
#include <fontconfig/fontconfig.h>

#include "kit/session/translation.h"
#include "tools/worksheet/sheet_words.h"

namespace worksheet {

namespace {

constexpr const char* kFont = "DejaVu Sans";

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

double Text(cairo_t* cr, double x, double baseline, std::string_view text, double size, bool bold, Align align) {
  const std::string s(text);
  cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, s.c_str(), &extents);
  if (align == Align::Centre) x -= extents.x_advance / 2;
  if (align == Align::Right) x -= extents.x_advance;
  cairo_move_to(cr, x, baseline);
  cairo_show_text(cr, s.c_str());
  return extents.x_advance;
}

void Rule(cairo_t* cr, double x1, double y1, double x2, double y2, double width) {
  cairo_set_line_width(cr, width);
  cairo_move_to(cr, x1, y1);
  cairo_line_to(cr, x2, y2);
  cairo_stroke(cr);
}

void PupilLine(cairo_t* cr, double x, double y, double width) {
  Text(cr, x, y, kNameLabel, 11);
  Rule(cr, x + 88, y + 2, x + width - 130, y + 2, 0.6);
  Text(cr, x + width - 120, y, kClassLabel, 11);
  Rule(cr, x + width - 80, y + 2, x + width, y + 2, 0.6);
}

void ReleaseFonts() {
  cairo_debug_reset_static_data();
  FcFini();
}

bool CheckCyrillicFont(std::string& error) {
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1), &cairo_surface_destroy);
  Context cr(cairo_create(surface.get()), &cairo_destroy);
  cairo_select_font_face(cr.get(), kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  const std::string letters = "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя·–";
  const cairo_status_t status =
      cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(cr.get()), 0, 0, letters.data(),
                                       static_cast<int>(letters.size()), &glyphs, &count, nullptr, nullptr, nullptr);
  bool found = status == CAIRO_STATUS_SUCCESS && count > 0;
  for (int i = 0; found && i < count; ++i) found = glyphs[i].index != 0;
  cairo_glyph_free(glyphs);
  if (!found) error = kit::session::_("no font with Cyrillic letters found (install fonts-dejavu-core)");
  return found;
}

bool MakePdf(const PdfMetadata& metadata, const std::function<void(cairo_t*)>& pages, std::string& pdf,
             std::string& error) {
  pdf.clear();
  Surface surface(cairo_pdf_surface_create_for_stream(&Append, &pdf, kPageWidth, kPageHeight), &cairo_surface_destroy);
  if (!metadata.title.empty()) {
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, metadata.title.c_str());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_SUBJECT, metadata.subject.c_str());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_KEYWORDS, metadata.keywords.c_str());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "flowtrace-worksheet");
  }
  Context cr(cairo_create(surface.get()), &cairo_destroy);
  pages(cr.get());
  cr.reset();
  cairo_surface_finish(surface.get());
  const cairo_status_t status = cairo_surface_status(surface.get());
  if (status != CAIRO_STATUS_SUCCESS) {
    error = kit::session::Fill(kit::session::_("cannot make the PDF: %s"), {cairo_status_to_string(status)});
    return false;
  }
  return true;
}

}  // namespace worksheet
