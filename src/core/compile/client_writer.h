// The client-side HTML text: the IMG tag with USEMAP, the maker's comments and
// the MAP block with one AREA line per region, CR LF line ends.
#pragma once
#include <string>

#include "core/compile/compile_text.h"
#include "core/document/region_store.h"

namespace zm {

// image_file_name is the file name part of the document's image path.
CompileText WriteClientSide(const RegionStore& store, const ImagemapProperties& props,
                            const std::string& image_file_name);

// The image tag's optional attributes in their order: ALT, HSPACE, VSPACE,
// BORDER (always; 0 when empty), ALIGN, each with its leading space.
std::string ImageTagAttributes(const ImagemapProperties& props);

}  // namespace zm
