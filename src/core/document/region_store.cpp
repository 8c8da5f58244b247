#include "core/document/region_store.h"

#include <utility>

namespace zm {

bool RegionStore::Append(const RegionRecord& record, const PolygonOutline& outline) {
  if (region_count_ >= kMaxRegions) return false;
  if (record.last_vertex < 0 || record.last_vertex >= kMaxVertexEntries) return false;
  ++region_count_;
  regions_[region_count_] = record;
  outlines_[region_count_] = outline;
  return true;
}

bool RegionStore::Grow() {
  if (region_count_ >= kMaxRegions) return false;
  ++region_count_;
  RegionRecord& slot = regions_[region_count_];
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
  for (int i = index; i < region_count_; ++i) {
    regions_[i] = regions_[i + 1];
    outlines_[i] = outlines_[i + 1];
  }
  --region_count_;  // the slot beyond keeps a stale copy; nothing reads it
  return true;
}

bool RegionStore::MoveToFront(int index) {
  if (!IsLive(index)) return false;
  RegionRecord saved = std::move(regions_[index]);
  PolygonOutline saved_outline = outlines_[index];
  for (int i = index; i >= 2; --i) {
    regions_[i] = std::move(regions_[i - 1]);
    outlines_[i] = outlines_[i - 1];
  }
  regions_[1] = std::move(saved);
  outlines_[1] = saved_outline;
  return true;
}

bool RegionStore::MoveToBack(int index) {
  if (!IsLive(index)) return false;
  RegionRecord saved = std::move(regions_[index]);
  PolygonOutline saved_outline = outlines_[index];
  for (int i = index; i < region_count_; ++i) {
    regions_[i] = std::move(regions_[i + 1]);
    outlines_[i] = outlines_[i + 1];
  }
  regions_[region_count_] = std::move(saved);
  outlines_[region_count_] = saved_outline;
  return true;
}

void RegionStore::Clear() {
  region_count_ = 0;
  for (auto& r : regions_) r = RegionRecord{};
  for (auto& o : outlines_) o = PolygonOutline{};
}

bool RegionStore::SetSlot(int index, const RegionRecord& record, const PolygonOutline& outline) {
  if (index < 0 || index > kMaxRegions) return false;
  regions_[index] = record;
  outlines_[index] = outline;
  return true;
}

bool RegionStore::SetCount(int count) {
  if (count < 0 || count > kMaxRegions) return false;
  region_count_ = count;
  return true;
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
