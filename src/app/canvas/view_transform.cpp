#include "app/canvas/view_transform.h"

#include <cmath>

#include "core/frame/units.h"

namespace zm::app {
namespace {

// Image pixels this close below a boundary are on it: a boundary shown at a
// fractional zoom (2/3) comes back a hair short of itself.
constexpr double kOnBoundary = 1e-6;

}  // namespace

double ViewTransform::ToTwips(double p, Position kind) const {
  if (scale_ == 1.0) return p * kTwipsPerPixel;
  const double image = p / scale_;
  if (kind == Position::kPoint) return kTwipsPerPixel * std::floor(image + kOnBoundary);
  return double(kTwipsPerPixel * NearHalfEven(image));
}

double ViewTransform::LengthToTwips(double pixels) const { return pixels * kTwipsPerPixel / scale_; }

double ViewTransform::EdgeToScreen(double twips) const { return twips / kTwipsPerPixel * scale_; }

double ViewTransform::CentreToScreen(double twips) const { return (twips / kTwipsPerPixel + 0.5) * scale_; }

QRectF ViewTransform::BoxToScreen(double left, double top, double width, double height) const {
  return QRectF(EdgeToScreen(left), EdgeToScreen(top), EdgeToScreen(width), EdgeToScreen(height)).normalized();
}

}  // namespace zm::app
