// The extension trailer of a .zon file: per-region alternative text and tool
// tip, stored after the end item where readers of the records never look.
// Records of the file's own item kinds: the text "Zonemark Extension 1", an
// int32 payload length, an int32 CRC-32 of every byte up to the end item's
// record, the UTF-8 JSON payload 128 bytes a record (the last zero-padded),
// and the text "End Zonemark Extension".
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/document/region_store.h"

namespace zm {

inline constexpr std::string_view kTrailerBanner = "Zonemark Extension 1";
inline constexpr std::string_view kTrailerEndBanner = "End Zonemark Extension";
inline constexpr std::size_t kMaxTrailerPayload = 1u << 20;
inline constexpr const char* kStaleTextsNotice =
    "Alternative texts stored in this file belong to an older version of it and were not loaded.";
inline constexpr const char* kDamagedTextsNotice =
    "The alternative texts stored in this file are damaged and were not loaded.";

// CRC-32 as in IEEE 802.3, zip and PNG (reflected 0xEDB88320; "123456789" gives 0xCBF43926).
std::uint32_t Crc32(std::string_view bytes);

// The document carries something only the trailer can hold: a region's
// alt, title or unknown keys, the picture's saved properties, or unknown
// top-level keys.
bool NeedsTrailer(const Document& doc);

// The JSON payload: {"regions":[{"alt":…,"title":…,…unknown keys},…],"image":{…},…unknown keys},
// "image" (picture_properties.h) only when the picture has saved properties.
std::string TrailerPayload(const Document& doc);

// The trailer records for `records` (the file up to and including its end
// item), or nullopt with the refusal in `error` when the payload is too long.
std::optional<std::string> EncodeTrailer(const Document& doc, std::string_view records, std::string* error);

// One region's texts as the trailer holds them.
struct RegionTexts {
  std::string alt;
  std::string title;
  std::string ext;  // unknown keys as a JSON object text, "" when none
};

struct TrailerRead {
  enum class Status {
    None,     // nothing after the end item, or bytes that do not begin a trailer
    Stale,    // a valid trailer whose CRC or region count does not match the records
    Damaged,  // a trailer begins (its banner, or the start of it) but is cut short,
              // its length is impossible, or its payload cannot be read
    Loaded,
  } status = Status::None;
  std::vector<RegionTexts> regions;  // Loaded: one per region, in order
  std::string extension_keys;        // Loaded: unknown top-level keys ("" when none)
  ImagemapProperties picture;        // Loaded: the picture's saved properties
};

// Reads the trailer that may follow the end item. `bytes` is the whole file,
// `records_end` the offset just past the end item's record and
// `region_count` the number of regions the records hold.
TrailerRead ReadTrailer(std::string_view bytes, std::size_t records_end, int region_count);

}  // namespace zm
