// Feeds arbitrary text to the JSON project reader. Besides not crashing or
// throwing: a project that reads writes back in the canonical layout, which
// reads again to the same document and writes the same text; and its records
// go through the .zon and back unchanged whenever its texts fit.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/document/any_project.h"
#include "core/document/json_project.h"
#include "core/document/project_file.h"

namespace {

bool SameRecords(const zm::Document& a, const zm::Document& b) {
  if (a.store.count() != b.store.count()) return false;
  for (int i = 1; i <= a.store.count(); ++i) {
    zm::RegionRecord x = a.store.region(i), y = b.store.region(i);
    // A .zon without its extension trailer holds no region texts.
    x.alt = y.alt = x.title = y.title = x.ext = y.ext = "";
    // Nothing reads a polygon's box fields; the .zon keeps them within 16 bits.
    if (x.kind == zm::kKindPolygon) {
      for (auto* f : {&x.top, &x.left, &x.height, &x.width, &y.top, &y.left, &y.height, &y.width})
        *f = std::clamp<std::int32_t>(*f, -32768, 32767);
    }
    if (!(x == y)) return false;
  }
  return a.props.map_name == b.props.map_name && a.props.default_URL == b.props.default_URL;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  zm::LooksLikeJsonProject(text);
  zm::ParseAnyProjectBytes(text, "/nonexistent/p.zon.json");
  zm::JsonProjectRead read = zm::ReadJsonProject(text);
  if (!read.ok) {
    if (read.error.empty() || read.document.store.count() != 0) std::abort();
    return 0;
  }
  const std::string canonical = zm::WriteJsonProject(read.document, read.image_item);
  zm::JsonProjectRead again = zm::ReadJsonProject(canonical);
  if (!again.ok || again.image_item != read.image_item ||
      again.document.extension_keys != read.document.extension_keys)
    std::abort();
  for (int i = 1; i <= read.document.store.count(); ++i)
    if (!(again.document.store.region(i) == read.document.store.region(i))) std::abort();
  if (zm::WriteJsonProject(again.document, again.image_item) != canonical) std::abort();

  auto zon = zm::EncodeProjectWithImageItem(read.document, read.image_item);
  if (!zon) return 0;  // a text that does not fit a record
  zm::LoadedProject loaded = zm::ParseProjectBytes(*zon, "/nonexistent/p.zon");
  if (loaded.verdict != zm::ProjectVerdict::Sound || !SameRecords(loaded.document, read.document)) std::abort();
  // Whatever a JSON project holds, the .zon written from it reads back whole.
  if (loaded.texts_damaged || loaded.texts_dropped) std::abort();
  return 0;
}
