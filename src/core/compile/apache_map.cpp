/*
 * Prepares outlines and URLs for the Apache map dialect. ClipToQuadrant runs Sutherland-Hodgman
 * against x >= 0, then again with axes swapped for y >= 0, and drops repeated points; HasArea and
 * SelfIntersects also work on the outline with repeats removed. ApacheUrl trims blanks and
 * percent-encodes those inside.
 */
#include "core/compile/apache_map.h"

#include <algorithm>
#include <cstdio>

#include "core/frame/units.h"

namespace zm {
namespace {

using Points = std::vector<PointPixels>;

// Where the edge a-b crosses the line coordinate == 0 of one axis; the other
// coordinate rounded halves to even. Only called when a and b lie on
// opposite sides, so the divisor is never zero.
PointPixels CrossingOnX0(PointPixels a, PointPixels b) {
  // The line through a and b at x 0 gives y = (a.y(b.x-a.x) - a.x(b.y-a.y)) / (b.x-a.x): a (-2,0)
  // and b (2,3) give 6/4, rounded to 2.
  std::int64_t num = a.y * (b.x - a.x) - a.x * (b.y - a.y);
  std::int64_t den = b.x - a.x;
  // The divisor is made positive before rounding.
  if (den < 0) {
    num = -num;
    den = -den;
  }
  return {0, DivideHalfEven(num, den)};
}

PointPixels Swap(PointPixels p) { return {p.y, p.x}; }

// One Sutherland-Hodgman pass against x >= 0 (the y pass swaps axes).
Points ClipX(const Points& in, bool swapped) {
  Points out;
  if (in.empty()) return out;
  auto get = [&](std::size_t i) { return swapped ? Swap(in[i]) : in[i]; };
  auto put = [&](PointPixels p) { out.push_back(swapped ? Swap(p) : p); };
  // Starting from the last point handles the closing side from last back to first.
  PointPixels s = get(in.size() - 1);
  for (std::size_t i = 0; i < in.size(); ++i) {
    PointPixels e = get(i);
    bool e_in = e.x >= 0;
    bool s_in = s.x >= 0;
    // Inside to inside keeps e; outside to inside adds the crossing then e; inside to outside only
    // the crossing; outside to outside nothing.
    if (e_in) {
      if (!s_in) put(CrossingOnX0(s, e));
      put(e);
    } else if (s_in) {
      put(CrossingOnX0(s, e));
    }
    s = e;
  }
  return out;
}

Points WithoutRepeats(const Points& in) {
  Points out;
  for (const PointPixels& p : in) {
    if (out.empty() || !(out.back() == p)) out.push_back(p);
  }
  while (out.size() > 1 && out.front() == out.back()) out.pop_back();
  return out;
}

std::int64_t Cross(PointPixels o, PointPixels a, PointPixels b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

int Sign(std::int64_t v) { return (v > 0) - (v < 0); }

bool OnSegment(PointPixels a, PointPixels b, PointPixels p) {
  return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}

bool SegmentsTouch(PointPixels a, PointPixels b, PointPixels c, PointPixels d) {
  int d1 = Sign(Cross(a, b, c)), d2 = Sign(Cross(a, b, d));
  int d3 = Sign(Cross(c, d, a)), d4 = Sign(Cross(c, d, b));
  if (d1 != d2 && d3 != d4 && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0) return true;
  if (d1 == 0 && OnSegment(a, b, c)) return true;
  if (d2 == 0 && OnSegment(a, b, d)) return true;
  if (d3 == 0 && OnSegment(c, d, a)) return true;
  if (d4 == 0 && OnSegment(c, d, b)) return true;
  return false;
}

}  // namespace

Points ClipToQuadrant(const Points& outline) {
  return WithoutRepeats(ClipX(ClipX(outline, false), true));
}

bool HasArea(const Points& raw) {
  Points p = WithoutRepeats(raw);
  for (std::size_t i = 2; i < p.size(); ++i) {
    // One vertex off the line through the first two is enough.
    if (Cross(p[0], p[1], p[i]) != 0) return true;
  }
  return false;
}

bool SelfIntersects(const Points& raw) {
  Points p = WithoutRepeats(raw);
  std::size_t n = p.size();
  if (n < 3) return false;
  for (std::size_t i = 0; i < n; ++i) {
    PointPixels a = p[i], b = p[(i + 1) % n], c = p[(i + 2) % n];
    // Neighbouring sides that fold back over each other.
    if (Cross(a, b, c) == 0 && (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y) < 0) return true;
    for (std::size_t j = i + 2; j < n; ++j) {
      // j starts at i + 2, so the only neighbour left to skip is the side before vertex 0.
      if (i == 0 && j == n - 1) continue;  // neighbours through vertex 0
      if (SegmentsTouch(a, b, p[j], p[(j + 1) % n])) return true;
    }
  }
  return false;
}

std::string ApacheUrl(std::string_view url) {
  // Bytes up to space and DEL count as blank: " a b " becomes "a%20b".
  auto blank = [](unsigned char c) { return c <= 0x20 || c == 0x7F; };
  std::size_t first = 0, last = url.size();
  while (first < last && blank(static_cast<unsigned char>(url[first]))) ++first;
  while (last > first && blank(static_cast<unsigned char>(url[last - 1]))) --last;
  std::string out;
  for (std::size_t i = first; i < last; ++i) {
    unsigned char c = static_cast<unsigned char>(url[i]);
    if (blank(c)) {
      char buf[4];
      // "%XX" and its terminator fit the four bytes.
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace zm
