// Source areas (pixels) to regions (twips): t(v) = 15 x v rounded half to
// even, so whole pixels come back exactly through every compiler.
#pragma once
#include <cstdint>
#include <optional>

#include "core/document/region_store.h"
#include "core/import/source_map.h"

namespace zm {

// Twips of a pixel value; nullopt far outside any image.
std::optional<std::int64_t> PixelToTwips(double pixels);

// Appends the map's areas to the store in order (the first is front-most),
// noting each one imported, changed or skipped. Rectangles get ordered
// corners; a circle's box is t(cx) - t(r) wide 2 t(r); a polygon drops a last
// vertex equal to its first and finishes on a copy of its last vertex.
void AddAreasAsRegions(const SourceMap& map, RegionStore& store, ImportNotes& notes);

}  // namespace zm
