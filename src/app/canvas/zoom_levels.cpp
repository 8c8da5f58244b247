#include "app/canvas/zoom_levels.h"

#include <algorithm>
#include <cmath>

#include "core/frame/units.h"

namespace zm::app {
namespace {

// Two scales this close are the same level (2/3 computed two ways).
constexpr double kSame = 1e-9;
// Pixels of the centring margin (40 twips) and one more, so a fitted
// picture is strictly smaller than its frame.
constexpr int kFitMargin = 3;

}  // namespace

const std::array<double, 11>& ZoomLevels() {
  static const std::array<double, 11> levels = {0.25, 1.0 / 3, 0.5, 2.0 / 3, 1.0, 1.5, 2.0, 3.0, 4.0, 6.0, 8.0};
  return levels;
}

double ClampZoom(double scale) {
  if (!(scale > 0)) return 1.0;  // not a number
  return std::clamp(scale, kZoomMin, kZoomMax);
}

double ZoomStepIn(double scale) {
  for (double level : ZoomLevels())
    if (level > scale + kSame) return level;
  return kZoomMax;
}

double ZoomStepOut(double scale) {
  const auto& levels = ZoomLevels();
  for (auto it = levels.rbegin(); it != levels.rend(); ++it)
    if (*it < scale - kSame) return *it;
  return kZoomMin;
}

double FitZoom(int image_w, int image_h, int frame_w, int frame_h) {
  if (image_w <= 0 || image_h <= 0) return 1.0;
  const double room_w = std::max(1, frame_w - kFitMargin);
  const double room_h = std::max(1, frame_h - kFitMargin);
  return ClampZoom(std::min(room_w / image_w, room_h / image_h));
}

int ZoomedExtent(int pixels, double scale) {
  if (scale == 1.0) return pixels;
  return int(std::ceil(pixels * scale - kSame));
}

QString ZoomText(double scale) {
  if (std::abs(scale - 1.0 / 3) < kSame) return QStringLiteral("33⅓%");
  if (std::abs(scale - 2.0 / 3) < kSame) return QStringLiteral("66⅔%");
  return QStringLiteral("%1%").arg(NearHalfEven(scale * 100));
}

}  // namespace zm::app
