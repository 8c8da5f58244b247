/*
 * Implements the region table and its vertex list. The table grows on demand through Slot, which
 * clamps indices to 0..kMaxRegions, while const reads past the held slots return shared cleared
 * values, so reading never grows it. Removal and reordering move whole entries, record and outline
 * together, within slots 1..count.
 */
#include "core/document/region_store.h"

#include <algorithm>
#include <utility>

namespace zm {

// Compared over the longer length; entries one list lacks read as (0, 0), so {(1,2)} equals
// {(1,2),(0,0)}.
bool VertexList::operator==(const VertexList& other) const {
  const std::size_t n = std::max(points_.size(), other.points_.size());
  for (std::size_t j = 0; j < n; ++j)
    if (!((*this)[j] == other[j])) return false;
  return true;
}

const VertexPoint& VertexList::Zero() {
  static const VertexPoint zero{};
  return zero;
}

namespace {
const RegionRecord& ClearedRecord() {
  static const RegionRecord cleared{};
  return cleared;
}
const PolygonOutline& ClearedOutline() {
  static const PolygonOutline cleared{};
  return cleared;
}
}  // namespace

RegionStore::Entry& RegionStore::Slot(int i) {
  // A negative index lands on slot 0 and one past kMaxRegions on slot kMaxRegions, so the table
  // never grows past the limit.
  const std::size_t at = static_cast<std::size_t>(std::clamp(i, 0, kMaxRegions));
  if (at >= slots_.size()) slots_.resize(at + 1);
  return slots_[at];
}

const RegionRecord& RegionStore::region(int i) const {
  return i >= 0 && static_cast<std::size_t>(i) < slots_.size() ? slots_[static_cast<std::size_t>(i)].record
                                                                : ClearedRecord();
}

const PolygonOutline& RegionStore::outline(int i) const {
  return i >= 0 && static_cast<std::size_t>(i) < slots_.size() ? slots_[static_cast<std::size_t>(i)].outline
                                                                : ClearedOutline();
}

bool RegionStore::Append(const RegionRecord& record, const PolygonOutline& outline) {
  if (region_count_ >= kMaxRegions) return false;
  if (record.last_vertex < 0 || record.last_vertex >= kMaxVertexEntries) return false;
  ++region_count_;
  Entry& e = Slot(region_count_);
  e.record = record;
  e.outline = outline;
  return true;
}

bool RegionStore::Grow() {
  if (region_count_ >= kMaxRegions) return false;
  ++region_count_;
  RegionRecord& slot = Slot(region_count_).record;
  slot.alt.clear();
  slot.title.clear();
  slot.ext.clear();
  return true;
}

bool RegionStore::Shrink() {
  if (region_count_ <= 0) return false;
  --region_count_;
  return true;
}

bool RegionStore::RemoveAt(int index) {
  if (!IsLive(index)) return false;
  // Each later slot moves down one, closing the gap at `index`.
  for (int i = index; i + 1 < region_count_; ++i) slots_[i] = std::move(slots_[i + 1]);
  // The slot beyond keeps a stale copy of the old last record; nothing reads it.
  if (index < region_count_) slots_[region_count_ - 1] = slots_[region_count_];
  --region_count_;
  return true;
}

bool RegionStore::MoveToFront(int index) {
  if (!IsLive(index)) return false;
  // Rotates slots 1..index right by one: with index 3, slots 1,2,3 become 3,1,2.
  std::rotate(slots_.begin() + 1, slots_.begin() + index, slots_.begin() + index + 1);
  return true;
}

bool RegionStore::MoveToBack(int index) {
  if (!IsLive(index)) return false;
  // Rotates slots index..count left by one: with index 2 and count 4, slots 1,2,3,4 become
  // 1,3,4,2.
  std::rotate(slots_.begin() + index, slots_.begin() + index + 1, slots_.begin() + region_count_ + 1);
  return true;
}

void RegionStore::Clear() {
  region_count_ = 0;
  slots_.clear();
  // Re-creates slot 0 so it is held after every Clear.
  slots_.resize(1);
}

bool RegionStore::SetSlot(int index, const RegionRecord& record, const PolygonOutline& outline) {
  if (index < 0 || index > kMaxRegions) return false;
  Entry& e = Slot(index);
  e.record = record;
  e.outline = outline;
  return true;
}

bool RegionStore::SetCount(int count) {
  if (count < 0 || count > kMaxRegions) return false;
  region_count_ = count;
  // Makes slot `count` exist so region(count) refers to a held slot.
  if (static_cast<std::size_t>(count) >= slots_.size()) Slot(count);
  return true;
}

void RegionStore::TrimSlots(int held) {
  // Never drops slot 0 or a live slot: with count 5 and held 3, six slots stay.
  const std::size_t keep = static_cast<std::size_t>(std::max({held, region_count_ + 1, 1}));
  if (keep < slots_.size()) slots_.resize(keep);
}

void Document::ClearDocumentData() {
  store.Clear();
  current_region = -1;
  line_count = 0;
  props = ImagemapProperties{};
  region_URL.clear();
  region_target.clear();
  project_file_name.clear();
  extension_keys.clear();
  image_loaded = false;
  image_dirty = false;
  not_compiled = false;
  cancel_flag = false;
  server_format = -1;
}

}  // namespace zm
