// The imagemap checker: what keeps a compiled map from working in a browser
// (errors), what makes it hard to use or read aloud (warnings) and what the
// HTML5 output leaves out (notes), found on the compiled pixel geometry.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/check/coverage.h"
#include "core/check/finding.h"
#include "core/compile/compile_gate.h"
#include "core/document/region_store.h"
#include "core/image/image_size.h"

namespace zm {

struct CheckReport {
  // Document findings first, then by region; within one, errors, warnings,
  // notes, each by code number.
  std::vector<Finding> findings;
  // Every pair of regions that share a pixel of the image, the front one
  // first: the order a drawing of the areas must keep.
  std::vector<OverlapPair> overlaps;
  int errors = 0, warnings = 0, notes = 0;
};

// The image size gives the pixels that count; without it nothing is said
// about the image's edges (E3, W10) and the whole drawing area counts. The
// compile gate's findings for `form` (E5-E7) are among the errors, so a
// check fails where that compile is refused.
CheckReport CheckImagemap(const RegionStore& store, const ImagemapProperties& props,
                          std::optional<PixelSize> image_size, OutputForm form = OutputForm::Web);

const char* SeverityName(Severity s);
// "rectangle", "circle", "polygon" or "kind N".
std::string RegionKindName(int kind);

// "{file}: region {n} ({kind}): {severity} {code}: {message}", or without the
// region part for a document finding.
std::string FormatFinding(const std::string& file, const Finding& f, const RegionStore& store);

}  // namespace zm
