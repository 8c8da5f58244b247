// The keyboard on the canvas: (state, key) -> (store, flags, selection).
#include <functional>

#include "canvas_fixture.h"

namespace zm::test {
namespace {

using Key = CanvasModel::Key;

// Builds a rectangle or circle record from its box. The record fields are 16-bit, so every
// argument must fit in std::int16_t. The URL is always "box.htm", which the Tab test reads back
// from the URL box.
RegionRecord Box(int kind, int left, int top, int width, int height) {
  RegionRecord r;
  r.kind = static_cast<std::int16_t>(kind);
  r.url = "box.htm";
  r.left = static_cast<std::int16_t>(left);
  r.top = static_cast<std::int16_t>(top);
  r.width = static_cast<std::int16_t>(width);
  r.height = static_cast<std::int16_t>(height);
  return r;
}

// A triangle whose finishing point is its first vertex as drawn.
RegionRecord Triangle(int x, int y, VertexPoint finish = {-1, -1}) {
  // Vertices 0..2 form the outline, with a 600 x 600 bounding box and its apex at (x + 300, y +
  // 600). Entry last_vertex (3) holds the finishing point. The {-1, -1} default selects vertex 0
  // for it.
  RegionRecord r;
  r.kind = kKindPolygon;
  r.url = "tri.htm";
  r.last_vertex = 3;
  r.vertices[0] = {x, y};
  r.vertices[1] = {x + 600, y};
  r.vertices[2] = {x + 300, y + 600};
  { const VertexPoint end = finish.x == -1 ? r.vertices[0] : finish; r.vertices[3] = end; }
  return r;
}

// Only entries below last_vertex move, so a polygon's finishing point stays where it was. For
// boxes only left and top shift, narrowed back to 16 bits.
RegionRecord Shifted(RegionRecord r, int dx, int dy) {
  if (r.kind == kKindPolygon) {
    for (int j = 0; j < r.last_vertex; ++j) r.vertices[j] = {r.vertices[j].x + dx, r.vertices[j].y + dy};
  } else {
    r.left = static_cast<std::int16_t>(r.left + dx);
    r.top = static_cast<std::int16_t>(r.top + dy);
  }
  return r;
}

class KeysTest : public CanvasTest {
 protected:
  // Puts a region in the store and shows it, as opening a project does.
  void Store(const RegionRecord& r) {
    // The record's vertices, finishing point included, are copied into the outline copy that the
    // store keeps beside it.
    PolygonOutline o;
    o.last_vertex = r.last_vertex;
    o.vertices = r.vertices;
    ASSERT_TRUE(doc.store.Append(r, o));
    // Regions are numbered from 1, so the count after appending is the new region's index.
    const int n = doc.store.count();
    if (r.kind == kKindPolygon) {
      // The polygon is replayed as the region being entered, one point per call, with the last
      // flag set on the finishing point. The selection is cleared afterwards so no region starts
      // selected.
      doc.current_region = n;
      for (int j = 0; j <= r.last_vertex; ++j)
        model.ReplayPolygonPoint(r.vertices[j].x, r.vertices[j].y, j == r.last_vertex);
      doc.current_region = -1;
    } else {
      model.RebuildRegionDisplay(n);
    }
  }
  void StoreThree() {
    // Rectangle at 300..1800 x 300..1500, triangle at 2400..3000 x 300..900, and a 900 x 900
    // circle at 4200, 2400. Clearing image_dirty leaves only the test's own edits to set it.
    Store(Box(kKindRectangle, 300, 300, 1500, 1200));
    Store(Triangle(2400, 300));
    Store(Box(kKindCircle, 4200, 2400, 900, 900));
    doc.image_dirty = false;
  }
  // Returns whether the canvas used the key. A false result lets the key go on, for example to
  // move the focus.
  bool Press(Key key, int shift = 0, int buttons = 0) { return model.KeyPressed(key, shift, buttons); }
};

// ---- nudges at every edge, per kind ---------------------------------------------------

struct NudgeCase {
  const char* name;
  RegionRecord start;
  Key key;
  int shift;
  RegionRecord expected;
};

// Lets gtest print a failing case by its name instead of by its bytes.
void PrintTo(const NudgeCase& c, std::ostream* os) { *os << c.name; }

class Nudges : public KeysTest, public ::testing::WithParamInterface<NudgeCase> {};

TEST_P(Nudges, MoveTheSelectedRegionWithTheClampsOfADrag) {
  const NudgeCase& c = GetParam();
  // A bystander at index 1 puts the nudged region at index 2 and checks that the nudge touches
  // nothing else.
  Store(Box(kKindRectangle, 3000, 3000, 300, 300));  // another region, left alone
  Store(c.start);
  doc.image_dirty = false;
  model.SelectRegion(2);
  EXPECT_TRUE(Press(c.key, c.shift));
  EXPECT_EQ(R(2), c.expected);
  EXPECT_EQ(R(1), Box(kKindRectangle, 3000, 3000, 300, 300));
  EXPECT_EQ(doc.current_region, 2);
  EXPECT_TRUE(doc.image_dirty);
  // A nudge marks the image dirty but not the project as uncompiled.
  EXPECT_FALSE(doc.not_compiled);
  // The display and the hit shape follow the store.
  const RegionRecord& e = c.expected;
  if (e.kind == kKindPolygon) {
    // The hit shape and the selected polygon's first side must follow the moved vertices. The side
    // must also keep the selected colour.
    EXPECT_EQ(model.hit_shape(2).points()[2], e.vertices[2]);
    const auto sides = model.selected_sides();
    EXPECT_EQ(model.linPolySide(sides.first)->x1, e.vertices[0].x);
    EXPECT_EQ(model.linPolySide(sides.first)->colour, 0x00FFFFu) << "still drawn selected";
  } else {
    EXPECT_EQ(model.outline(2).Left, e.left);
    EXPECT_EQ(model.outline(2).Top, e.top);
    EXPECT_EQ(model.hit_shape(2).left(), e.left);
    EXPECT_EQ(model.hit_shape(2).top(), e.top);
  }
}

// The canvas is 6000 x 4500 twips; one pixel is 15, Shift makes it 150.
const NudgeCase kNudgeCases[] = {
    {"RectangleFree", Box(kKindRectangle, 1500, 1500, 600, 450), Key::kRight, 0,
     Box(kKindRectangle, 1515, 1500, 600, 450)},
    {"RectangleLeftEdge", Box(kKindRectangle, 30, 1500, 600, 450), Key::kLeft, 1,
     Box(kKindRectangle, 0, 1500, 600, 450)},
    {"RectangleRightEdge", Box(kKindRectangle, 5390, 1500, 600, 450), Key::kRight, 0,
     Box(kKindRectangle, 5400, 1500, 600, 450)},
    {"RectangleTopEdge", Box(kKindRectangle, 1500, 0, 600, 450), Key::kUp, 0, Box(kKindRectangle, 1500, 0, 600, 450)},
    {"RectangleBottomEdge", Box(kKindRectangle, 1500, 3950, 600, 450), Key::kDown, 1,
     Box(kKindRectangle, 1500, 4050, 600, 450)},
    {"CircleFree", Box(kKindCircle, 1500, 1500, 900, 900), Key::kUp, 1, Box(kKindCircle, 1500, 1350, 900, 900)},
    {"CircleLeftEdge", Box(kKindCircle, -420, 1500, 900, 900), Key::kLeft, 1, Box(kKindCircle, -450, 1500, 900, 900)},
    {"CircleRightEdge", Box(kKindCircle, 5540, 1500, 900, 900), Key::kRight, 1,
     Box(kKindCircle, 5550, 1500, 900, 900)},
    {"CircleTopEdge", Box(kKindCircle, 1500, -450, 900, 900), Key::kUp, 0, Box(kKindCircle, 1500, -450, 900, 900)},
    {"CircleBottomEdge", Box(kKindCircle, 1500, 4040, 900, 900), Key::kDown, 0,
     Box(kKindCircle, 1500, 4050, 900, 900)},
    // Outline vertices move, the finishing point stays; the bounding-box
    // centre (x + 300, y + 300) stays inside.
    {"PolygonFree", Triangle(1500, 1500), Key::kDown, 0, Shifted(Triangle(1500, 1500), 0, 15)},
    {"PolygonLeftEdge", Triangle(-240, 1500), Key::kLeft, 1, Shifted(Triangle(-240, 1500), -60, 0)},
    {"PolygonRightEdge", Triangle(5650, 1500), Key::kRight, 1, Shifted(Triangle(5650, 1500), 50, 0)},
    {"PolygonTopEdge", Triangle(1500, -300), Key::kUp, 0, Triangle(1500, -300)},
    {"PolygonBottomEdge", Triangle(1500, 4195), Key::kDown, 0, Shifted(Triangle(1500, 4195), 0, 5)},
    // Already outside (an old project): it may come back in, never go further out.
    {"PolygonOutsideComesBack", Triangle(-1000, 1500), Key::kRight, 0, Shifted(Triangle(-1000, 1500), 15, 0)},
    {"PolygonOutsideStays", Triangle(-1000, 1500), Key::kLeft, 0, Triangle(-1000, 1500)},
};

// Pixels are 15 twips and Shift makes a step of 150. Rectangles stay wholly inside the 6000-twip
// width: 5390 + 600 + 15 would pass it, so the left edge stops at 5400. Circles and polygons are
// clamped only by their bounding-box centre. The circle at -420 moving Shift-left stops at -450,
// half its 900 width, outside. The triangle at -240 has its centre at 60, so Shift-left moves it
// only 60.
INSTANTIATE_TEST_SUITE_P(Keys, Nudges, ::testing::ValuesIn(kNudgeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- selecting in turn --------------------------------------------------------------

TEST_F(KeysTest, TabAndShiftTabSelectInTurnAndWrap) {
  // With no regions, Tab is left unused.
  EXPECT_FALSE(Press(Key::kTab)) << "no regions: the focus moves on";
  StoreThree();
  struct Step {
    Key key;
    int selected;
  };
  // Tab wraps from 3 to 1. Escape clears the selection, and BackTab with nothing selected picks
  // the last region.
  const Step steps[] = {{Key::kTab, 1},     {Key::kTab, 2},     {Key::kTab, 3}, {Key::kTab, 1},
                        {Key::kBackTab, 3}, {Key::kBackTab, 2}, {Key::kEscape, -1}, {Key::kBackTab, 3}};
  for (const Step& s : steps) {
    EXPECT_TRUE(Press(s.key));
    EXPECT_EQ(model.selected_region(), s.selected);
  }
  // Selected as a click selects: read-outs, colour and the URL box.
  EXPECT_EQ(model.txtURL(), "box.htm");
  EXPECT_TRUE(model.url_box().enabled);
  EXPECT_EQ(model.outline(3).colour, 0x00FFFFu);
  // The read-out shows the selected circle's 900 x 900 size.
  EXPECT_EQ(model.lblPosn(), CanvasModel::ReadoutText(900, 900));
}

// ---- Escape in every mode ---------------------------------------------------------------

TEST_F(KeysTest, EscapeDropsAPolygonBeingEnteredAsACancelledQuestionDoes) {
  model.SelectTool(kToolPolygon);
  Click(300, 300);
  Click(900, 300);
  ASSERT_EQ(model.gesture(), CanvasModel::Gesture::kPolygonEntry);
  // The left button is reported as still down, as though pressed for the next corner.
  EXPECT_TRUE(Press(Key::kEscape, 0, kButtonLeft));  // pressed for the next corner
  EXPECT_EQ(model.gesture(), CanvasModel::Gesture::kIdle);
  EXPECT_EQ(doc.store.count(), 0);
  EXPECT_TRUE(model.side_lines().empty());
  EXPECT_EQ(doc.line_count, 0);
  EXPECT_TRUE(model.toolbars_enabled());
  // This matches the flags of a cancelled URL question, including not_compiled, which a nudge
  // leaves false.
  EXPECT_TRUE(doc.cancel_flag);
  EXPECT_TRUE(doc.not_compiled);
  // The release of the press that carried Escape must not start a new polygon. Only the click
  // after it starts one.
  Click(900, 900);  // that press's release: no new polygon
  EXPECT_EQ(model.gesture(), CanvasModel::Gesture::kIdle);
  EXPECT_TRUE(model.side_lines().empty());
  Click(900, 900);  // the next click starts one
  EXPECT_EQ(model.gesture(), CanvasModel::Gesture::kPolygonEntry);
}

TEST_F(KeysTest, EscapeDropsTheOutlineOfADrawingDragAndIgnoresTheRestOfIt) {
  model.SelectTool(kToolRectangle);
  model.CanvasPointerMoved(kButtonLeft, 0, 300, 300);
  model.CanvasPointerMoved(kButtonLeft, 0, 900, 900);
  ASSERT_EQ(model.gesture(), CanvasModel::Gesture::kDrawingRectangle);
  EXPECT_TRUE(Press(Key::kEscape, 0, kButtonLeft));
  EXPECT_EQ(doc.store.count(), 0);
  EXPECT_FALSE(model.outline(1).loaded);
  // Further movement with the button still held starts no new rectangle.
  model.CanvasPointerMoved(kButtonLeft, 0, 1200, 1200);  // no new drawing
  EXPECT_EQ(model.gesture(), CanvasModel::Gesture::kIdle);
  // The prompt fixture throws on a question it has no scripted answer for. Reaching the next line
  // shows that no URL was asked.
  Click(1200, 1200);  // no URL question (an unscripted one would throw)
  EXPECT_EQ(doc.store.count(), 0);
  AnswerUrl("a.htm");
  Drag({{300, 300}, {900, 900}});
  EXPECT_EQ(doc.store.count(), 1);
}

struct DragEscapeCase {
  const char* name;
  // Each drag starts on its region. The Resize case starts at x 1790, just inside the rectangle's
  // right edge at 1800.
  std::vector<std::pair<double, double>> drag;  // starts on the region
  int region;
  CanvasModel::Gesture gesture;
};

void PrintTo(const DragEscapeCase& c, std::ostream* os) { *os << c.name; }

class DragEscapes : public KeysTest, public ::testing::WithParamInterface<DragEscapeCase> {};

TEST_P(DragEscapes, PutTheRegionBackAndIgnoreTheRestOfTheGesture) {
  const DragEscapeCase& c = GetParam();
  StoreThree();
  // Whole-store and side copies are taken before the gesture, so both can be compared after Escape
  // and after the gesture's release.
  const RegionStore before = doc.store;
  const auto sides = model.side_lines();
  model.SelectRegion(c.region);
  doc.image_dirty = false;
  for (auto [x, y] : c.drag) model.CanvasPointerMoved(kButtonLeft, 0, x, y);
  ASSERT_EQ(model.gesture(), c.gesture);
  // While a gesture is under way, arrow keys are refused.
  EXPECT_FALSE(Press(Key::kRight)) << "keys wait for the gesture to end";
  EXPECT_TRUE(Press(Key::kEscape, 0, kButtonLeft));
  EXPECT_EQ(model.gesture(), CanvasModel::Gesture::kIdle);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(doc.store.region(i), before.region(i)) << i;
  EXPECT_FALSE(doc.image_dirty);
  EXPECT_EQ(model.selected_region(), c.region);
  // The rest of the gesture: movements and the release change nothing.
  model.CanvasPointerMoved(kButtonLeft, 0, 5000, 4000);
  model.CanvasButtonReleased(kButtonLeft, 0, 5000, 4000);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(doc.store.region(i), before.region(i)) << i;
  // The release after Escape must not act as a click that reselects or deselects.
  EXPECT_EQ(model.selected_region(), c.region) << "the release is no click";
  for (const auto& [k, s] : sides) {
    ASSERT_TRUE(model.linPolySide(k));
    EXPECT_EQ(model.linPolySide(k)->x1, s.x1);
    EXPECT_EQ(model.linPolySide(k)->y2, s.y2);
  }
  EXPECT_FALSE(doc.image_dirty);
  // The next key is used once the release has ended the gesture.
  EXPECT_TRUE(Press(Key::kDown)) << "keys act again after the release";
}

const DragEscapeCase kDragEscapes[] = {
    {"Move", {{900, 900}, {1500, 1500}, {2000, 1800}}, 1, CanvasModel::Gesture::kMoving},
    {"Resize", {{1790, 900}, {2400, 900}}, 1, CanvasModel::Gesture::kResizing},
    {"PolygonDrag", {{2700, 450}, {3000, 900}, {3300, 1500}}, 2, CanvasModel::Gesture::kPolygonDrag},
    {"MoveCircle", {{4650, 2850}, {3000, 3000}}, 3, CanvasModel::Gesture::kMoving},
};

INSTANTIATE_TEST_SUITE_P(Keys, DragEscapes, ::testing::ValuesIn(kDragEscapes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeysTest, EscapeAtRestDeselects) {
  StoreThree();
  // With nothing selected, Escape is left unused.
  EXPECT_FALSE(Press(Key::kEscape)) << "nothing selected: nothing to do";
  Click(900, 900);
  ASSERT_EQ(model.selected_region(), 1);
  EXPECT_TRUE(Press(Key::kEscape));
  EXPECT_EQ(model.selected_region(), -1);
  EXPECT_FALSE(model.url_box().enabled);
  EXPECT_EQ(model.lblPosn(), "");
  EXPECT_EQ(doc.store.count(), 3);
}

// ---- Delete, properties, and when keys stay still ------------------------------------------

TEST_F(KeysTest, DeleteRunsTheDeleteButtonsHandlerWithItsGuide) {
  StoreThree();
  settings.show_tips = 0;
  std::vector<int> guides;
  // The guide is shown on every Delete with a selection, so it appears once for the No answer and
  // once for the Yes answer. With nothing selected, no guide is shown.
  model.show_tool_guide = [&](int topic) { guides.push_back(topic); };
  EXPECT_FALSE(Press(Key::kDelete)) << "nothing selected";
  EXPECT_TRUE(guides.empty());
  model.SelectRegion(2);
  // Answering No leaves all three regions. The Yes answer after it removes region 2 and clears the
  // selection.
  prompts.AnswerMessage(MessageAnswer::No);
  EXPECT_TRUE(Press(Key::kDelete));
  EXPECT_EQ(doc.store.count(), 3);
  prompts.AnswerMessage(MessageAnswer::Yes);
  EXPECT_TRUE(Press(Key::kDelete));
  EXPECT_EQ(doc.store.count(), 2);
  EXPECT_EQ(guides, (std::vector<int>{kGuideDelete, kGuideDelete}));
  EXPECT_EQ(prompts.Trail(), (std::vector<std::string>{"message:Confirm Hotspot Delete", "message:Confirm Hotspot Delete"}));
  EXPECT_EQ(model.selected_region(), -1);
  EXPECT_TRUE(doc.image_dirty);
}

TEST_F(KeysTest, EnterAndTheMenuKeyOpenThePropertiesOfTheSelection) {
  StoreThree();
  for (Key key : {Key::kEnter, Key::kContextMenu}) {
    // Region 3 is reselected on each pass, since the Enter pass goes through the dialog and might
    // change the selection.
    model.SelectRegion(3);
    int shown_for = 0;
    prompts.AnswerDialog([&](DialogModel& d) {
      // A reference dynamic_cast throws std::bad_cast if any other dialog opens, failing the test.
      auto& m = dynamic_cast<RightClickInfoModel&>(d);
      shown_for = m.local_current_region();
      m.Type(RightClickInfoModel::Field::Target, "main");
      m.Ok();
    });
    EXPECT_TRUE(Press(key));
    EXPECT_EQ(shown_for, 3);
    EXPECT_EQ(R(3).target, "main");
  }
}

TEST_F(KeysTest, KeysWaitForTheSelectToolAndAnImage) {
  StoreThree();
  model.SelectRegion(1);
  const RegionRecord before = R(1);
  model.SelectTool(kToolRectangle);
  // Under a drawing tool every canvas key is refused.
  for (Key key : {Key::kLeft, Key::kTab, Key::kDelete, Key::kEnter}) EXPECT_FALSE(Press(key));
  model.SelectTool(kToolSelect);
  // Region 1 is reselected after returning to the select tool, so the refusal below comes from
  // image_loaded alone.
  model.SelectRegion(1);
  doc.image_loaded = false;
  EXPECT_FALSE(Press(Key::kLeft));
  EXPECT_EQ(R(1), before);
}

// ---- Ctrl+Z while a polygon is entered ---------------------------------------------------

TEST_F(KeysTest, UndoPolygonVertexTakesBackTheLastCornerOnly) {
  model.SelectTool(kToolPolygon);
  Click(300, 300);
  Click(900, 300);
  Click(900, 900);
  // With no button down, the move only moves the side that follows the pointer.
  model.CanvasPointerMoved(0, 0, 1200, 1500);  // the rubber band
  const std::int32_t first = doc.store.outline(1).first_line;
  // Three corners make sides first and first + 1, plus the rubber-band side first + 2.
  ASSERT_EQ(doc.line_count, first + 2);
  EXPECT_TRUE(model.UndoPolygonVertex());
  EXPECT_EQ(doc.line_count, first + 1);
  EXPECT_FALSE(model.linPolySide(first + 2));
  // The side that ended at the corner taken back follows the pointer again.
  const SideLine* band = model.linPolySide(first + 1);
  ASSERT_TRUE(band);
  EXPECT_EQ(band->x1, 900);
  EXPECT_EQ(band->x2, 1200);
  EXPECT_EQ(band->y2, 1500);
  EXPECT_TRUE(model.UndoPolygonVertex());
  // The third undo removes the only corner left, which removes the polygon itself. Unlike Escape
  // during entry, it leaves not_compiled false.
  EXPECT_TRUE(model.UndoPolygonVertex());  // the first corner: the polygon goes
  EXPECT_EQ(model.gesture(), CanvasModel::Gesture::kIdle);
  EXPECT_EQ(doc.store.count(), 0);
  EXPECT_TRUE(model.side_lines().empty());
  EXPECT_FALSE(doc.not_compiled);
  // Once the polygon is gone there is nothing to take back, so the call returns false.
  EXPECT_FALSE(model.UndoPolygonVertex());
}

}  // namespace
}  // namespace zm::test
