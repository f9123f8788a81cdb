#pragma once
// Screen state and the drawing operations, on a 640x480 buffer of colour indices.

#include <cstdint>
#include <vector>

#include "kit/backends/framebuffer.h"
#include "kit/text/text.h"

namespace kit {

// GraphResult codes.
constexpr int grOk = 0;
constexpr int grNotDetected = -2;

// SetLineStyle styles and thicknesses, SetTextJustify values, PutImage modes, fill patterns.
constexpr int SolidLn = 0;
constexpr int DottedLn = 1;
constexpr int NormWidth = 1;
constexpr int ThickWidth = 3;
constexpr int LeftText = 0;
constexpr int CenterText = 1;
constexpr int RightText = 2;
constexpr int BottomText = 0;
constexpr int TopText = 2;
constexpr int CopyPut = 0;
constexpr int XorPut = 1;
constexpr int EmptyFill = 0;
constexpr int SolidFill = 1;
constexpr int WideDotFill = 10;
constexpr int CloseDotFill = 11;

// Opens graphics (driver 0 detects) and resets every drawing setting: screen colour 0, drawing
// colour 15, solid thin lines, solid fill in 15, 8x8 font at size 1, left/top text, point (0,0).
void InitGraph(int driver, int mode, const char* path);
int GraphResult();
std::string GraphErrorMsg(int code);

int GetMaxX();
int GetMaxY();

void SetColor(int colour);
int GetColor();
void SetLineStyle(int style, unsigned pattern, int thickness);
void SetFillStyle(int pattern, int colour);
void SetTextStyle(int font, int direction, int size);
void SetTextJustify(int horizontal, int vertical);

void PutPixel(int x, int y, int colour);
int GetPixel(int x, int y);
void Line(int x1, int y1, int x2, int y2);
void MoveTo(int x, int y);
void MoveRel(int dx, int dy);
void LineTo(int x, int y);
void LineRel(int dx, int dy);
int GetX();
int GetY();
void Rectangle(int x1, int y1, int x2, int y2);
void Circle(int x, int y, int radius);
// Arc counter-clockwise from start to end degrees (0 at 3 o'clock); start > end wraps through 0.
void Ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius);
void Bar(int x1, int y1, int x2, int y2);
void FloodFill(int x, int y, int border);

void OutTextXY(int x, int y, const Text& text);
int TextWidth(const Text& text);
int TextHeight(const Text& text);

// A saved rectangle of the screen. It owns its pixels and frees them itself.
class SavedImage {
 public:
  SavedImage() { ++live_; }
  SavedImage(const SavedImage& other);
  SavedImage(SavedImage&& other) noexcept;
  SavedImage& operator=(const SavedImage& other);
  SavedImage& operator=(SavedImage&& other) noexcept;
  ~SavedImage() { --live_; }

  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;

  bool empty() const { return width == 0 || height == 0; }
  // How many images exist at this moment, so tests can see that every one was released.
  static long LiveCount() { return live_; }

 private:
  static inline long live_ = 0;
};

// The packed 16-colour size of a saved rectangle: 6 + 4 * height * ceil(width / 8) bytes.
unsigned ImageSize(int x1, int y1, int x2, int y2);
void GetImage(int x1, int y1, int x2, int y2, SavedImage& image);
void PutImage(int x, int y, const SavedImage& image, int mode);

}  // namespace kit
