// The one view transform between the canvas's screen pixels at its zoom and
// twips of the 100 % image. A position comes in as an edge (a box's side
// lies between image pixels: the nearest boundary) or as a point (a polygon
// corner is an image pixel: the one under the pointer); twips go out as
// edges, as pixel centres (where corners are drawn) or as boxes.
#pragma once
#include <QPointF>
#include <QRectF>

namespace zm::app {

class ViewTransform {
 public:
  enum class Position { kEdge, kPoint };

  explicit ViewTransform(double scale = 1.0) : scale_(scale) {}
  double scale() const { return scale_; }

  // Twips of a screen position (pixels from the canvas's corner). At 100 %
  // p x 15 either way, as ever; zoomed, an edge is 15 x round(p / scale),
  // halves to even, and a point 15 x floor(p / scale).
  double ToTwips(double p, Position kind) const;
  double EdgeToTwips(double p) const { return ToTwips(p, Position::kEdge); }
  double PointToTwips(double p) const { return ToTwips(p, Position::kPoint); }
  // Twips of a length in screen pixels (a handle's reach).
  double LengthToTwips(double pixels) const;

  // Screen position of an edge at `twips`, and of the centre of the image
  // pixel that starts there.
  double EdgeToScreen(double twips) const;
  double CentreToScreen(double twips) const;
  // A box of twips (left, top, width, height) on screen, normalised so a
  // box dragged up or left still has its place.
  QRectF BoxToScreen(double left, double top, double width, double height) const;

  // Image pixels (fractional) shown at a screen position, and back.
  QPointF ScreenToImage(QPointF screen) const { return screen / scale_; }
  QPointF ImageToScreen(QPointF image) const { return image * scale_; }

 private:
  double scale_;
};

}  // namespace zm::app
