// What a project of either form may hold beyond the records: the one text
// limit and the one nesting limit that every reader and writer of .zon and
// JSON projects applies, so a file the program wrote always opens.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "core/document/region_store.h"

namespace zm {

// A JSON project nests at most this many objects and lists. The .zon
// trailer's payload holds the same values one level flatter (unknown keys
// sit in the region and in the payload itself, not under "ext"), so its
// limit is one less: each form reads exactly what the other can hold.
inline constexpr std::size_t kMaxJsonProjectNesting = 64;
inline constexpr std::size_t kMaxTrailerNesting = kMaxJsonProjectNesting - 1;

// How deeply the objects and lists of a JSON text nest (0 for a scalar).
std::size_t JsonNesting(std::string_view json);

// True when an alt or title is longer than kMaxRegionText characters.
bool RegionTextTooLong(std::string_view text);

// False, with the refusal in `error`, when a region's alt or title is longer
// than kMaxRegionText characters.
bool RegionTextsFit(const Document& doc, std::string* error);

// The refusal of a project whose extension keys nest too deeply.
inline constexpr const char* kTooDeepToSave =
    "The extension keys of this project are nested too deeply to be saved in a project file.";

}  // namespace zm
