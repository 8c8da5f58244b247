// Undo and redo of the document's values: the region table (every slot held,
// stale ones included), the map name, the default URL and the image-tag
// attributes. Settings, the tool, the clipboard, the server format and the
// script path are not part of it, nor is anything a compile produced.
//
// States are snapshots whose slots are shared, read-only records: a new
// snapshot copies only the records that differ from every record of the
// state before it (a moved or edited region), so a reordering or a deletion
// that shifts the whole table still costs one record.
//
// How an editor takes part (the canvas, the URL box, the properties and
// compile dialogs, and any later editor of document values):
//   * make the change in the Document as usual, completely;
//   * then call history.Commit("Move Region", region) -- once per completed
//     change, never half-way through a gesture. Commit compares the values
//     with the last state and pushes one step only when they differ, so a
//     dialog's OK without changes pushes nothing;
//   * keystroke-sized changes pass a MergeKey: consecutive commits with the
//     same key fold into one step until CloseMerge() (a change of selection
//     or focus) or any other commit;
//   * a command that replaces the whole document calls Reset() once the new
//     document is in place; a successful save calls MarkSaved(), a map file
//     written calls MarkCompiled().
// Restoring (DocumentCommands::UndoCommand/RedoCommand) rebuilds the canvas
// and then calls ApplyFlags().
#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/document/region_store.h"

namespace zm {

// Settings of the history, in a section of the program's own.
inline constexpr std::string_view kUndoSection = "Edit";
inline constexpr std::string_view kUndoLevelsKey = "Undo Levels";
inline constexpr int kDefaultUndoLevels = 100;
inline constexpr int kMaxUndoLevels = 1000;

// The number of steps kept for the setting's text: its leading whole number
// within 0..kMaxUndoLevels (0 keeps none); the default when the key is
// missing or holds no number; a larger number is cut to the maximum.
int UndoLevelsFromSetting(std::string_view text);

// The region passed as "touched" when a step concerns no region, and the
// default of touched_before: the same index as touched.
inline constexpr int kNoRegion = -1;
inline constexpr int kSameRegion = -2;

// Changes of one kind on one region that fold into a single step.
struct MergeKey {
  enum Kind : int { kNone = 0, kUrlTyping = 1, kNudge = 2 };
  int kind = kNone;
  int region = kNoRegion;
  bool operator==(const MergeKey&) const = default;
};

// One state of the document's values. Copies share their records.
class DocumentValues {
 public:
  DocumentValues();
  // The values `doc` holds now; records equal to one of `like`'s share it.
  static DocumentValues Capture(const Document& doc, const DocumentValues* like = nullptr);
  // Puts the values into `doc`: every slot and its polygon outline (the
  // outline's side numbers cleared; rebuilding the displays numbers them),
  // the count, and the properties except the script path.
  void ApplyTo(Document& doc) const;

  int count() const { return count_; }
  const RegionRecord& region(int i) const { return *slot(i); }
  const ImagemapProperties& props() const { return *props_; }

  bool operator==(const DocumentValues& other) const;
  // Everything a project file holds of the values is equal: the live
  // records, the map name and the default URL.
  bool SameFileContent(const DocumentValues& other) const;
  // Everything a map file holds is equal: each live region's kind, URL and
  // geometry, and the default URL.
  bool SameMapContent(const DocumentValues& other) const;

 private:
  friend class DocumentHistory;
  // Slot i's record; slots past those held read as cleared.
  const std::shared_ptr<const RegionRecord>& slot(int i) const;
  std::vector<std::shared_ptr<const RegionRecord>> slots_;
  int count_ = 0;
  std::shared_ptr<const ImagemapProperties> props_;  // script_path always empty
};

class DocumentHistory {
 public:
  explicit DocumentHistory(Document& doc, int levels = kDefaultUndoLevels);

  // Steps kept; the oldest go first when a commit would exceed it.
  void set_levels(int levels);
  int levels() const { return levels_; }

  // While it answers true (a canvas gesture is under way) Commit does
  // nothing: the commit that ends the gesture takes the change in.
  std::function<bool()> hold;
  // Called after every change of what can be undone or redone (and of their labels).
  std::function<void()> changed;

  // Forgets every step. The document's values now are the starting state,
  // the saved state and the compiled state (a created or opened document
  // counts as saved and compiled).
  void Reset();
  // Reset for a document that has no file yet (an imported one): no state
  // counts as saved until the next save.
  void ResetUnsaved();

  // After a completed change of values: pushes a step named `label`
  // ("Move Region") when the values differ from the last state; folds it
  // into the previous step when `merge` names the same change as that one's
  // and no CloseMerge came in between. `touched` is the region to select
  // after a redo (kNoRegion: none), `touched_before` the one to select
  // after an undo (kSameRegion: `touched`). True when a step was pushed or extended.
  bool Commit(std::string label, int touched = kNoRegion, MergeKey merge = {}, int touched_before = kSameRegion);
  // The next commit starts a step of its own.
  void CloseMerge() { merge_open_ = false; }

  void MarkSaved();
  void MarkCompiled();

  bool CanUndo() const { return done_ > 0; }
  bool CanRedo() const { return done_ < steps_.size(); }
  // Names of the step an undo or redo would act on ("" when none).
  const std::string& UndoLabel() const;
  const std::string& RedoLabel() const;
  std::size_t step_count() const { return steps_.size(); }

  // Puts the values before (after) the step into the document and answers
  // the region to select (kNoRegion when none or it is gone); false when
  // there is nothing to undo (redo). The caller rebuilds the displays and
  // then calls ApplyFlags.
  bool Undo(int* select);
  bool Redo(int* select);
  // image_dirty: unless the project file would hold what was last saved or
  // opened; not_compiled: unless map files would hold what was last compiled
  // to one (or opened).
  void ApplyFlags();

  const DocumentValues& current() const { return current_; }
  // Heap bytes of every state held (records counted once however often shared).
  std::size_t MemoryBytes() const;

 private:
  struct Step {
    std::string label;
    DocumentValues before, after;
    int touched_before = kNoRegion;
    int touched_after = kNoRegion;
    MergeKey merge;
  };
  void Notify();
  bool Restore(const DocumentValues& values, int touched, int* select);

  Document& doc_;
  int levels_;
  std::deque<Step> steps_;
  std::size_t done_ = 0;  // steps_[0, done_) can be undone, the rest redone
  bool merge_open_ = false;
  DocumentValues current_;
  DocumentValues saved_;
  std::string saved_image_;
  bool nothing_saved_ = false;
  DocumentValues compiled_;
};

}  // namespace zm
