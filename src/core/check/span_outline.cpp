#include "core/check/span_outline.h"

#include <algorithm>
#include <charconv>

namespace zm {

void SpanOutline::AddRow(std::int64_t y, const std::vector<PixelSpan>& spans) {
  if (spans.empty()) return;
  // A row the same as the one above only carries every side on down: the
  // runs (and the nodes they hold) stay as they are.
  if (started_ && y == last_row_ + 1 && spans.size() == above_.size() &&
      std::equal(spans.begin(), spans.end(), above_.begin(),
                 [](const PixelSpan& s, const Run& r) { return s.a == r.a && s.b == r.b; })) {
    last_row_ = y;
    return;
  }
  below_.clear();
  for (const PixelSpan& s : spans) below_.push_back({s.a, s.b});
  if (started_ && y > last_row_ + 1) {
    std::vector<Run> none;
    Boundary(last_row_ + 1, none);
    above_.clear();
  }
  Boundary(y, below_);
  std::swap(above_, below_);
  started_ = true;
  last_row_ = y;
}

// Walks the span ends of the row above and the row below in step. Where
// the four pixels around a point of the line make a corner, the outline
// turns there: a node. A side that runs on through the line keeps the node
// at its upper end, handed from the run above to the run below; a side
// that runs along the line ends at the next corner in its direction.
void SpanOutline::Boundary(std::int64_t y, std::vector<Run>& below) {
  std::size_t ia = 0, ib = 0;
  bool in_above = false, in_below = false;  // left of the point in hand
  int pending_right = -1;  // a node whose side runs right to the next corner
  int arriving_left = -1;  // the node a side running left from the next corner reaches
  auto end_of = [](const std::vector<Run>& runs, std::size_t i) {
    return (i & 1) ? runs[i >> 1].b + 1 : runs[i >> 1].a;
  };
  const std::size_t na = above_.size() * 2, nb = below.size() * 2;
  while (ia < na || ib < nb) {
    const std::int64_t x = ib >= nb || (ia < na && end_of(above_, ia) <= end_of(below, ib)) ? end_of(above_, ia)
                                                                                           : end_of(below, ib);
    const bool at_above = ia < na && end_of(above_, ia) == x, at_below = ib < nb && end_of(below, ib) == x;
    Run* ra = at_above ? &above_[ia >> 1] : nullptr;
    Run* rb = at_below ? &below[ib >> 1] : nullptr;
    const bool ul = in_above, ur = at_above ? !in_above : in_above;
    const bool ll = in_below, lr = at_below ? !in_below : in_below;
    if (at_above) ++ia, in_above = ur;
    if (at_below) ++ib, in_below = lr;

    if (ul == ll && ur == lr) {
      // A side straight through the line: its upper node goes down with it.
      if (ur) rb->left = ra->left;
      else rb->right = ra->right;
      continue;
    }
    // The sides meeting here, as the direction each runs in.
    Dir in[2], out[2];
    int ins = 0, outs = 0;
    if (ul != ur) (ur ? out[outs++] : in[ins++]) = ur ? kUp : kDown;
    if (ll != lr) (lr ? in[ins++] : out[outs++]) = lr ? kUp : kDown;
    if (ul != ll) (ll ? in[ins++] : out[outs++]) = ll ? kRight : kLeft;
    if (ur != lr) (lr ? out[outs++] : in[ins++]) = lr ? kRight : kLeft;
    for (int k = 0; k < ins; ++k) {
      // Two pieces touching at a corner: turning right keeps each to itself.
      const Dir o = ins == 1 ? out[0] : static_cast<Dir>((in[k] + 1) % 4);
      const int node = static_cast<int>(nodes_.size());
      nodes_.push_back({x, y, o});
      switch (in[k]) {
        case kDown: nodes_[ra->right].next = node; break;
        case kUp: rb->left = node; break;
        case kRight: nodes_[pending_right].next = node; break;
        case kLeft: arriving_left = node; break;
        case kNone: break;
      }
      switch (o) {
        case kUp: nodes_[node].next = ra->left; break;
        case kDown: rb->right = node; break;
        case kRight: pending_right = node; break;
        case kLeft: nodes_[node].next = arriving_left; break;
        case kNone: break;
      }
    }
  }
}

namespace {
void AppendNumber(std::string& s, char command, std::int64_t v) {
  char buf[24];
  buf[0] = command;
  const auto end = std::to_chars(buf + 1, buf + sizeof buf, v).ptr;
  s.append(buf, end);
}
}  // namespace

std::string SpanOutline::Path() {
  if (started_) {
    std::vector<Run> none;
    Boundary(last_row_ + 1, none);
    above_.clear();
    started_ = false;
  }
  std::string d;
  std::vector<bool> used(nodes_.size(), false);
  for (std::size_t first = 0; first < nodes_.size(); ++first) {
    if (used[first]) continue;
    // Begin where a side along a row begins, so "Z" closes with an upright side.
    const std::size_t start = nodes_[first].out == kRight || nodes_[first].out == kLeft
                                  ? first
                                  : static_cast<std::size_t>(nodes_[first].next);
    AppendNumber(d, 'M', nodes_[start].x);
    AppendNumber(d, ' ', nodes_[start].y);
    used[start] = true;
    for (int k = static_cast<int>(start); nodes_[k].next != static_cast<int>(start) && nodes_[k].next >= 0;) {
      const Dir came = nodes_[k].out;
      k = nodes_[k].next;
      used[k] = true;
      if (came == kRight || came == kLeft) AppendNumber(d, 'H', nodes_[k].x);
      else AppendNumber(d, 'V', nodes_[k].y);
    }
    d += 'Z';
  }
  nodes_.clear();
  return d;
}

}  // namespace zm
