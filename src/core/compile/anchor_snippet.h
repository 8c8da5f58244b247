// The HTML anchor snippet that points a map server script at a map file and
// wraps the ISMAP image tag; CR LF line ends.
#pragma once
#include <string>

#include "core/compile/compile_text.h"
#include "core/document/region_store.h"

namespace zm {

// map_file_title: the map file's name without its folder. Uses script_path
// and the image attributes of props.
CompileText WriteAnchorSnippet(const ImagemapProperties& props, const std::string& image_file_name,
                               const std::string& map_file_title);

}  // namespace zm
