// The worst-case document the benchmarks measure: a 2184 x 2184 pixel
// canvas (the largest the 16-bit twips fields allow) holding 100 polygons
// of 100 vertices each, every one spanning the whole image, with long URLs,
// targets and every imagemap property filled in.
#pragma once
#include <string>

#include "core/canvas/canvas_model.h"
#include "core/document/region_store.h"

namespace zm::bench {

inline constexpr int kImagePixels = 2184;
inline constexpr int kCanvasTwips = kImagePixels * 15;

// Sawtooth: every polygon spans the whole image, so every side crosses the
// visible frame and every bounding box holds the pointer (the adversarial
// case). Tiled: each polygon is a 100-corner star in its own cell of a
// 10 x 10 grid over the image (a full but orderly map).
enum class Layout { Sawtooth, Tiled };

// The document alone (store and properties); image_path is left to the caller.
Document WorstCaseDocument(Layout layout = Layout::Sawtooth);

// Shows the document's regions in the model the way opening a project does
// (outlines, side lines and hit shapes), on a canvas of the worst-case size.
void ShowInModel(Document& doc, CanvasModel& model);

// A point in twips that lies inside every region's bounding box but inside
// no region, so a hit test has to run every polygon's winding test.
struct TwipsPoint {
  double x, y;
};
TwipsPoint MissEverywherePoint(const CanvasModel& model);

}  // namespace zm::bench
