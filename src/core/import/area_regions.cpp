/*
 * Turns image-map areas given in pixels into region records in twips and appends them to a
 * RegionStore, adding an import note for each area. Convert checks one area's numbers by shape and
 * builds its box or vertex list. It then copies the link, target, texts and carried attributes and
 * cuts long texts. AddAreasAsRegions enforces the store's region limit and a document-wide polygon
 * corner budget, counting the corners already stored before it adds any. Every coordinate passes
 * through PixelToTwips and a 32-bit check before it is stored.
 */
#include "core/import/area_regions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/document/carried_attributes.h"
#include "core/frame/text_encoding.h"
#include "core/frame/units.h"

namespace zm {
namespace {

// Pixel values beyond this give twips far outside every 32-bit field.
constexpr double kMaxPixels = 1e9;

// True when v fits int32_t, the type of every RegionRecord coordinate field.
bool Fits32(std::int64_t v) {
  return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

// Label used in notes; every shape other than Rect and Circle is called a polygon.
const char* ShapeName(AreaShape s) {
  switch (s) {
    case AreaShape::Rect: return "rectangle";
    case AreaShape::Circle: return "circle";
    default: return "polygon";
  }
}

// Result of one conversion: either a record or the reason the area was skipped.
struct Converted {
  std::optional<RegionRecord> record;
  std::string skipped;  // why, when there is no record
};

Converted Skip(std::string why) { return {std::nullopt, std::move(why)}; }

// The box of a rectangle or circle, when every edge fits the 32-bit fields.
bool SetBox(RegionRecord& r, std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height) {
  // Checks the right and bottom edges too, so left + width still fits the stored fields; the int64
  // sums cannot overflow because PixelToTwips bounds each input.
  if (!Fits32(left) || !Fits32(top) || !Fits32(width) || !Fits32(height) || !Fits32(left + width) ||
      !Fits32(top + height))
    return false;
  r.left = static_cast<std::int32_t>(left);
  r.top = static_cast<std::int32_t>(top);
  r.width = static_cast<std::int32_t>(width);
  r.height = static_cast<std::int32_t>(height);
  return true;
}

Converted Convert(const SourceArea& a, ImportNotes& notes) {
  const std::vector<double>& c = a.coords;
  RegionRecord r;
  const std::string beyond = "it reaches beyond the largest image a project can hold";
  switch (a.shape) {
    case AreaShape::Rect: {
      if (c.size() < 4) return Skip("a rectangle needs 4 numbers and has " + std::to_string(c.size()));
      if (c.size() > 4) AddNote(notes, {a.line, NoteKind::Changed, "numbers after the first 4 were ignored"});
      // min and max order the corners, e.g. coords 10,20,0,5 give x 0 to 150 and y 75 to 300
      // twips, so width 150 and height 225.
      auto x1 = PixelToTwips(std::min(c[0], c[2])), x2 = PixelToTwips(std::max(c[0], c[2]));
      auto y1 = PixelToTwips(std::min(c[1], c[3])), y2 = PixelToTwips(std::max(c[1], c[3]));
      r.kind = kKindRectangle;
      if (!x1 || !x2 || !y1 || !y2 || !SetBox(r, *x1, *y1, *x2 - *x1, *y2 - *y1)) return Skip(beyond);
      break;
    }
    case AreaShape::Circle: {
      if (c.size() < 3) return Skip("a circle needs 3 numbers and has " + std::to_string(c.size()));
      if (c.size() > 3) AddNote(notes, {a.line, NoteKind::Changed, "numbers after the first 3 were ignored"});
      // Checked on the pixel value before conversion; a radius of 0 is allowed and yields an empty
      // box.
      if (c[2] < 0) return Skip("a circle with a negative radius");
      auto cx = PixelToTwips(c[0]), cy = PixelToTwips(c[1]), rad = PixelToTwips(c[2]);
      r.kind = kKindCircle;
      // E.g. centre 10,10 with radius 4 gives cx 150 and rad 60, so a box at 90,90 of 120 by 120
      // twips.
      if (!cx || !cy || !rad || !SetBox(r, *cx - *rad, *cy - *rad, 2 * *rad, 2 * *rad)) return Skip(beyond);
      break;
    }
    case AreaShape::Poly: {
      std::size_t n = c.size();
      // The 6-number minimum is checked before an odd trailing number is dropped, so 7 numbers
      // make 3 vertices.
      if (n < 6) return Skip("a polygon needs at least 6 numbers and has " + std::to_string(n));
      if (n % 2 == 1) {
        AddNote(notes, {a.line, NoteKind::Changed, "an odd number of coordinates; the last one was ignored"});
        --n;
      }
      std::vector<VertexPoint> pts;
      // The first pair that falls outside the 32-bit range skips the whole polygon.
      for (std::size_t i = 0; i + 1 < n; i += 2) {
        auto x = PixelToTwips(c[i]), y = PixelToTwips(c[i + 1]);
        if (!x || !y || !Fits32(*x) || !Fits32(*y)) return Skip(beyond);
        pts.push_back({static_cast<std::int32_t>(*x), static_cast<std::int32_t>(*y)});
      }
      // The closing repeat of the first vertex is not an outline vertex.
      if (pts.size() > 1 && pts.back() == pts.front()) pts.pop_back();
      // Counted after the closing repeat is removed, e.g. 0,0,10,0,10,10,0,0 gives 4 points and
      // then 3 vertices.
      if (pts.size() > static_cast<std::size_t>(kMaxCorners))
        return Skip("a polygon of " + std::to_string(pts.size()) + " vertices (a region holds at most " +
                    std::to_string(kMaxCorners) + ")");
      r.kind = kKindPolygon;
      // last_vertex is the vertex count; slot pts.size() repeats the final vertex, so the array
      // holds count + 1 entries.
      r.last_vertex = static_cast<std::int32_t>(pts.size());
      r.vertices[pts.size()] = pts.back();
      for (std::size_t j = 0; j < pts.size(); ++j) r.vertices[j] = pts[j];
      break;
    }
  }
  r.url = a.url;
  r.target = a.target;
  r.alt = a.alt;
  r.title = a.title;
  SetAreaAttributes(r, a.attributes);
  // Each pass handles one text field; the limit counts UTF-8 characters, not bytes.
  for (auto [text, name] : {std::pair{&r.alt, "alternative text"}, std::pair{&r.title, "title"}}) {
    if (Utf8Length(*text) > kMaxRegionText) {
      *text = Utf8Left(*text, kMaxRegionText);
      AddNote(notes, {a.line, NoteKind::Changed, std::string("the ") + name + " was cut to 1000 characters"});
    }
  }
  return {r, {}};
}

}  // namespace

// Multiplies by twips per pixel and rounds half to even, e.g. 2.5 px is 37.5 and becomes 38, and
// 0.1 px is 1.5 and becomes 2; NaN, infinities and values beyond 1e9 pixels give nullopt.
std::optional<std::int64_t> PixelToTwips(double pixels) {
  if (!std::isfinite(pixels) || std::fabs(pixels) > kMaxPixels) return std::nullopt;
  return NearHalfEven(pixels * kTwipsPerPixel);
}

void AddAreasAsRegions(const SourceMap& map, RegionStore& store, ImportNotes& notes) {
  // Store regions are numbered from 1; corners already used by stored polygons count toward the
  // budget.
  std::int64_t corners = 0;
  for (int i = 1; i <= store.count(); ++i)
    if (store.region(i).kind == kKindPolygon) corners += store.region(i).last_vertex;
  for (const SourceArea& a : map.areas) {
    // Once the store is full, each later area is noted as skipped without being converted, so it
    // gets no conversion notes.
    if (store.count() >= kMaxRegions) {
      AddNote(notes, {a.line, NoteKind::Skipped,
                       std::string("a ") + ShapeName(a.shape) + ": only the first " + std::to_string(kMaxRegions) +
                           " regions are kept"});
      continue;
    }
    Converted c = Convert(a, notes);
    if (!c.record) {
      AddNote(notes, {a.line, NoteKind::Skipped, c.skipped});
      continue;
    }
    // Only polygons spend the corner budget; a polygon that would pass it is skipped, and a later,
    // smaller one can still fit.
    if (c.record->kind == kKindPolygon && corners + c.record->last_vertex > kMaxDocumentCorners) {
      AddNote(notes, {a.line, NoteKind::Skipped,
                       "a polygon past the " + std::to_string(kMaxDocumentCorners) + " corners an imagemap holds"});
      continue;
    }
    if (c.record->kind == kKindPolygon) corners += c.record->last_vertex;
    // The outline is built from the record for every shape, not only for polygons.
    PolygonOutline o;
    o.last_vertex = c.record->last_vertex;
    o.vertices = c.record->vertices;
    store.Append(*c.record, o);
    // After Append, store.count() is the new region's number.
    AddNote(notes, {a.line, NoteKind::Imported,
                     std::string(ShapeName(a.shape)) + " as region " + std::to_string(store.count())});
  }
}

}  // namespace zm
