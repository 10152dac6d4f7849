// Text: one line of text in one colour and font, anchored at its lower-left corner or at its
// center; measured in pixels, so it keeps its size on screen whatever the world window.
#pragma once

#include "framework/core/anim_object.h"
#include "framework/objects/anim_object_impl.h"

class TextImpl : public AnimObjectImpl {
 public:
  // A null fontName takes the font current at this moment; a null text is the empty text.
  TextImpl(View* view, int visible, double x, double y, const char* colorName,
           const char* fontName, const char* text, int centered);

  void KindTrans(const char* type, double a, double b) override;
  AnimObjectImpl* Clone() const override;
  void Draw() override;
  void Erase() override;
  Location* Locate(int part) override;
  void BoundingBox(double* minX, double* minY, double* maxX, double* maxY) override;
  PaintTraits Traits() override;  // the footprint is the glyphs' pixels, which may overhang the box

  // Fields after the base's; (x, y) is the reference point.
  char colorName[32] = {};
  int color = 0;
  char fontName[128] = {};  // empty when the current font was taken
  int font = 0;
  char text[128] = {};
  int centered = 0;  // 0: (x, y) is the lower-left corner; else the center
  // The pixel measures of text in font, from text_info.
  int textWidth = 0;
  int textXOffset = 0;
  int textHeight = 0;
  int textYOffset = 0;

 private:
  TextImpl(const TextImpl& other) = default;
  void Measure();
  // The four measures as world lengths at the view's current scale.
  void WorldExtents(double* w, double* h, double* xo, double* yo) const;
  void Paint(int colorIndex);
  platform::PixelRect GlyphFootprint();
  // The pixel point drawString anchors the text at: the left end of its cell's bottom edge.
  void PixelAnchor(int* px, int* py) const;
};

class Text : public AnimObject {
 public:
  Text(View* view, int visible, double x, double y, const char* colorName, const char* fontName,
       const char* text, int centered);
};
