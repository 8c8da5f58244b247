// Feeds arbitrary bytes to the picture header readers (every format's size,
// AVIF/HEIC boxes, SVG root elements): a size is always within bounds, a
// refused SVG says why, and the ranges the decoder rewrites lie in the input.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/image/header_isobmff.h"
#include "core/image/header_svg.h"
#include "core/image/image_size.h"

namespace {

void CheckSize(const std::optional<zm::PixelSize>& size) {
  if (size && (size->width <= 0 || size->height <= 0 || size->width > 100000 || size->height > 100000)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckSize(zm::ReadImageSize(bytes));
  CheckSize(zm::ReadIsobmffSize(bytes));
  const zm::SvgHeader svg = zm::ReadSvgHeader(bytes);
  CheckSize(svg.size);
  if (svg.size && !svg.refusal.empty()) std::abort();
  if (svg.wrong_unit && svg.refusal.empty()) std::abort();
  if (svg.root_name_end > size) std::abort();
  for (const auto& [at, length] : svg.size_attributes)
    if (at > size || length > size - at || at < svg.root_name_end) std::abort();
  if (svg.size && !zm::LooksLikeSvg(bytes)) std::abort();
  return 0;
}
