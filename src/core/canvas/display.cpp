// The display model: outlines, side lines and hit shapes kept per region.
#include <algorithm>
#include <cmath>

#include "core/canvas/canvas_internal.h"

namespace zm {

using canvas_detail::Near;

// Keeps the per-region display model in step with the document: box outlines, polygon side lines
// keyed by line number, and hit shapes. Each setter adds the changed slot to pending_ and passes
// the shape's extent before and after the change to TouchArea, so the painter repaints only the
// union of the old and new areas. The rebuild methods read a region from the store and lay out its
// outline, sides and hit shape in standard_colour. BoxExtent normalises negative sizes and adds
// one past the ceiling because right and bottom are exclusive: Left 10.5 and Width -5 give left 5
// and right 12.
TwipsRect CanvasModel::BoxExtent(const OutlineShape& s) {
  if (!s.loaded || !s.visible) return {};
  double l = std::min(s.Left, s.Left + s.Width), r = std::max(s.Left, s.Left + s.Width);
  double t = std::min(s.Top, s.Top + s.Height), b = std::max(s.Top, s.Top + s.Height);
  return {static_cast<std::int64_t>(std::floor(l)), static_cast<std::int64_t>(std::floor(t)),
          static_cast<std::int64_t>(std::ceil(r)) + 1, static_cast<std::int64_t>(std::ceil(b)) + 1};
}

// A hidden line covers nothing. Otherwise its ends are sorted, so x1 3.2 and x2 1 give left 1 and
// right 5.
TwipsRect CanvasModel::LineExtent(const SideLine& s) {
  if (!s.visible) return {};
  return {static_cast<std::int64_t>(std::floor(std::min(s.x1, s.x2))),
          static_cast<std::int64_t>(std::floor(std::min(s.y1, s.y2))),
          static_cast<std::int64_t>(std::ceil(std::max(s.x1, s.x2))) + 1,
          static_cast<std::int64_t>(std::ceil(std::max(s.y1, s.y2))) + 1};
}

const OutlineShape* CanvasModel::shpRectangle(int i) const {
  // An index outside 0..kMaxRegions gives nullptr before the table is read.
  if (i < 0 || i > kMaxRegions) return nullptr;
  const OutlineShape& s = outlines_[i];
  return s.loaded && s.kind == kKindRectangle ? &s : nullptr;
}

const OutlineShape* CanvasModel::shpCircle(int i) const {
  if (i < 0 || i > kMaxRegions) return nullptr;
  const OutlineShape& s = outlines_[i];
  return s.loaded && s.kind == kKindCircle ? &s : nullptr;
}

const SideLine* CanvasModel::linPolySide(std::int32_t k) const {
  auto it = sides_.find(k);
  return it == sides_.end() ? nullptr : &it->second;
}

// A current_region that is no longer live counts as no selection.
int CanvasModel::selected_region() const { return Live(doc_.current_region) ? doc_.current_region : -1; }

std::pair<std::int32_t, std::int32_t> CanvasModel::selected_sides() const {
  const int i = selected_region();
  // {1, 0} has first > last, so a loop from first to last runs zero times.
  if (i == -1 || doc_.store.region(i).kind != kKindPolygon) return {1, 0};
  const PolygonOutline& o = doc_.store.outline(i);
  return {o.first_line, o.last_line};
}

void CanvasModel::SetOutline(int i, const OutlineShape& shape) {
  pending_.outlines.push_back(i);
  // The old extent is touched before it is overwritten, so the area the shape leaves is repainted
  // as well. loaded is then forced true, whatever the caller passed.
  TouchArea(BoxExtent(outlines_[i]));
  outlines_[i] = shape;
  outlines_[i].loaded = true;
  TouchArea(BoxExtent(outlines_[i]));
}

void CanvasModel::UnloadOutline(int i) {
  // An outline that is already unloaded reports nothing. The cleared shape has no extent, so only
  // the old area is touched.
  if (!outlines_[i].loaded) return;
  pending_.outlines.push_back(i);
  TouchArea(BoxExtent(outlines_[i]));
  outlines_[i] = OutlineShape{};
}

void CanvasModel::SetOutlineBox(int i, double left, double top, double width, double height) {
  OutlineShape s = outlines_[i];
  // An exact match skips the update, so nothing is reported or repainted.
  if (s.Left == left && s.Top == top && s.Width == width && s.Height == height) return;
  s.Left = left;
  s.Top = top;
  s.Width = width;
  s.Height = height;
  SetOutline(i, s);
}

void CanvasModel::SetOutlineColour(int i, std::uint32_t colour) {
  // A colour change leaves the extent as it is, so one TouchArea covers it.
  if (!outlines_[i].loaded || outlines_[i].colour == colour) return;
  outlines_[i].colour = colour;
  pending_.outlines.push_back(i);
  TouchArea(BoxExtent(outlines_[i]));
}

void CanvasModel::SetSide(std::int32_t k, const SideLine& line) {
  auto it = sides_.find(k);
  if (it != sides_.end()) {
    const SideLine& old = it->second;
    // An identical line returns without reporting anything.
    if (old.x1 == line.x1 && old.y1 == line.y1 && old.x2 == line.x2 && old.y2 == line.y2 &&
        old.visible == line.visible && old.colour == line.colour)
      return;
    pending_.sides.push_back(k);
    TouchArea(LineExtent(old));
    it->second = line;
  } else {
    pending_.sides.push_back(k);
    // it is end() here, which is a valid hint. A new line has no old extent, so only its new one
    // is touched below.
    sides_.emplace_hint(it, k, line);
  }
  TouchArea(LineExtent(line));
}

void CanvasModel::UnloadSide(std::int32_t k) {
  auto it = sides_.find(k);
  if (it == sides_.end()) return;
  pending_.sides.push_back(k);
  TouchArea(LineExtent(it->second));
  sides_.erase(it);
}

void CanvasModel::ColourPolygonSides(int n, std::uint32_t colour) {
  if (!Live(n)) return;
  const PolygonOutline& o = doc_.store.outline(n);
  // Only lines first_line..last_line are visited. Sides that already have the colour are skipped
  // and not reported.
  for (auto it = sides_.lower_bound(o.first_line); it != sides_.end() && it->first <= o.last_line; ++it) {
    if (it->second.colour == colour) continue;
    it->second.colour = colour;
    pending_.sides.push_back(it->first);
    TouchArea(LineExtent(it->second));
  }
}

void CanvasModel::BuildBoxHit(int i, int kind, std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b) {
  hits_[i] = kind == kKindCircle ? HitShape::Ellipse(l, t, r, b) : HitShape::Rectangle(l, t, r, b);
}

void CanvasModel::BuildPolygonHit(int i, const VertexPoint* pts, int count) {
  // count is clamped to 0..kMaxVertexEntries before the hit shape is built.
  hits_[i] = HitShape::Polygon(pts, std::clamp(count, 0, kMaxVertexEntries));
}

void CanvasModel::RebuildPolygonSides(int i) {
  Scope scope(*this);
  if (i < 1 || i > kMaxRegions) return;
  const PolygonOutline& o = doc_.store.outline(i);
  std::int32_t count = o.last_line - o.first_line + 1;
  // A missing or too-large line range leaves the existing sides untouched.
  if (o.first_line < 1 || count < 1 || count > kMaxVertexEntries) return;
  std::uint32_t colour = static_cast<std::uint32_t>(settings_.standard_colour);
  for (std::int32_t j = 0; j < count; ++j) {
    const VertexPoint& a = o.vertices[j];
    const VertexPoint& b = j + 1 < count ? o.vertices[j + 1] : o.vertices[0];
    SetSide(o.first_line + j, SideLine{double(a.x), double(a.y), double(b.x), double(b.y), true, colour});
  }
}

void CanvasModel::UnloadPolygonSides(int i) {
  Scope scope(*this);
  if (i < 1 || i > kMaxRegions) return;
  const PolygonOutline& o = doc_.store.outline(i);
  for (std::int32_t k = o.first_line; k <= o.last_line; ++k) UnloadSide(k);
}

void CanvasModel::RebuildRegionDisplay(int i) {
  Scope scope(*this);
  if (!Live(i)) return;
  const RegionRecord& r = doc_.store.region(i);
  std::uint32_t colour = static_cast<std::uint32_t>(settings_.standard_colour);
  switch (r.kind) {
    case kKindRectangle:
    case kKindCircle: {
      OutlineShape s;
      s.kind = r.kind;
      s.Left = r.left;
      s.Top = r.top;
      s.Width = r.width;
      s.Height = r.height;
      s.visible = true;
      s.colour = colour;
      SetOutline(i, s);
      // Right and bottom are summed in 64 bits, so left + width cannot overflow an int32.
      BuildBoxHit(i, r.kind, r.left, r.top, std::int64_t{r.left} + r.width, std::int64_t{r.top} + r.height);
      break;
    }
    case kKindPolygon: {
      // A polygon has no box outline; any outline left from an earlier kind is unloaded.
      UnloadOutline(i);
      RebuildPolygonSides(i);
      const PolygonOutline& o = doc_.store.outline(i);
      // The span covers last_vertex + 1 entries (std::max keeps it non-negative), while the hit
      // shape uses last_vertex of them.
      BuildPolygonHit(i, doc_.store.outline(i).vertices.First(static_cast<std::size_t>(std::max(o.last_vertex, 0)) + 1),
                      o.last_vertex);
      break;
    }
    default:
      // Any other kind gets no outline and an empty hit shape.
      UnloadOutline(i);
      hits_[i] = HitShape{};
      break;
  }
}

void CanvasModel::TearDown(int i) {
  // The store's kind and line range are read here, so the region's record must still be in place
  // when this runs.
  UnloadOutline(i);
  if (doc_.store.region(i).kind == kKindPolygon) UnloadPolygonSides(i);
  hits_[i] = HitShape{};
}

}  // namespace zm
