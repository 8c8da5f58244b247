/*
 * Checks a document, and its picture size when given, against the limits of a .zon file and
 * returns the first thing that does not fit as a sentence, or nullopt when all fit. The picture is
 * checked first, then regions 1 to count in order, and the first failure ends the check.
 * GroupedNumber formats every number in those sentences.
 */
#include "core/document/zon_fit.h"

namespace zm {
namespace {

// Accepts the signed 16-bit range, -32768 to kZonMaxTwips (32767).
bool Fits16(std::int32_t v) { return v >= -32768 && v <= kZonMaxTwips; }

}  // namespace

std::string GroupedNumber(long long value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before a digit when the digits left, counting it, are a multiple of three: for
    // "1234567" that is at i=1 (6 left) and i=4 (3 left), giving "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return value < 0 ? "-" + out : out;
}

std::optional<std::string> ZonMisfit(const Document& doc, std::optional<PicturePixels> picture) {
  if (picture && (picture->width > kZonMaxImageSide || picture->height > kZonMaxImageSide))
    return "The picture is " + GroupedNumber(picture->width) + " \xC3\x97 " + GroupedNumber(picture->height) +
           " pixels; a .zon file holds pictures up to " + GroupedNumber(kZonMaxImageSide) + " pixels wide and high.";
  for (int i = 1; i <= doc.store.count(); ++i) {
    const std::string n = "Region " + GroupedNumber(i);
    // Only the first region past the limit is reported, because the check returns there.
    if (i > kZonMaxRegions)
      return n + " is one more than a .zon file holds: it holds up to " + GroupedNumber(kZonMaxRegions) +
             " regions.";
    const RegionRecord& r = doc.store.region(i);
    if (r.kind == kKindPolygon) {
      // A polygon's box fields mean nothing; its vertices are 32-bit in the file too.
      if (r.last_vertex > kZonMaxCorners)
        return n + " has " + GroupedNumber(r.last_vertex) + " corners; a .zon file holds polygons of up to " +
               GroupedNumber(kZonMaxCorners) + " corners.";
    } else if (!Fits16(r.left) || !Fits16(r.top) || !Fits16(r.width) || !Fits16(r.height)) {
      return n + " reaches beyond " + GroupedNumber(kZonMaxTwips) + " twips (" + GroupedNumber(kZonMaxImageSide) +
             " pixels), the farthest a .zon file holds.";
    } else if (r.last_vertex >= kZonMaxVertexEntries) {
      return n + " has more polygon points than a .zon file holds.";
    }
  }
  return std::nullopt;
}

}  // namespace zm
