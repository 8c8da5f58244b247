// What a .zon project file can hold, and the one check of whether a
// document fits it. Its 16-bit records hold fewer regions, corners and
// twips than the editor and the other formats; the editor's Save and
// zonemark-compile's --format zon both refuse through ZonMisfit.
#pragma once
#include <optional>
#include <string>

#include "core/document/region_store.h"

namespace zm {

inline constexpr int kZonMaxRegions = 100;
inline constexpr int kZonMaxVertexEntries = 101;  // 100 corners and the finishing point
inline constexpr int kZonMaxCorners = kZonMaxVertexEntries - 1;
inline constexpr int kZonMaxTwips = 32767;        // box fields are 16-bit
inline constexpr int kZonMaxImageSide = 2184;     // 32767 twips / 15 per pixel

struct PicturePixels {
  int width = 0;
  int height = 0;
};

// The first thing of `doc` (and of its picture, when known) that a .zon file
// cannot hold, as a sentence naming it; nullopt when the document fits.
// In order: the picture, then each region by number (its place past the
// 100th, its corners, a box field beyond 16-bit twips).
std::optional<std::string> ZonMisfit(const Document& doc, std::optional<PicturePixels> picture = std::nullopt);

// A whole number with thousands separated by commas ("4,000").
std::string GroupedNumber(long long value);

}  // namespace zm
