// The canvas interaction model: tools, drags, selection, polygons, order and
// deletion, driven by plain pointer events in twips. It keeps the display
// model (outlines, side lines, pointer shape, read-outs, URL box, toolbar
// state) that the Qt canvas paints; it never paints or decides anything visual.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/canvas/hit_shape.h"
#include "core/canvas/slot_table.h"
#include "core/document/document_history.h"
#include "core/document/region_store.h"
#include "core/frame/prompts.h"
#include "core/frame/settings.h"

namespace zm {

// Pointer shape numbers of the canvas.
enum PointerShape : int {
  kPointerArrow = 0,
  kPointerCross = 2,
  kPointerMove = 5,
  kPointerSizeNeSw = 6,
  kPointerSizeNs = 7,
  kPointerSizeNwSe = 8,
  kPointerSizeWe = 9,
  kPointerCustom = 99,
};

// Tool numbers (the same numbers as region kinds 2..4).
enum Tool : int { kToolNone = -1, kToolSelect = 1, kToolRectangle = 2, kToolCircle = 3, kToolPolygon = 4 };

// Mouse button bits as the canvas events carry them.
enum MouseButton : int { kButtonLeft = 1, kButtonRight = 2, kButtonMiddle = 4 };

// Tool guide topics shown before the order and delete commands.
inline constexpr int kGuideBack = 5;
inline constexpr int kGuideFront = 6;
inline constexpr int kGuideDelete = 7;

inline constexpr int kResizeMinimum = 300;  // twips

inline constexpr const char* kUrlBoxHint = "Aye matey, try the 'Create' button to be starting a new imagemap...";
inline constexpr const char* kAppTitle = "Zonemark";
inline constexpr const char* kRegionsFullText =
    "This imagemap already holds 10000 hotspot regions, the most it can hold.";
inline constexpr const char* kPolygonFullText =
    "This polygon already has 10000 corners, the most it can have. Click the right mouse button to finish it.";
// The same limit met while editing a polygon's points (nothing to finish there).
inline constexpr const char* kPolygonPointsFullText = "This polygon already has 10000 corners, the most it can have.";

// The names of the three point edits, as an undo history shows them.
inline constexpr const char* kMovePointLabel = "Move Point";
inline constexpr const char* kInsertPointLabel = "Insert Point";
inline constexpr const char* kDeletePointLabel = "Delete Point";

// Keys that edit points (and E, which also enters point mode).
enum class PointKey { Escape, E, Delete, Backspace, Insert, Left, Right, Up, Down, Tab, Backtab };

// The outline of a rectangle (shpRectangle(i)) or circle (shpCircle(i)).
// A circle outline draws the largest circle centred in its box.
struct OutlineShape {
  bool loaded = false;
  int kind = kKindEmpty;  // kKindRectangle or kKindCircle
  double Left = 0, Top = 0, Width = 0, Height = 0;  // twips
  bool visible = false;
  std::uint32_t colour = 0;  // RGB, red in the low byte
};

// One polygon side line (linPolySide(k)); ends in twips.
struct SideLine {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool visible = false;
  std::uint32_t colour = 0;
};

// A rectangle in twips; right and bottom are exclusive. Empty when right <= left.
struct TwipsRect {
  std::int64_t left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
  void Unite(const TwipsRect& other);
};

// What changed during one event; the painter repaints `dirty` (plus its own
// pen margin) when only shapes changed, or everything when whole_canvas.
struct ChangeInfo {
  enum What : unsigned {
    kShapes = 1,     // outlines or side lines
    kPointer = 2,    // canvas_pointer or busy
    kReadouts = 4,   // lblPosn / lblCoords
    kUrlBox = 8,     // txtURL / imgFileSelect
    kToolbars = 16,  // toolbars_enabled
    kTool = 32,      // tool_value (the pressed tool button)
    kPoints = 64,    // point mode began or ended, or its active vertex changed
  };
  unsigned what = 0;
  bool whole_canvas = false;
  TwipsRect dirty;  // union of the old and new extents of changed shapes
  // Which shapes changed (with repeats, in no particular order): region
  // numbers whose outline changed and line numbers of changed side lines,
  // so the painter updates only those.
  std::vector<int> outlines;
  std::vector<std::int32_t> sides;
};

// State of the main window's URL box and the browse picture beside it.
struct UrlBoxState {
  std::string text = kUrlBoxHint;
  bool enabled = false;
  bool grey = true;  // light grey (C0C0C0) background; else the window colour
  bool file_select_visible = false;
};

class CanvasModel {
 public:
  // Settings is not const: the properties dialog stores default_script_path.
  CanvasModel(Document& doc, Settings& settings, Prompts& prompts);

  // ---- hooks ---------------------------------------------------------------
  // Called after every public operation that changed the display model, and
  // just before a modal question, so the painter shows the current state.
  std::function<void(const ChangeInfo&)> on_changed;
  // The tool guide for a topic (1..7); called only while show_tips is 0 and
  // the guide is not suppressed. Runs modally; the command goes on after it.
  std::function<void(int topic)> show_tool_guide;
  // The five toolbars' enabled state changed (see toolbars_enabled()).
  std::function<void()> toolbars_changed;
  // The gesture changed (see gesture() and ignoring_gesture()); reported
  // when the operation ends.
  std::function<void()> gesture_changed;

  // The history every completed change of values is committed to (none: not kept).
  void set_history(DocumentHistory* history) { history_ = history; }
  // A point edit is complete and in the store: one call per edit, with
  // kMovePointLabel, kInsertPointLabel or kDeletePointLabel and the region.
  std::function<void(const char* label, int region)> on_point_committed;

  // ---- set-up by image loading and document commands ------------------------
  void SetCanvasSize(int width_twips, int height_twips);
  int canvas_width() const { return canvas_width_; }
  int canvas_height() const { return canvas_height_; }
  // The canvas part of clearing the document: every outline, side line and
  // hit shape unloaded, tool -1, no gesture, polygon buffer emptied,
  // toolbars enabled. Does not touch the store.
  void ResetForClearedDocument();
  // Outline (or polygon sides) and hit shape of region i from the store, in
  // standard_colour. Used after loading a project and by reordering.
  void RebuildRegionDisplay(int i);
  // Loading a polygon of region current_region: entries 0..n-1 with closing
  // false, then entry n with closing true. Shows nothing and copies no vertices.
  void ReplayPolygonPoint(std::int32_t x, std::int32_t y, bool closing);
  void RebuildPolygonSides(int i);
  void UnloadPolygonSides(int i);
  // Drops a polygon being entered (the window closes mid-polygon).
  void DiscardPolygonInProgress();
  // The busy pointer while the program works (image loading).
  void SetBusy(bool busy);
  // Everything changed between the two calls is reported once, at the end
  // (rebuilding a whole document must not repaint after every point).
  // Pairs nest.
  void BeginChangeBatch();
  void EndChangeBatch();

  // ---- tools and canvas events -------------------------------------------
  void SelectTool(int tool);
  void ResetTool(int tool);
  void CanvasPointerMoved(int buttons, int shift, double x_twips, double y_twips);
  void CanvasButtonReleased(int button, int shift, double x_twips, double y_twips);

  // ---- point mode (editing the current polygon's vertices) ----------------
  // With the select tool and a polygon selected, and no gesture: point mode
  // begins (false when it cannot). A double click inside the polygon, the
  // E key and the Edit Points command come here.
  bool EnterPointMode();
  bool CanEnterPointMode() const;
  // Ends point mode (not in the middle of one of its drags).
  void LeavePointMode();
  bool point_mode() const {
    return gesture_ == Gesture::kPointMode || gesture_ == Gesture::kPointDrag ||
           gesture_ == Gesture::kPointPolygonDrag;
  }
  // A button went down on the canvas (twips). Only point mode looks at it:
  // a handle is grabbed where the button went down, not where the first
  // movement is reported, which a quick hand puts pixels away.
  void CanvasButtonPressed(int button, int shift, double x_twips, double y_twips);
  // A double click on the canvas (twips): enters point mode over the
  // selected polygon.
  void CanvasDoubleClicked(int button, int shift, double x_twips, double y_twips);
  // A key on the canvas; true when point mode (or E entering it) took it.
  bool PointModeKeyPressed(PointKey key, bool shift);
  // Half the side of a vertex's or midpoint's handle zone, in twips: five
  // screen pixels at the canvas's zoom (75 at 100 %).
  void SetPointReach(double twips) { point_reach_ = twips > 0 ? twips : 75.0; }
  double point_reach() const { return point_reach_; }
  // The point-mode polygon's outline vertices as drawn now (a dragged
  // vertex where it is dragged to); empty outside point mode.
  std::vector<VertexPoint> PointHandles() const;
  int active_vertex() const { return active_vertex_; }
  // Vertex or side whose handle zone holds (x, y), nearest first; -1 when none.
  int VertexHandleAt(double x, double y) const;
  int MidpointHandleAt(double x, double y) const;

  // ---- URL box and commands ----------------------------------------------
  // The URL box's text changed (typing, or the program putting text in).
  void StoreRegionUrl(const std::string& text);
  // imgFileSelect: browse for an HTML file and put its File:/// URL in the box.
  void BrowseForUrl();
  void BringToFront();
  void SendToBack();
  void DeleteRegion();

  // ---- selection ------------------------------------------------------------
  // Drops the selection as a click on an empty spot would.
  void Deselect();
  void HighlightRegion(int n);
  void Unhighlight();
  // Selects region n as a click on it would (-1: nothing), with the select
  // tool: another tool is left first, quietly. Refused (false) without an
  // image, during a gesture or while the toolbars are disabled. Any live
  // region can be chosen, also one the pointer cannot reach.
  bool SelectRegion(int n);
  // The properties dialog for the selected region, as a right click on it
  // opens it. False when nothing is selected or a gesture is under way.
  bool ShowSelectedRegionProperties();
  void UpdateColours();
  // After the options change: the arrow for the select tool, otherwise
  // the drawing pointer `cursor_value`.
  void ApplyCanvasPointer();
  int RegionAtPoint(double x, double y) const;
  // Handle code (0 top .. 7 bottom-right, -1 none) of region i's outline box.
  int HandleAtPoint(int i, double x, double y) const;
  static int HandleAtBox(double left, double top, double width, double height, double x, double y);

  // ---- display model ------------------------------------------------------
  // nullptr unless region i currently has an outline of that kind.
  const OutlineShape* shpRectangle(int i) const;
  const OutlineShape* shpCircle(int i) const;
  const OutlineShape& outline(int i) const { return outlines_[i]; }
  // The highest region slot the canvas has ever held (a cleared document
  // included): outline(i) past it has never been loaded.
  int outline_slots() const { return outlines_.reach() > 1 ? static_cast<int>(outlines_.reach()) - 1 : 0; }
  const SideLine* linPolySide(std::int32_t k) const;
  const std::map<std::int32_t, SideLine>& side_lines() const { return sides_; }
  const HitShape& hit_shape(int i) const { return hits_[i]; }
  // The selected (current) region, or -1; and the line numbers of its side
  // lines when it is a polygon (first > last when it has none). The painter
  // draws its outline above the others, with grips.
  int selected_region() const;
  std::pair<std::int32_t, std::int32_t> selected_sides() const;
  int canvas_pointer() const { return canvas_pointer_; }
  bool busy() const { return busy_; }
  const std::string& lblPosn() const { return lbl_posn_; }
  const std::string& lblCoords() const { return lbl_coords_; }
  const UrlBoxState& url_box() const { return url_box_; }
  const std::string& txtURL() const { return url_box_.text; }
  bool toolbars_enabled() const { return toolbars_enabled_; }

  // ---- tool and gesture state ---------------------------------------------
  // The canvas is in exactly one gesture at a time; one value holds it so no
  // half-ended gesture can linger beside another.
  enum class Gesture {
    kIdle,
    kDrawingRectangle,
    kDrawingCircle,
    kMoving,
    kResizing,
    kPolygonEntry,  // a polygon has its first vertex and is not finished
    kPolygonDrag,
    kPointMode,         // editing the current polygon's points, nothing held
    kPointDrag,         // a vertex (or one just inserted at a side's midpoint) dragged
    kPointPolygonDrag,  // the whole polygon dragged from point mode, which it returns to
  };
  Gesture gesture() const { return gesture_; }
  // While any gesture lasts, tool changes and commands are ignored. Point
  // mode at rest is no gesture: they end it instead.
  bool GestureActive() const { return gesture_ != Gesture::kIdle && gesture_ != Gesture::kPointMode; }
  bool drawing_rectangle() const { return gesture_ == Gesture::kDrawingRectangle; }
  bool drawing_circle() const { return gesture_ == Gesture::kDrawingCircle; }
  bool polygon_in_progress() const { return gesture_ == Gesture::kPolygonEntry; }
  // The pointer's positions place polygon corners now (the polygon tool):
  // a corner is an image pixel, where a box's edge lies between pixels.
  bool PointerPlacesCorners() const { return tool_value == kToolPolygon || polygon_in_progress(); }
  // The store's last slot holds a region still being made (a box dragged
  // out, a polygon entered, or either one's URL asked for): no region yet.
  bool DrawingNewRegion() const { return drawing_rectangle() || drawing_circle() || polygon_in_progress(); }
  bool moving_region() const { return gesture_ == Gesture::kMoving; }
  bool sizing_region() const { return gesture_ == Gesture::kResizing; }
  bool moving_polygon() const {
    return gesture_ == Gesture::kPolygonDrag || gesture_ == Gesture::kPointPolygonDrag;
  }
  // ---- keyboard -----------------------------------------------------------------
  enum class Key { kLeft, kRight, kUp, kDown, kDelete, kTab, kBackTab, kEscape, kEnter, kContextMenu };
  // A key pressed on the canvas; `shift` and `buttons` as the pointer events
  // carry them (the buttons held now). With the select tool and no gesture:
  // arrows nudge the selected region 1 pixel (Shift: 10) with a drag's
  // clamps, Delete deletes it (the delete button's handler), Tab and
  // Shift+Tab select the next and previous region (wrapping), Enter and the
  // menu key open its properties. Escape ends any gesture: a polygon being
  // entered is dropped as a cancelled URL question drops it, a drawing drag
  // loses its outline, a move, resize or polygon drag puts the region back;
  // the rest of a mouse gesture is then ignored until the button is
  // released. Escape with no gesture deselects. True when the key acted;
  // otherwise it is the window's (focus moves on, the view scrolls).
  bool KeyPressed(Key key, int shift, int buttons);
  // Ctrl+Z while a polygon is entered: takes back the last vertex placed;
  // with only the first one placed the polygon is dropped. False when no
  // polygon is being entered.
  bool UndoPolygonVertex();
  // After Escape, until the left button is released.
  bool ignoring_gesture() const { return ignore_until_release_; }

  // Ends whatever gesture is under way as if it had never started (the
  // window closes mid-gesture): a shape being drawn or a polygon being
  // entered is dropped, a moved, resized or dragged region goes back to
  // where the gesture found it. Does nothing while the gesture's own URL
  // question is open: the answer ends it.
  void AbandonGesture();

  int tool_value = kToolSelect;
  int resize_handle = -1;
  std::int32_t anchor_x = 0, anchor_y = 0;
  int cursor_value = kPointerCustom;
  bool suppress_tool_guide = false;

  // Read-out text of a pair of twips values (" 10 ,  20").
  static std::string ReadoutText(std::int64_t a_twips, std::int64_t b_twips);

 private:
  class Scope;
  friend class Scope;

  // notifications
  void Touch(unsigned what);
  void TouchArea(const TwipsRect& r);
  void Flush();
  MessageAnswer Ask(const MessageRequest& req);
  void ShowCapacityMessage(const char* text);
  void SetToolbarsEnabled(bool on);

  // read-outs and URL box
  void ShowPointReadout(std::int64_t x, std::int64_t y);
  void ShowSizeReadout(std::int64_t w, std::int64_t h);
  void ClearPointReadout();
  void ClearSizeReadout();
  void SetPointer(int shape);
  void SetUrlText(const std::string& text);
  void UrlBoxNoSelection();
  void UrlBoxSelected(const std::string& text);

  // outlines and sides
  void SetOutline(int i, const OutlineShape& shape);
  void UnloadOutline(int i);
  void SetOutlineBox(int i, double left, double top, double width, double height);
  void SetOutlineColour(int i, std::uint32_t colour);
  void SetSide(std::int32_t k, const SideLine& line);
  void UnloadSide(std::int32_t k);
  void ColourPolygonSides(int n, std::uint32_t colour);
  static TwipsRect BoxExtent(const OutlineShape& s);
  static TwipsRect LineExtent(const SideLine& s);

  // hit shapes
  void BuildBoxHit(int i, int kind, std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b);
  void BuildPolygonHit(int i, const VertexPoint* pts, int count);

  // selection
  void ClickSelect(double x, double y);
  void ShowSelected(int n, int colour_polygon);
  void TearDown(int i);

  // rectangles and circles
  void RectangleStep(bool finish, double x, double y);
  void CircleStep(bool finish, double x, double y);
  bool StartDrawing(int kind, double x, double y);
  void FinishDrawing(int kind);
  void MoveStep(double x, double y);
  void BeginResize();
  void ResizeStep(int handle, double x, double y);
  void ResizeRectangle(int handle, std::int64_t dx, std::int64_t dy);
  void ResizeCircle(int handle, std::int64_t dx, std::int64_t dy);
  void CommitGeometry();

  // polygons
  void AddPolygonVertex(double x, double y, bool closing);
  void FinishPolygon(double x, double y);
  void AppendPolygonVertex(std::int32_t x, std::int32_t y, std::uint32_t colour);
  void DragPolygonStep(double x, double y);
  void FinishPolygonDrag();
  void RightClickInfo(double x, double y);
  // The properties dialog for region hit (-1: the imagemap's alone).
  void RegionProperties(int hit);

  // point mode
  void PointModePress(double x, double y);  // the first left-drag step in point mode
  void PointDragStep(double x, double y);
  void FinishPointDrag();
  void PointModeClick(double x, double y);
  void PointModeHover(double x, double y);
  void AbandonPointDrag();
  // The polygon's sides laid out again from `v` (count outline vertices),
  // in the selected colour, at new indices after line_count when `rehome`.
  void LayPointSides(int i, const VertexPoint* v, int count, bool rehome);
  // Stores the edited vertex list (finishing point at `last`), rebuilds
  // the hit shape and the sides, and reports the edit.
  void CommitPoints(int i, VertexList v, int last, const char* label);
  bool InsertPointAt(int side, std::int32_t x, std::int32_t y);  // the store's lists, committed
  void DeleteActivePoint();
  void NudgeActivePoint(std::int32_t dx, std::int32_t dy);
  void SetActiveVertex(int k);
  int PointRegion() const;  // the polygon in point mode, or -1
  bool Live(int i) const { return doc_.store.IsLive(i); }

  // keyboard and history
  void MoveBoxTo(int cur, std::int64_t left, std::int64_t top);
  bool Nudge(std::int64_t dx, std::int64_t dy);
  bool NudgePolygon(int cur, std::int64_t dx, std::int64_t dy);
  bool SelectNeighbour(int step);
  bool EscapeGesture(int buttons);
  void Commit(const char* label, int touched, MergeKey merge = {}, int touched_before = kSameRegion);
  void CloseMerge();

  Document& doc_;
  Settings& settings_;
  Prompts& prompts_;

  int canvas_width_ = 0;
  int canvas_height_ = 0;
  SlotTable<OutlineShape> outlines_;
  SlotTable<HitShape> hits_;
  std::map<std::int32_t, SideLine> sides_;
  int canvas_pointer_ = kPointerArrow;
  bool busy_ = false;
  std::string lbl_posn_;
  std::string lbl_coords_;
  UrlBoxState url_box_;
  bool toolbars_enabled_ = true;

  // gesture details
  Gesture gesture_ = Gesture::kIdle;
  bool asking_url_ = false;  // the URL question that ends a drawing is open
  std::int64_t drag_dx_ = 0, drag_dy_ = 0;
  std::int32_t start_left_ = 0, start_top_ = 0, start_width_ = 0, start_height_ = 0;
  bool capacity_refused_ = false;  // the full-store message was shown in this gesture
  VertexList new_vertices_;
  std::int32_t new_last_vertex_ = 0;
  struct SavedSide {
    std::int64_t x1, y1, x2, y2;
  };
  std::vector<SavedSide> drag_sides_;
  // point mode
  bool left_pressed_ = false;  // the left button's press not yet released
  double press_x_ = 0, press_y_ = 0;
  double point_reach_ = 75.0;
  int active_vertex_ = -1;
  int point_vertex_ = -1;        // the vertex being dragged
  bool point_inserted_ = false;  // that drag inserted it at a side's midpoint
  VertexPoint point_start_{};    // where it was when the drag began
  VertexPoint point_now_{};      // where the drag has it
  std::int32_t saved_first_line_ = 0, saved_last_line_ = 0, saved_line_count_ = 0;

  bool ignore_until_release_ = false;  // Escape ended the gesture; the button is still down
  bool dirty_at_gesture_start_ = false;
  Gesture reported_gesture_ = Gesture::kIdle;
  bool reported_ignoring_ = false;
  DocumentHistory* history_ = nullptr;

  // change accumulation
  int scope_depth_ = 0;
  ChangeInfo pending_;
};

}  // namespace zm
