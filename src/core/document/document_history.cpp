/*
 * Keeps the undo history as whole snapshots of the document's values, which stay small because
 * unchanged region records and properties are shared through shared_ptr between snapshots. Commit
 * captures the document against the current snapshot and either pushes a new step or extends the
 * open mergeable one; Undo and Redo write a step's before or after snapshot back into the
 * document. Separate saved and compiled snapshots let ApplyFlags derive image_dirty and
 * not_compiled from content instead of from edits counted. MemoryBytes estimates the heap the
 * history holds, counting each shared block once. The constructor calls Reset, so every other call
 * starts from a captured state.
 */
#include "core/document/document_history.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace zm {
namespace {

// Empty slots are by far the most common record: they all share one.
const std::shared_ptr<const RegionRecord>& EmptyRecord() {
  // Every empty slot points to this one block, so comparing two empty slots stops at the pointer
  // test.
  static const std::shared_ptr<const RegionRecord> empty = std::make_shared<const RegionRecord>();
  return empty;
}

// Records that Capture took over from an earlier snapshot are the same block, so most comparisons
// end at the pointer test.
bool SameRecord(const std::shared_ptr<const RegionRecord>& a, const std::shared_ptr<const RegionRecord>& b) {
  return a == b || *a == *b;
}

// What a map file writes of one region.
bool SameMapRegion(const RegionRecord& a, const RegionRecord& b) {
  // Target, alt, title and ext are left out: a change to them alone does not mark the map as
  // needing a compile.
  if (a.kind != b.kind || a.url != b.url || a.top != b.top || a.left != b.left || a.height != b.height ||
      a.width != b.width || a.last_vertex != b.last_vertex)
    return false;
  // A last_vertex outside 0..kMaxVertexEntries-1 means there are no vertices to compare; both
  // sides already have the same value.
  if (a.last_vertex < 0 || a.last_vertex >= kMaxVertexEntries) return true;
  for (int j = 0; j <= a.last_vertex; ++j)
    if (!(a.vertices[j] == b.vertices[j])) return false;
  return true;
}

// A hash of what tells records apart; equal records hash alike.
std::size_t RecordHash(const RegionRecord& r) {
  std::size_t h = std::hash<std::string>()(r.url);
  // Each value is folded in with the hash_combine mixing step.
  auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
  mix(std::hash<std::string>()(r.target));
  for (std::int64_t v : {std::int64_t{r.kind}, std::int64_t{r.top}, std::int64_t{r.left}, std::int64_t{r.height},
                         std::int64_t{r.width}, std::int64_t{r.last_vertex}})
    mix(std::hash<std::int64_t>()(v));
  // Only the first and last vertex are hashed. Records that differ only in middle vertices land in
  // one bucket and are told apart by the full comparison in Capture.
  if (r.last_vertex >= 0) {
    const VertexPoint& a = r.vertices[0];
    const VertexPoint& b = r.vertices[static_cast<std::size_t>(r.last_vertex)];
    for (std::int32_t v : {a.x, a.y, b.x, b.y}) mix(std::hash<std::int32_t>()(v));
  }
  return h;
}

// The capacity of an empty string is the inline buffer; a larger capacity means a heap block of
// capacity plus one byte for the terminator.
std::size_t StringHeap(const std::string& s) {
  // Short texts live inside the string itself.
  return s.capacity() > std::string().capacity() ? s.capacity() + 1 : 0;
}

// An estimate: 2 * sizeof(long) stands for the shared block's two counters.
std::size_t RecordHeap(const RegionRecord& r) {
  // The record, its shared block's counters, and its texts.
  return sizeof(RegionRecord) + 2 * sizeof(long) + r.vertices.held() * sizeof(VertexPoint) + StringHeap(r.url) + StringHeap(r.target) + StringHeap(r.alt) +
         StringHeap(r.title) + StringHeap(r.ext);
}

std::size_t PropsHeap(const ImagemapProperties& p) {
  std::size_t n = sizeof(ImagemapProperties) + 2 * sizeof(long);
  for (const std::string* s : {&p.map_name, &p.default_URL, &p.img_alt_description, &p.img_alignment,
                               &p.img_border_width, &p.img_horz_space, &p.img_vert_space, &p.img_width,
                               &p.img_height, &p.script_path})
    n += StringHeap(*s);
  return n;
}

}  // namespace

// Leading blanks and one '+' are skipped, and parsing stops at the first non-digit. " +25x" gives
// 25; "-3" and "abc" give kDefaultUndoLevels. Returning as soon as the value passes kMaxUndoLevels
// keeps a long digit run from overflowing.
int UndoLevelsFromSetting(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i < text.size() && text[i] == '+') ++i;
  if (i >= text.size() || text[i] < '0' || text[i] > '9') return kDefaultUndoLevels;
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > kMaxUndoLevels) return kMaxUndoLevels;
  }
  return static_cast<int>(value);
}

// ---- DocumentValues --------------------------------------------------------------

DocumentValues::DocumentValues() : props_(std::make_shared<const ImagemapProperties>()) {
  // One empty slot at index 0; the content comparisons below start at slot 1.
  slots_.assign(1, EmptyRecord());
}

const std::shared_ptr<const RegionRecord>& DocumentValues::slot(int i) const {
  // An index past the end reads as the empty record, so snapshots holding different numbers of
  // slots still compare by content.
  return i >= 0 && static_cast<std::size_t>(i) < slots_.size() ? slots_[static_cast<std::size_t>(i)] : EmptyRecord();
}

DocumentValues DocumentValues::Capture(const Document& doc, const DocumentValues* like) {
  DocumentValues v;
  v.count_ = doc.store.count();
  const int held = doc.store.slots_held();
  // All slots the store holds are captured, including those past count, so ApplyTo can restore
  // them.
  v.slots_.resize(static_cast<std::size_t>(held));
  // Records of `like` by content, made only when a record is not found near
  // its old place: one pass, never a search per record.
  std::unordered_multimap<std::size_t, int> by_content;
  bool indexed = false;
  for (int i = 0; i < held; ++i) {
    const RegionRecord& r = doc.store.region(i);
    std::shared_ptr<const RegionRecord> found;
    if (like) {
      // Reordering and deletion shift records by one slot: look there first.
      for (int j : {i, i + 1, i - 1}) {
        if (j < 0 || j >= static_cast<int>(like->slots_.size())) continue;
        if (*like->slots_[j] == r) {
          found = like->slots_[j];
          break;
        }
      }
      // A region brought to the front or sent to the back travels further.
      if (!found) {
        if (!indexed) {
          // The index is built at most once per Capture, and only when a nearby lookup has failed.
          for (int j = 0; j < static_cast<int>(like->slots_.size()); ++j)
            by_content.emplace(RecordHash(*like->slots_[j]), j);
          indexed = true;
        }
        auto [lo, hi] = by_content.equal_range(RecordHash(r));
        for (auto it = lo; it != hi && !found; ++it)
          if (*like->slots_[it->second] == r) found = like->slots_[it->second];
      }
    }
    // A new block is made only when no earlier record matched.
    if (!found) found = r == *EmptyRecord() ? EmptyRecord() : std::make_shared<const RegionRecord>(r);
    v.slots_[i] = std::move(found);
  }
  ImagemapProperties props = doc.props;
  props.script_path.clear();  // a setting of the compile, not a value of the map
  // Equal properties keep the earlier block, so unchanged snapshots share it.
  if (like && *like->props_ == props)
    v.props_ = like->props_;
  else
    v.props_ = std::make_shared<const ImagemapProperties>(std::move(props));
  return v;
}

void DocumentValues::ApplyTo(Document& doc) const {
  for (int i = 0; i < static_cast<int>(slots_.size()); ++i) {
    const RegionRecord& r = *slots_[i];
    PolygonOutline o;
    // Vertices are copied only for a last_vertex in range; otherwise the outline stays default.
    if (r.last_vertex >= 0 && r.last_vertex < kMaxVertexEntries) {
      o.last_vertex = r.last_vertex;
      for (int j = 0; j <= r.last_vertex; ++j) o.vertices[j] = r.vertices[j];
    }
    doc.store.SetSlot(i, r, o);
  }
  // Slots past the state's read as cleared, as they did then.
  doc.store.SetCount(count_);
  doc.store.TrimSlots(static_cast<int>(slots_.size()));
  // script_path is kept from the live document, because snapshots always hold it cleared.
  std::string script_path = std::move(doc.props.script_path);
  doc.props = *props_;
  doc.props.script_path = std::move(script_path);
}

bool DocumentValues::operator==(const DocumentValues& other) const {
  if (count_ != other.count_) return false;
  if (props_ != other.props_ && !(*props_ == *other.props_)) return false;
  const int n = static_cast<int>(std::max(slots_.size(), other.slots_.size()));
  for (int i = 0; i < n; ++i)
    if (!SameRecord(slot(i), other.slot(i))) return false;
  return true;
}

bool DocumentValues::SameFileContent(const DocumentValues& other) const {
  if (count_ != other.count_) return false;
  if (props_->map_name != other.props_->map_name || props_->default_URL != other.props_->default_URL) return false;
  // Only map_name, default_URL and the live slots 1..count_ decide whether the file would differ;
  // every field of a region counts.
  for (int i = 1; i <= count_; ++i)
    if (!SameRecord(slot(i), other.slot(i))) return false;
  return true;
}

bool DocumentValues::SameMapContent(const DocumentValues& other) const {
  // The map ignores map_name and compares only the region fields that SameMapRegion reads.
  if (count_ != other.count_ || props_->default_URL != other.props_->default_URL) return false;
  for (int i = 1; i <= count_; ++i)
    if (slot(i) != other.slot(i) && !SameMapRegion(*slot(i), *other.slot(i))) return false;
  return true;
}

// ---- DocumentHistory -------------------------------------------------------------

DocumentHistory::DocumentHistory(Document& doc, int levels) : doc_(doc), levels_(levels < 0 ? 0 : levels) {
  Reset();
}

void DocumentHistory::set_levels(int levels) {
  levels_ = levels < 0 ? 0 : levels;
  bool dropped = false;
  // For example, levels 5 to 3 with 5 steps and done_ 2: both done steps go, done_ becomes 0, and
  // the three newest steps stay redoable.
  while (steps_.size() > static_cast<std::size_t>(levels_)) {
    // The oldest steps go; what was undone stays redoable as long as it fits.
    steps_.pop_front();
    if (done_ > 0) --done_;
    dropped = true;
  }
  if (dropped) Notify();
}

void DocumentHistory::Notify() {
  if (changed) changed();
}

void DocumentHistory::Reset() {
  steps_.clear();
  done_ = 0;
  merge_open_ = false;
  // Saved and compiled both start equal to the captured state, so ApplyFlags then reports nothing
  // changed.
  current_ = DocumentValues::Capture(doc_);
  saved_ = current_;
  saved_image_ = doc_.image_path;
  nothing_saved_ = false;
  compiled_ = current_;
  Notify();
}

void DocumentHistory::ResetUnsaved() {
  Reset();
  // Keeps image_dirty set in ApplyFlags until MarkSaved clears it.
  nothing_saved_ = true;
}

bool DocumentHistory::Commit(std::string label, int touched, MergeKey merge, int touched_before) {
  // While hold answers true, no change is recorded.
  if (hold && hold()) return false;
  if (touched_before == kSameRegion) touched_before = touched;
  DocumentValues now = DocumentValues::Capture(doc_, &current_);
  // A command that changed nothing leaves the history, and the open merge, as they were.
  if (now == current_) return false;
  // Merging needs a matching key, an open merge and nothing undone, so a run of typing into one
  // field becomes a single step.
  if (merge.kind != MergeKey::kNone && merge_open_ && done_ > 0 && done_ == steps_.size() &&
      steps_.back().merge == merge) {
    Step& top = steps_.back();
    top.after = now;
    top.touched_after = touched;
    current_ = std::move(now);
    if (top.after == top.before) {
      // Typed and taken back: nothing is left to undo.
      steps_.pop_back();
      --done_;
      merge_open_ = false;
    }
    Notify();
    return true;
  }
  // A new step after Undo discards the steps that could have been redone.
  steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(done_), steps_.end());
  steps_.push_back(Step{std::move(label), current_, now, touched_before, touched, merge});
  while (steps_.size() > static_cast<std::size_t>(levels_)) steps_.pop_front();
  done_ = steps_.size();
  current_ = std::move(now);
  merge_open_ = merge.kind != MergeKey::kNone && !steps_.empty();
  Notify();
  return true;
}

void DocumentHistory::MarkSaved() {
  // Captured against current_, so the saved snapshot shares its records.
  saved_ = DocumentValues::Capture(doc_, &current_);
  saved_image_ = doc_.image_path;
  nothing_saved_ = false;
}

void DocumentHistory::MarkCompiled() { compiled_ = DocumentValues::Capture(doc_, &current_); }

const std::string& DocumentHistory::UndoLabel() const {
  static const std::string none;
  return CanUndo() ? steps_[done_ - 1].label : none;
}

const std::string& DocumentHistory::RedoLabel() const {
  static const std::string none;
  return CanRedo() ? steps_[done_].label : none;
}

bool DocumentHistory::Restore(const DocumentValues& values, int touched, int* select) {
  values.ApplyTo(doc_);
  current_ = values;
  merge_open_ = false;
  // A touched index outside 1..count, such as a deleted region, selects nothing.
  if (select) *select = touched >= 1 && touched <= values.count() ? touched : kNoRegion;
  Notify();
  return true;
}

bool DocumentHistory::Undo(int* select) {
  if (!CanUndo()) return false;
  // Undo steps back before reading; Redo reads and then steps forward, so done_ always counts the
  // applied steps.
  --done_;
  const Step& step = steps_[done_];
  return Restore(step.before, step.touched_before, select);
}

bool DocumentHistory::Redo(int* select) {
  if (!CanRedo()) return false;
  const Step& step = steps_[done_];
  ++done_;
  return Restore(step.after, step.touched_after, select);
}

void DocumentHistory::ApplyFlags() {
  // A change of image path also makes the document dirty, even when the file content is the same.
  doc_.image_dirty = nothing_saved_ || !(current_.SameFileContent(saved_) && doc_.image_path == saved_image_);
  doc_.not_compiled = !current_.SameMapContent(compiled_);
}

std::size_t DocumentHistory::MemoryBytes() const {
  // Blocks are keyed by address, so a record shared by several snapshots is counted once.
  std::unordered_set<const void*> seen;
  std::size_t bytes = 0;
  auto count = [&](const DocumentValues& v) {
    for (const auto& slot : v.slots_)
      if (seen.insert(slot.get()).second) bytes += RecordHeap(*slot);
    if (seen.insert(v.props_.get()).second) bytes += PropsHeap(*v.props_);
  };
  count(current_);
  count(saved_);
  count(compiled_);
  for (const Step& s : steps_) {
    bytes += sizeof(Step) + StringHeap(s.label);
    count(s.before);
    count(s.after);
  }
  return bytes;
}

}  // namespace zm
