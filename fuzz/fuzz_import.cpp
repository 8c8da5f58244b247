// Feeds arbitrary bytes to one import parser (chosen at build time: HTML,
// NCSA or CERN). Besides not crashing: every map converts to a document the
// store and both project files can hold, every compiler takes it, and every
// skip or change is reported with a line inside the file.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/compile/client_writer.h"
#include "core/compile/map_writer.h"
#include "core/document/json_project.h"
#include "core/import/importer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  zm::DetectImportFormat(bytes);
  zm::ImportSource source = zm::ReadImportSource(bytes, zm::ImportFormat::ZONEMARK_IMPORT_FORMAT, "/x/shop.map");
  if (!source.ok()) return 0;
  const int lines = static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n') +
                                     std::count(bytes.begin(), bytes.end(), '\r')) + 1;
  const int maps = static_cast<int>(source.file.maps.size());
  zm::DefaultMapIndex(source.file);
  for (int m = 0; m < std::min(maps, 3); ++m) {
    zm::MapChoiceLabel(source.file.maps[static_cast<std::size_t>(m)]);
    zm::ImportedMap imported = zm::BuildImportedMap(source, m);
    const zm::RegionStore& store = imported.document.store;
    if (store.count() < 0 || store.count() > zm::kMaxRegions) std::abort();
    for (int i = 1; i <= store.count(); ++i) {
      const zm::RegionRecord& r = store.region(i);
      if (r.kind == zm::kKindPolygon) {
        if (r.last_vertex < 1 || r.last_vertex >= zm::kMaxVertexEntries) std::abort();
        if (!(r.vertices[r.last_vertex] == r.vertices[r.last_vertex - 1])) std::abort();
      } else if (r.kind == zm::kKindRectangle || r.kind == zm::kKindCircle) {
        if (r.width < 0 || r.height < 0) std::abort();
      } else {
        std::abort();
      }
    }
    for (const zm::ImportNote& note : imported.notes)
      if (note.line < 0 || note.line > lines || note.text.empty()) std::abort();
    zm::WriteClientSide(store, imported.document.props, imported.document.image_path);
    zm::WriteMapFile(store, imported.document.props, zm::MapFormat::Ncsa);
    zm::WriteMapFile(store, imported.document.props, zm::MapFormat::Apache);
    zm::JsonProjectRead read = zm::ReadJsonProject(zm::WriteJsonProject(imported.document, "shop.gif"));
    if (!read.ok || read.document.store.count() != store.count()) std::abort();
  }
  return 0;
}
