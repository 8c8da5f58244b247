// Feeds arbitrary bytes to the project reader. Besides not crashing, a file
// that reads must write back and read again to the same document.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/document/project_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto loaded = zm::ParseProjectBytes(bytes, "/nonexistent/p.zon");
  if (!loaded) return 0;
  const zm::Document& doc = loaded->document;
  if (doc.store.count() < 0 || doc.store.count() > zm::kMaxRegions) std::abort();
  // Only the file name of the image is written, so compare through a document
  // whose image path is that name.
  zm::Document again = doc;
  again.image_path = loaded->image_item;
  auto encoded = zm::EncodeProjectFile(again);
  if (!encoded) return 0;  // an image item with a full path may not fit once cut
  auto reread = zm::ParseProjectBytes(*encoded, "/nonexistent/p.zon");
  if (!reread || reread->layout != zm::ProjectLayout::Current || !reread->end_ok) std::abort();
  if (reread->document.store.count() != doc.store.count()) std::abort();
  for (int i = 1; i <= doc.store.count(); ++i)
    if (!(reread->document.store.region(i) == doc.store.region(i))) std::abort();
  if (reread->document.props.map_name != doc.props.map_name ||
      reread->document.props.default_URL != doc.props.default_URL)
    std::abort();
  return 0;
}
