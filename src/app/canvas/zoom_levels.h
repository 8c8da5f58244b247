// The canvas's zoom: its steps, the fitted scale and the zoomed extent of
// the picture. The document never sees a zoomed value: positions become
// twips of the 100 % image before they leave the canvas (view_transform.h).
#pragma once
#include <array>

#include <QString>

namespace zm::app {

inline constexpr double kZoomMin = 0.25;
inline constexpr double kZoomMax = 8.0;

// 25, 33 1/3, 50, 66 2/3, 100, 150, 200, 300, 400, 600 and 800 %.
const std::array<double, 11>& ZoomLevels();

// The level after `scale` going up or down; `scale` itself need not be a
// level (a fitted or pinched zoom steps to its neighbour). Stays within
// 25..800 %.
double ZoomStepIn(double scale);
double ZoomStepOut(double scale);

double ClampZoom(double scale);

// The scale that shows an image of `image_w` x `image_h` pixels whole in a
// frame of `frame_w` x `frame_h` pixels, with room for the centring margin
// so no scroll bar is needed; not snapped to a level, clamped to 25..800 %.
double FitZoom(int image_w, int image_h, int frame_w, int frame_h);

// Screen pixels an image extent of `pixels` takes at `scale`: every image
// pixel it touches, so exactly `pixels` at 100 %.
int ZoomedExtent(int pixels, double scale);

// The read-out text, e.g. "200%", "33⅓%".
QString ZoomText(double scale);

}  // namespace zm::app
