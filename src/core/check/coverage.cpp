#include "core/check/coverage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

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

// A set of region numbers 0..127.
struct RegionSet {
  std::array<Word, 2> w{};
  void Add(int i) { w[i >> 6] |= Word(1) << (i & 63); }
  bool Has(int i) const { return (w[i >> 6] >> (i & 63)) & 1; }
  bool SubsetOf(const RegionSet& o) const { return !(w[0] & ~o.w[0]) && !(w[1] & ~o.w[1]); }
  // Calls f(i) for each member not in `known`, ascending, while f returns true.
  template <typename F>
  void ForEachNotIn(const RegionSet& known, F&& f) const {
    for (int h = 0; h < 2; ++h)
      for (Word x = w[h] & ~known.w[h]; x; x &= x - 1)
        if (!f(h * 64 + __builtin_ctzll(x))) return;
  }
};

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
  // The words of the parity row it flips go to `touched`.
  template <typename Schedule>
  void Visit(int edge_index, std::int64_t y, Word* parity, std::vector<int>& touched, Schedule&& schedule) {
    Edge& e = edges_[edge_index];
    const std::int64_t old_toggle = e.active ? e.toggle : width_;
    auto flip = [&](std::int64_t a, std::int64_t b) {
      if (a >= b) return;
      FlipRange(parity, a, b);
      for (std::int64_t w = a >> 6; w <= (b - 1) >> 6; ++w) touched.push_back(static_cast<int>(w));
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
    flip(std::min(old_toggle, e.toggle), std::max(old_toggle, e.toggle));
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

  // The row's mask: parity plus the points on the outline; `touched` words
  // (and those of the outline points, now and before) are brought up to date.
  // `all` refreshes words lo..hi (after an event), otherwise only `touched`.
  void Finish(std::int64_t y, const Word* parity, Word* mask, const Layout& at, int region, bool all, int lo, int hi,
              std::vector<int>& touched) {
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
      if (all) {
        for (int w = lo; w <= hi; ++w) mask[at.At(w, region)] = parity[w] | odd_[w];
      } else {
        for (int w : touched) mask[at.At(w, region)] = parity[w] | odd_[w];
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
    for (std::size_t k = 0; k < events.size(); ++k) rows.Visit(events[k].edge, y, parity.data(), touched, schedule);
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

  // Rows to sweep, and each region's words.
  std::int64_t top = height, bottom = -1;
  std::vector<int> lo(n + 1, 1), hi(n + 1, 0);
  for (int i = 1; i <= n; ++i) {
    const PixelBox& b = shapes[i].box();
    if (b.empty() || b.x2 < 0 || b.x1 >= width || b.y2 < 0 || b.y1 >= height) continue;
    top = std::min(top, std::max<std::int64_t>(b.y1, 0));
    bottom = std::max(bottom, std::min<std::int64_t>(b.y2, height - 1));
    lo[i] = static_cast<int>(std::max<std::int64_t>(b.x1, 0) >> 6);
    hi[i] = static_cast<int>(std::min<std::int64_t>(b.x2, width - 1) >> 6);
  }
  if (bottom < top) return out;

  const int pairs = (words + 1) / 2;
  const Layout at{stride};
  std::vector<Word> mask(static_cast<std::size_t>(pairs) * stride * 2, 0);
  std::vector<Word> before(mask.size(), 0);   // each region's word in the previous row
  std::vector<Word> parity_store(stride * static_cast<std::size_t>(words), 0);
  auto parity = [&](int i) { return &parity_store[static_cast<std::size_t>(i) * words]; };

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
  struct Active {
    int region, lo, hi;
  };
  std::vector<Active> active;
  std::vector<char> inside(n + 1, 0), reachable(n + 1, 0);
  std::vector<RegionSet> known_owner(n + 1), known_overlap(n + 1);
  std::vector<PixelSpan> spans;
  // The regions that get pixels of the word in hand, with those pixels.
  struct Owner {
    int region;
    Bits pixels;
  };
  std::array<Owner, 128> owners{};  // at most one per pixel of the pair of words

  for (std::int64_t y = top; y <= bottom; ++y) {
    auto& events = bucket[static_cast<std::size_t>(y - top)];
    for (std::size_t k = 0; k < events.size(); ++k) {
      const int i = events[k].polygon;
      polygon_of[i]->Visit(events[k].edge, y, parity(i), touched_of[i], [&](std::int64_t next, PolygonRows::Event ev) {
        if (next <= bottom) bucket[static_cast<std::size_t>(next - top)].push_back({i, ev.edge});
      });
    }
    std::vector<PolygonRows::Event>().swap(events);

    // This row's bits of every region in it, or that left it on the row before.
    active.clear();
    for (int i = 1; i <= n; ++i) {
      const PixelBox& box = shapes[i].box();
      if (lo[i] > hi[i] || y < box.y1 || y > box.y2 + 1) continue;
      active.push_back({i, lo[i] >> 1, hi[i] >> 1});
      if (polygon_of[i]) {
        // Only the words its events flipped (or its outline points moved in) change.
        polygon_of[i]->Finish(y, parity(i), mask.data(), at, i, false, lo[i], hi[i], touched_of[i]);
        touched_of[i].clear();
        continue;
      }
      for (int w = lo[i]; w <= hi[i]; ++w) mask[at.At(w, i)] = 0;
      spans.clear();
      shapes[i].Row(y, spans);
      for (const PixelSpan& s : spans) {
        const std::int64_t a = std::max<std::int64_t>(s.a, 0), b = std::min(s.b, width - 1);
        if (a <= b) SetRange(mask.data(), at, i, a, b);
      }
    }

    // Two words at a time, front to back. A pixel whose regions are the same
    // as on the row above can tell nothing new: only changed pixels are
    // looked up for sharers, and for owners only where the owner may have
    // changed or the region itself did.
    for (int p = 0; p < pairs; ++p) {
      Bits held = 0, changed_bits = 0, owner_changed = 0;
      RegionSet coverers;
      int owner_count = 0;
      const std::size_t base = static_cast<std::size_t>(p) * stride;
      for (const Active& a : active) {
        if (p < a.lo || p > a.hi) continue;
        const int i = a.region;
        const Bits bits = Load(&mask[(base + i) * 2]);
        const Bits own_change = bits ^ Load(&before[(base + i) * 2]);
        changed_bits |= own_change;
        Store(&before[(base + i) * 2], bits);
        if (!bits) continue;
        if (!inside[i]) inside[i] = 1;
        const Bits free = bits & ~held;
        if (Bits left = bits & held & (owner_changed | own_change)) {
          for (int k = 0; k < owner_count; ++k) {
            const Owner& o = owners[k];
            if (!(o.pixels & left)) continue;
            known_owner[i].Add(o.region);
            left &= ~o.pixels;
            if (!left) break;
          }
        }
        if (const Bits fresh = bits & held & changed_bits) {
          coverers.ForEachNotIn(known_overlap[i], [&](int k) {
            if (Load(&mask[(base + k) * 2]) & fresh) known_overlap[i].Add(k);
            return true;
          });
        }
        if (free) {
          if (!reachable[i]) reachable[i] = 1;
          owners[owner_count++] = {i, free};
          owner_changed |= free & changed_bits;
        }
        held |= bits;
        coverers.Add(i);
      }
    }

    for (std::size_t q = 0; q < queries.size(); ++q) {
      const NearQuery& nq = queries[q];
      const double dy = static_cast<double>(y) - nq.cy;
      if (std::abs(dy) > nq.radius) continue;
      const double half = std::sqrt(nq.radius * nq.radius - dy * dy);
      const auto a = std::max<std::int64_t>(static_cast<std::int64_t>(std::ceil(nq.cx - half)), 0);
      const auto b = std::min<std::int64_t>(static_cast<std::int64_t>(std::floor(nq.cx + half)), width - 1);
      for (int j : nq.others) {
        if (j == nq.region || lo[j] > hi[j] || y < shapes[j].box().y1 || y > shapes[j].box().y2) continue;
        if (std::find(out.near[q].begin(), out.near[q].end(), j) != out.near[q].end()) continue;
        if (AnyInSpan(mask.data(), at, j, lo[j], hi[j], a, b)) out.near[q].push_back(j);
      }
    }
  }

  for (int i = 1; i <= n; ++i) {
    out.regions[i].inside = inside[i] != 0;
    out.regions[i].visible = reachable[i] != 0;
    RegionSet none;
    known_owner[i].ForEachNotIn(none, [&](int k) {
      out.regions[i].owners.push_back(k);
      return true;
    });
    known_overlap[i].ForEachNotIn(none, [&](int k) {
      out.overlaps.push_back({k, i});
      return true;
    });
  }
  for (auto& met : out.near) std::sort(met.begin(), met.end());
  return out;
}

}  // namespace zm
