// Server-side map file texts: NCSA and CERN as the editor has always written
// them, and an Apache dialect that today's mod_imagemap reads as the editor shows.
#pragma once
#include <string>
#include <vector>

#include "core/compile/compile_text.h"
#include "core/document/region_store.h"

namespace zm {

enum class MapFormat { Ncsa, Cern, Apache };

// The whole map file text: LF line ends and a closing CR LF. Uses default_URL
// from props (the default line only when it is not empty); targets are never
// written. Only the Apache dialect adds warnings (regions left out, fill-rule
// differences); they name the region.
CompileText WriteMapFile(const RegionStore& store, const ImagemapProperties& props, MapFormat format,
                         std::vector<std::string>* warnings = nullptr);

}  // namespace zm
