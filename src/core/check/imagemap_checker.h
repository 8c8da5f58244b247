// The imagemap checker: what keeps a compiled map from working in a browser
// (errors), what makes it hard to use or read aloud (warnings) and what the
// HTML5 output leaves out (notes), found on the compiled pixel geometry.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/check/coverage.h"
#include "core/document/region_store.h"
#include "core/image/image_size.h"

namespace zm {

enum class Severity { Error, Warning, Note };

struct Finding {
  int region = 0;          // 0: the document as a whole
  Severity severity = Severity::Note;
  std::string code;        // "E1".."E4", "W1".."W10", "N1", "N2"
  std::string message;
  std::vector<int> others;  // the other regions the finding names (W2, W3, W4, E4)
  bool operator==(const Finding&) const = default;
};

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
// about the image's edges (E3, W10) and the whole drawing area counts.
CheckReport CheckImagemap(const RegionStore& store, const ImagemapProperties& props,
                          std::optional<PixelSize> image_size);

const char* SeverityName(Severity s);
// "rectangle", "circle", "polygon" or "kind N".
std::string RegionKindName(int kind);

// "{file}: region {n} ({kind}): {severity} {code}: {message}", or without the
// region part for a document finding.
std::string FormatFinding(const std::string& file, const Finding& f, const RegionStore& store);

}  // namespace zm
