// Map files and HTML hold one entry per line, so a value with a control
// character (a line break, NUL or another below 0x20) would split its line
// or the page: a compile refuses it. Such values come only from a
// hand-edited or damaged project.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/document/region_store.h"

namespace zm {

// What the compile writes: HTML carries each region's URL and target and
// the map name; a map file (NCSA, CERN) each region's URL and the default URL.
enum class CompiledInto { Html, MapFile };

// The first value that holds a control character.
struct ControlCharacterFault {
  int region = 0;         // 1-based; 0 for a property of the imagemap
  std::string field;      // "URL", "target", "map name", "default URL"
  std::string character;  // "a line feed (0x0A)"

  // "Region 3's URL holds a line feed (0x0A)", "The default URL holds a NUL
  // character (0x00)": a sentence without its full stop.
  std::string Describe() const;
};

// How the first control character in `text` is named, or nullopt when
// there is none.
std::optional<std::string> FirstControlCharacter(std::string_view text);

// The first fault in the values the compile writes (regions of the kinds
// that are written, in order, then the imagemap's property); nullopt when
// every value can be written.
std::optional<ControlCharacterFault> FindControlCharacter(const RegionStore& store, const ImagemapProperties& props,
                                                          CompiledInto into);

}  // namespace zm
