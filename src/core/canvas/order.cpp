// Region order (front, back) and deletion.
#include "core/canvas/canvas_internal.h"

namespace zm {

namespace {
constexpr const char* kDeleteQuestion = "Are you sure you want to delete this region?";
constexpr const char* kDeleteTitle = "Confirm Hotspot Delete";
}  // namespace

void CanvasModel::BringToFront() {
  Scope scope(*this);
  if (GestureActive() || !toolbars_enabled_) return;
  LeavePointMode();
  if (settings_.show_tips == 0 && show_tool_guide) {
    Flush();
    show_tool_guide(kGuideFront);
  }
  const int c = doc_.current_region;
  // Region 1 is the front, so a current region already there leaves nothing to do.
  if (!Live(c) || c == 1) return;
  // Moving region c to index 1 shifts regions 1..c-1 down by one (c = 4: old 1..3 become 2..4), so
  // only indices 1..c are torn down before the move and rebuilt after it.
  for (int i = c; i >= 1; --i) TearDown(i);
  doc_.store.MoveToFront(c);
  for (int i = 1; i <= c; ++i) RebuildRegionDisplay(i);
  // The URL box is cleared while no region is current; only then does the moved region become
  // current.
  doc_.current_region = -1;
  UrlBoxNoSelection();
  doc_.current_region = 1;
  HighlightRegion(1);
  doc_.image_dirty = true;  // the saved order changed
  Commit("Bring to Front", 1, {}, c);
}

void CanvasModel::SendToBack() {
  Scope scope(*this);
  if (GestureActive() || !toolbars_enabled_) return;
  LeavePointMode();
  if (settings_.show_tips == 0 && show_tool_guide) {
    Flush();
    show_tool_guide(kGuideBack);
  }
  const int c = doc_.current_region;
  const int n = doc_.store.count();
  // Region n is the back; moving c there shifts c+1..n up by one (c = 2, n = 5: old 3..5 become
  // 2..4).
  if (!Live(c) || c == n) return;
  for (int i = c; i <= n; ++i) TearDown(i);
  doc_.store.MoveToBack(c);
  for (int i = c; i <= n; ++i) RebuildRegionDisplay(i);
  doc_.current_region = -1;
  UrlBoxNoSelection();
  doc_.current_region = n;
  HighlightRegion(n);
  doc_.image_dirty = true;  // the saved order changed
  Commit("Send to Back", n, {}, c);
}

void CanvasModel::DeleteRegion() {
  Scope scope(*this);
  if (GestureActive() || !toolbars_enabled_) return;
  LeavePointMode();
  if (settings_.show_tips == 0 && show_tool_guide) {
    Flush();
    show_tool_guide(kGuideDelete);
  }
  const int c = doc_.current_region;
  if (!Live(c)) return;
  MessageRequest m;
  m.title = kDeleteTitle;
  m.text = kDeleteQuestion;
  m.icon = MessageIcon::Exclamation;
  m.buttons = MessageButtons::YesNo;
  m.default_button = 0;
  // Any answer but Yes leaves the store and display untouched.
  if (Ask(m) != MessageAnswer::Yes) return;
  const int n = doc_.store.count();
  // Teardown covers c up to the old count; the rebuild stops at the new count, one lower, so the
  // freed last index gets no display.
  for (int i = c; i <= n; ++i) TearDown(i);
  doc_.store.RemoveAt(c);
  for (int i = c; i <= doc_.store.count(); ++i) RebuildRegionDisplay(i);
  doc_.current_region = -1;
  UrlBoxNoSelection();
  doc_.image_dirty = true;  // the saved regions changed
  Commit("Delete Region", kNoRegion, {}, c);
}

}  // namespace zm
