#include "core/check/coverage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "core/document/region_index.h"

namespace zm {
namespace {

using Word = std::uint64_t;
// Two words at once in the sweep along the regions.
using Bits = unsigned __int128;

Bits Load(const Word* w) { return Bits(w[0]) | (Bits(w[1]) << 64); }
void Store(Word* w, Bits b) {
  w[0] = static_cast<Word>(b);
  w[1] = static_cast<Word>(b >> 64);
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {  // b > 0
  std::int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return -FloorDiv(-a, b); }

// Flips bits a..b-1.
void FlipRange(Word* bits, std::int64_t a, std::int64_t b) {
  if (a >= b) return;
  const std::int64_t wa = a >> 6, wb = (b - 1) >> 6;
  const Word first = ~Word(0) << (a & 63);
  const Word last = ~Word(0) >> (63 - ((b - 1) & 63));
  if (wa == wb) {
    bits[wa] ^= first & last;
    return;
  }
  bits[wa] ^= first;
  for (std::int64_t w = wa + 1; w < wb; ++w) bits[w] = ~bits[w];
  bits[wb] ^= last;
}

// Where the bit rows of all regions live: words in pairs, the pair of every
// region side by side, so one sweep along a pair of words visits the regions
// front to back in one run of memory. Word w of region i is at At(w, i).
struct Layout {
  std::size_t regions;  // regions a pair holds (region numbers 0..regions-1)
  std::size_t At(std::int64_t w, int i) const {
    return ((static_cast<std::size_t>(w) >> 1) * regions + static_cast<std::size_t>(i)) * 2 + (w & 1);
  }
};

// Sets bits a..b (inclusive) of region i's row.
void SetRange(Word* bits, const Layout& at, int i, std::int64_t a, std::int64_t b) {
  const std::int64_t wa = a >> 6, wb = b >> 6;
  const Word first = ~Word(0) << (a & 63);
  const Word last = ~Word(0) >> (63 - (b & 63));
  if (wa == wb) {
    bits[at.At(wa, i)] |= first & last;
    return;
  }
  bits[at.At(wa, i)] |= first;
  for (std::int64_t w = wa + 1; w < wb; ++w) bits[at.At(w, i)] = ~Word(0);
  bits[at.At(wb, i)] |= last;
}

bool AnyInSpan(const Word* bits, const Layout& at, int i, int lo, int hi, std::int64_t a, std::int64_t b) {
  if (a > b) return false;
  const std::int64_t wa = std::max<std::int64_t>(a >> 6, lo), wb = std::min<std::int64_t>(b >> 6, hi);
  for (std::int64_t w = wa; w <= wb; ++w) {
    Word m = bits[at.At(w, i)];
    if (w == (a >> 6)) m &= ~Word(0) << (a & 63);
    if (w == (b >> 6)) m &= ~Word(0) >> (63 - (b & 63));
    if (m) return true;
  }
  return false;
}

// A polygon's row of pixels kept from one row to the next. Even-odd inside
// means an odd number of crossings left of the point, so each crossing
// toggles every column right of it: a parity row changed only where a
// crossing's column moves. Edges are visited only at the rows where that
// happens (an event), so a near-vertical side costs one visit per column it
// moves, not one per row. Points exactly on the outline (a crossing on a
// whole column, a vertex, a horizontal side) are added on top.
class PolygonRows {
 public:
  struct Event {
    int polygon, edge;
  };

  PolygonRows(const std::vector<PixelShape::Point>& points, std::int64_t width)
      : width_(width), odd_(static_cast<std::size_t>((width + 63) / 64), 0) {
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
      const auto& p = points[i];
      const auto& q = points[(i + 1) % n];
      // As PixelShape: a side holds its start and not its end.
      if (p == q) continue;
      if (p.y == q.y) {
        extras_.push_back(p.x < q.x ? Extra{p.y, p.x, q.x - 1} : Extra{p.y, q.x + 1, p.x});
      } else {
        extras_.push_back({p.y, p.x, p.x});
        const auto& top = p.y < q.y ? p : q;
        const auto& bottom = p.y < q.y ? q : p;
        edges_.push_back({top.y, bottom.y, top.x, bottom.x - top.x, bottom.y - top.y});
      }
    }
    std::sort(extras_.begin(), extras_.end(), [](const Extra& a, const Extra& b) { return a.y < b.y; });
  }

  // Schedules every edge's first visit; rows y0..y1 will be swept.
  template <typename Schedule>
  void Begin(int polygon, std::int64_t y0, std::int64_t y1, Schedule&& schedule) {
    for (std::size_t e = 0; e < edges_.size(); ++e) {
      const Edge& edge = edges_[e];
      if (edge.yb <= y0 || edge.ya > y1) continue;
      schedule(std::max(edge.ya, y0), Event{polygon, static_cast<int>(e)});
    }
  }

  // Visits an edge at row y (it begins, moves, or ends here); `schedule`
  // receives its next visit.
  template <typename Schedule>
  void Visit(int edge_index, std::int64_t y, Schedule&& schedule) {
    Edge& e = edges_[edge_index];
    const std::int64_t old_toggle = e.active ? e.toggle : width_;
    // A toggle moving from a to b flips the row from a on and from b on;
    // the ends are gathered and flipped once per row (Finish), so an edge
    // ending where the next begins flips only the columns between them.
    auto flip = [&](std::int64_t a, std::int64_t b) {
      if (a == b) return;
      if (a < width_) ends_.push_back(a);
      if (b < width_) ends_.push_back(b);
    };
    if (y >= e.yb) {
      e.active = false;
      flip(old_toggle, width_);
      SetOnGrid(edge_index, false);
      return;
    }
    const std::int64_t num = (y - e.ya) * e.dx;
    const std::int64_t whole = FloorDiv(num, e.dy);
    const bool on_grid = num - whole * e.dy == 0;
    e.q = e.xa + whole;
    e.active = true;
    e.toggle = std::clamp<std::int64_t>(e.q + 1, 0, width_);
    flip(old_toggle, e.toggle);
    // Its top vertex counts as the start of a side or not at all.
    SetOnGrid(edge_index, on_grid && y > e.ya);
    // The next row where the column or its being on the grid changes.
    std::int64_t next;
    if (on_grid && (e.dx != 0 || y == e.ya)) {
      next = y + 1;
    } else if (e.dx > 0) {
      next = e.ya + CeilDiv((whole + 1) * e.dy, e.dx);
    } else if (e.dx < 0) {
      next = e.ya + CeilDiv(-whole * e.dy, -e.dx);
    } else {
      next = e.yb;
    }
    schedule(std::min(std::max(next, y + 1), e.yb), Event{-1, edge_index});
  }

  // The row's mask: the parity row flipped at this row's toggle ends, plus
  // the points on the outline; `touched` words (those flipped, and those of
  // the outline points, now and before) are brought up to date.
  // `all` refreshes words lo..hi (after an event), otherwise only `touched`.
  // The bits that change are added to `change` (by word), when given.
  void Finish(std::int64_t y, Word* parity, Word* mask, const Layout& at, int region, bool all, int lo, int hi,
              std::vector<int>& touched, Word* change = nullptr) {
    if (!ends_.empty()) {
      std::sort(ends_.begin(), ends_.end());
      for (std::size_t k = 0; k < ends_.size(); k += 2) {
        const std::int64_t a = ends_[k], b = k + 1 < ends_.size() ? ends_[k + 1] : width_;
        if (a >= b) continue;
        FlipRange(parity, a, b);
        for (std::int64_t w = a >> 6; w <= (b - 1) >> 6; ++w) touched.push_back(static_cast<int>(w));
      }
      ends_.clear();
    }
    boundary_.clear();
    for (int e : on_grid_) {
      const std::int64_t x = edges_[e].q;
      if (x >= 0 && x < width_) boundary_.push_back({x, x});
    }
    // Sides passing through a point an even number of times leave it as the parity says.
    while (next_extra_ < extras_.size() && extras_[next_extra_].y < y) ++next_extra_;
    for (std::size_t k = next_extra_; k < extras_.size() && extras_[k].y == y; ++k) {
      const std::int64_t a = std::max<std::int64_t>(extras_[k].a, 0), b = std::min(extras_[k].b, width_ - 1);
      if (a <= b) boundary_.push_back({a, b});
    }
    if (boundary_ != last_boundary_) {
      for (const auto& s : boundary_)
        for (std::int64_t w = s.a >> 6; w <= s.b >> 6; ++w) touched.push_back(static_cast<int>(w));
      for (const auto& s : last_boundary_)
        for (std::int64_t w = s.a >> 6; w <= s.b >> 6; ++w) touched.push_back(static_cast<int>(w));
    }
    if (all || !touched.empty()) {
      for (const auto& s : boundary_) FlipRange(odd_.data(), s.a, s.b + 1);
      auto write = [&](int w) {
        Word& m = mask[at.At(w, region)];
        const Word v = parity[w] | odd_[w];
        if (change) change[w] |= m ^ v;
        m = v;
      };
      if (all) {
        for (int w = lo; w <= hi; ++w) write(w);
      } else {
        for (int w : touched) write(w);
      }
      for (const auto& s : boundary_)
        for (std::int64_t w = s.a >> 6; w <= s.b >> 6; ++w) odd_[w] = 0;
    }
    std::swap(boundary_, last_boundary_);
  }

 private:
  struct Edge {
    std::int64_t ya, yb, xa, dx, dy;
    std::int64_t q = 0, toggle = 0;
    bool active = false;
  };
  struct Extra {
    std::int64_t y, a, b;
  };
  struct Span {
    std::int64_t a, b;
    bool operator==(const Span&) const = default;
  };

  void SetOnGrid(int e, bool on) {
    auto it = std::find(on_grid_.begin(), on_grid_.end(), e);
    if (on && it == on_grid_.end()) on_grid_.push_back(e);
    if (!on && it != on_grid_.end()) on_grid_.erase(it);
  }

  std::int64_t width_;
  std::vector<Edge> edges_;
  std::vector<Extra> extras_;
  std::size_t next_extra_ = 0;
  std::vector<std::int64_t> ends_;  // this row's toggle ends, not yet flipped
  std::vector<Word> odd_;     // outline points passed an odd number of times (scratch)
  std::vector<int> on_grid_;  // edges crossing this row on a whole column
  std::vector<Span> boundary_, last_boundary_;
};

}  // namespace

void SweepPolygonRows(const std::vector<PixelShape::Point>& points, std::int64_t width, std::int64_t y0,
                      std::int64_t y1, const std::function<void(std::int64_t, const std::uint64_t*)>& row) {
  if (points.empty() || width <= 0 || y1 < y0) return;
  const int words = static_cast<int>((width + 63) / 64);
  PolygonRows rows(points, width);
  std::vector<Word> parity(words, 0), mask(words + 1, 0);
  std::vector<std::vector<PolygonRows::Event>> bucket(static_cast<std::size_t>(y1 - y0 + 2));
  auto schedule = [&](std::int64_t y, PolygonRows::Event ev) {
    if (y <= y1) bucket[static_cast<std::size_t>(y - y0)].push_back({0, ev.edge});
  };
  rows.Begin(0, y0, y1, schedule);
  std::vector<int> touched;
  for (std::int64_t y = y0; y <= y1; ++y) {
    touched.clear();
    auto& events = bucket[static_cast<std::size_t>(y - y0)];
    for (std::size_t k = 0; k < events.size(); ++k) rows.Visit(events[k].edge, y, schedule);
    rows.Finish(y, parity.data(), mask.data(), Layout{1}, 0, false, 0, words - 1, touched);
    row(y, mask.data());
  }
}

Coverage ComputeCoverage(std::vector<PixelShape>& shapes, std::int64_t width, std::int64_t height,
                         const std::vector<NearQuery>& queries) {
  const int n = static_cast<int>(shapes.size()) - 1;
  Coverage out;
  out.regions.resize(shapes.size());
  out.near.resize(queries.size());
  if (n <= 0 || width <= 0 || height <= 0) return out;
  const int words = static_cast<int>((width + 63) / 64);
  const std::size_t stride = static_cast<std::size_t>(n) + 1;

  // Rows to sweep, and each region's words and box within the image.
  std::int64_t top = height, bottom = -1;
  std::vector<int> lo(n + 1, 1), hi(n + 1, 0);
  std::vector<IndexBox> clipped(n + 1);
  for (int i = 1; i <= n; ++i) {
    const PixelBox& b = shapes[i].box();
    if (b.empty() || b.x2 < 0 || b.x1 >= width || b.y2 < 0 || b.y1 >= height) continue;
    clipped[i] = {std::max<std::int64_t>(b.x1, 0), std::max<std::int64_t>(b.y1, 0), std::min(b.x2, width - 1),
                  std::min(b.y2, height - 1)};
    top = std::min(top, clipped[i].y1);
    bottom = std::max(bottom, clipped[i].y2);
    lo[i] = static_cast<int>(clipped[i].x1 >> 6);
    hi[i] = static_cast<int>(clipped[i].x2 >> 6);
  }
  if (bottom < top) return out;

  // Only regions in front whose box meets a region's can share a pixel with
  // it: each region's known owners and sharers are flags over those, and
  // the ones not yet found sharing are all that is ever tested.
  struct Front {
    std::vector<int> regions;              // ascending
    std::vector<char> owner, overlap;      // per entry of `regions`
    std::vector<int> unknown;              // entries not yet found sharing a pixel
    bool consecutive = false;              // regions is a run of consecutive numbers
    std::size_t Of(int k) const {
      if (consecutive) return static_cast<std::size_t>(k - regions.front());
      return static_cast<std::size_t>(std::lower_bound(regions.begin(), regions.end(), k) - regions.begin());
    }
  };
  std::vector<Front> front(n + 1);
  {
    const RegionIndex index(clipped);
    std::vector<int> met;
    for (int i = 1; i <= n; ++i) {
      if (lo[i] > hi[i]) continue;
      index.Meeting(clipped[i], met);
      Front& f = front[i];
      f.regions.assign(met.begin(), std::lower_bound(met.begin(), met.end(), i));
      f.owner.assign(f.regions.size(), 0);
      f.overlap.assign(f.regions.size(), 0);
      f.unknown.resize(f.regions.size());
      f.consecutive = !f.regions.empty() && f.regions.back() - f.regions.front() + 1 == static_cast<int>(f.regions.size());
      for (std::size_t k = 0; k < f.unknown.size(); ++k) f.unknown[k] = static_cast<int>(k);
    }
  }

  const int pairs = (words + 1) / 2;
  const Layout at{stride};
  std::vector<Word> mask(static_cast<std::size_t>(pairs) * stride * 2, 0);
  std::vector<Word> parity_store(stride * static_cast<std::size_t>(words), 0);
  auto parity = [&](int i) { return &parity_store[static_cast<std::size_t>(i) * words]; };
  // The bits of this row that changed from the row above in any region, by word.
  std::vector<Word> change(static_cast<std::size_t>(pairs) * 2, 0);
  std::vector<Word> scratch(static_cast<std::size_t>(words), 0);

  // Polygons step from row to row at their edges' events; rows are buckets.
  std::vector<PolygonRows*> polygon_of(n + 1, nullptr);
  std::vector<PolygonRows> polygons;
  polygons.reserve(static_cast<std::size_t>(n));
  std::vector<std::vector<PolygonRows::Event>> bucket(static_cast<std::size_t>(bottom - top + 2));
  for (int i = 1; i <= n; ++i) {
    if (shapes[i].form() != PixelShape::Form::Polygon || lo[i] > hi[i]) continue;
    polygon_of[i] = &polygons.emplace_back(shapes[i].points(), width);
    polygon_of[i]->Begin(i, top, bottom, [&](std::int64_t y, PolygonRows::Event ev) {
      bucket[static_cast<std::size_t>(y - top)].push_back(ev);
    });
  }
  std::vector<std::vector<int>> touched_of(n + 1);
  // A region is in hand from its first row to the row after its last (where its bits clear).
  std::vector<int> by_entry;
  for (int i = 1; i <= n; ++i)
    if (lo[i] <= hi[i]) by_entry.push_back(i);
  std::stable_sort(by_entry.begin(), by_entry.end(),
                   [&](int l, int r) { return clipped[l].y1 < clipped[r].y1; });
  std::size_t next_entry = 0;
  struct Active {
    int region, lo, hi;  // pairs of words
    bool operator<(const Active& o) const { return region < o.region; }
  };
  std::vector<Active> active;
  std::vector<char> inside(n + 1, 0), reachable(n + 1, 0);
  std::vector<PixelSpan> spans;
  // The regions that get pixels of the word in hand, with those pixels.
  struct Owner {
    int region;
    Bits pixels;
  };
  std::array<Owner, 128> owners{};  // at most one per pixel of the pair of words

  // Near queries in hand from their circle's first row; the regions not yet met.
  std::vector<int> query_order(queries.size());
  for (std::size_t q = 0; q < queries.size(); ++q) query_order[q] = static_cast<int>(q);
  auto first_row = [&](int q) { return std::ceil(queries[q].cy - queries[q].radius); };
  std::stable_sort(query_order.begin(), query_order.end(), [&](int l, int r) { return first_row(l) < first_row(r); });
  std::vector<std::vector<int>> pending(queries.size());
  for (std::size_t q = 0; q < queries.size(); ++q) {
    for (int j : queries[q].others)
      if (j != queries[q].region && j >= 1 && j <= n && lo[j] <= hi[j]) pending[q].push_back(j);
    std::sort(pending[q].begin(), pending[q].end());
    pending[q].erase(std::unique(pending[q].begin(), pending[q].end()), pending[q].end());
  }
  std::size_t next_query = 0;
  std::vector<int> queries_in_hand;

  for (std::int64_t y = top; y <= bottom; ++y) {
    auto& events = bucket[static_cast<std::size_t>(y - top)];
    for (std::size_t k = 0; k < events.size(); ++k) {
      const int i = events[k].polygon;
      polygon_of[i]->Visit(events[k].edge, y, [&](std::int64_t next, PolygonRows::Event ev) {
        if (next <= bottom) bucket[static_cast<std::size_t>(next - top)].push_back({i, ev.edge});
      });
    }
    std::vector<PolygonRows::Event>().swap(events);

    std::erase_if(active, [&](const Active& a) { return y > clipped[a.region].y2 + 1; });
    for (; next_entry < by_entry.size() && clipped[by_entry[next_entry]].y1 <= y; ++next_entry) {
      const int i = by_entry[next_entry];
      const Active a{i, lo[i] >> 1, hi[i] >> 1};
      active.insert(std::upper_bound(active.begin(), active.end(), a), a);
    }
    // This row's bits of every region in hand; what changed goes to `change`.
    for (const Active& a : active) {
      const int i = a.region;
      if (polygon_of[i]) {
        // Only the words its events flipped (or its outline points moved in) change.
        polygon_of[i]->Finish(y, parity(i), mask.data(), at, i, false, lo[i], hi[i], touched_of[i], change.data());
        touched_of[i].clear();
        continue;
      }
      for (int w = lo[i]; w <= hi[i]; ++w) scratch[w] = 0;
      spans.clear();
      shapes[i].Row(y, spans);
      for (const PixelSpan& s : spans) {
        const std::int64_t a = std::max<std::int64_t>(s.a, 0), b = std::min(s.b, width - 1);
        if (a <= b) SetRange(scratch.data(), Layout{1}, 0, a, b);
      }
      for (int w = lo[i]; w <= hi[i]; ++w) {
        Word& m = mask[at.At(w, i)];
        change[w] |= m ^ scratch[w];
        m = scratch[w];
      }
    }

    // Two words at a time, front to back. A pixel whose regions are the same
    // as on the row above can tell nothing new, so only the changed pixels
    // are looked at: who owns them, and who else holds them.
    for (int p = 0; p < pairs; ++p) {
      const Bits changed = Load(&change[static_cast<std::size_t>(p) * 2]);
      if (!changed) continue;
      Store(&change[static_cast<std::size_t>(p) * 2], 0);
      Bits held = 0;
      int owner_count = 0;
      const std::size_t base = static_cast<std::size_t>(p) * stride;
      for (const Active& a : active) {
        if (p < a.lo || p > a.hi) continue;
        const int i = a.region;
        const Bits bits = Load(&mask[(base + i) * 2]) & changed;
        if (!bits) continue;
        if (!inside[i]) inside[i] = 1;
        if (const Bits shared = bits & held) {
          Front& f = front[i];
          Bits left = shared;
          for (int k = 0; k < owner_count && left; ++k) {
            const Owner& o = owners[k];
            if (!(o.pixels & left)) continue;
            f.owner[f.Of(o.region)] = 1;
            left &= ~o.pixels;
          }
          for (std::size_t u = 0; u < f.unknown.size();) {
            const int e = f.unknown[u];
            if (Load(&mask[(base + f.regions[e]) * 2]) & shared) {
              f.overlap[e] = 1;
              f.unknown[u] = f.unknown.back();
              f.unknown.pop_back();
            } else {
              ++u;
            }
          }
        }
        if (const Bits free = bits & ~held) {
          if (!reachable[i]) reachable[i] = 1;
          owners[owner_count++] = {i, free};
        }
        held |= bits;
      }
    }

    std::erase_if(queries_in_hand, [&](int q) { return y > queries[q].cy + queries[q].radius; });
    for (; next_query < query_order.size() && first_row(query_order[next_query]) <= y; ++next_query)
      queries_in_hand.push_back(query_order[next_query]);
    for (int q : queries_in_hand) {
      const NearQuery& nq = queries[q];
      const double dy = static_cast<double>(y) - nq.cy;
      if (std::abs(dy) > nq.radius) continue;
      const double half = std::sqrt(nq.radius * nq.radius - dy * dy);
      const auto a = std::max<std::int64_t>(static_cast<std::int64_t>(std::ceil(nq.cx - half)), 0);
      const auto b = std::min<std::int64_t>(static_cast<std::int64_t>(std::floor(nq.cx + half)), width - 1);
      std::vector<int>& left = pending[q];
      for (std::size_t u = 0; u < left.size();) {
        const int j = left[u];
        if (y >= clipped[j].y1 && y <= clipped[j].y2 && AnyInSpan(mask.data(), at, j, lo[j], hi[j], a, b)) {
          out.near[q].push_back(j);
          left[u] = left.back();
          left.pop_back();
        } else {
          ++u;
        }
      }
    }
  }

  for (int i = 1; i <= n; ++i) {
    out.regions[i].inside = inside[i] != 0;
    out.regions[i].visible = reachable[i] != 0;
    const Front& f = front[i];
    for (std::size_t e = 0; e < f.regions.size(); ++e) {
      if (f.owner[e]) out.regions[i].owners.push_back(f.regions[e]);
      if (f.overlap[e]) out.overlaps.push_back({f.regions[e], i});
    }
  }
  for (auto& met : out.near) std::sort(met.begin(), met.end());
  return out;
}

}  // namespace zm
