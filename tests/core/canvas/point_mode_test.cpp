// Point mode: entering and leaving it, the point edits (drag a vertex,
// insert at a midpoint, delete, nudge, Tab) with the finishing point, the
// side indices and the hit shape after each, the refusals at 3 and 100
// corners, and a project file round trip of an edited 100-corner polygon.
#include <cmath>

#include "canvas_fixture.h"
#include "core/document/project_file.h"

namespace zm::test {
namespace {

using Gesture = CanvasModel::Gesture;
using Points = std::vector<VertexPoint>;

// A pentagon (region 1) after a rectangle (region 2 would be drawn later),
// selected and in point mode. Twips on whole pixels.
class PointModeTest : public CanvasTest {
 public:
  // The table rows below act on the fixture.
  using CanvasTest::Click;
  using CanvasTest::Drag;
  using CanvasTest::Hover;
  using CanvasTest::StoreCircle;
  using CanvasTest::model;
  using CanvasTest::prompts;

 protected:
  static constexpr std::pair<double, double> kFinish{5400, 4200};
  void SetUp() override {
    AddPolygon(kPentagon, kFinish, "p1");
    model.on_point_committed = [this](const char* label, int region) {
      commits.push_back(std::string(label) + "@" + std::to_string(region));
    };
    Click(1800, 1500);  // inside the pentagon
    ASSERT_EQ(doc.current_region, 1);
    doc.image_dirty = false;
    doc.not_compiled = false;
    ASSERT_TRUE(model.EnterPointMode());
  }

  // Outline vertices of region i as stored.
  Points Outline(int i = 1) const {
    const RegionRecord& r = R(i);
    return Points(r.vertices.begin(), r.vertices.begin() + r.last_vertex);
  }
  // The region's record, its outline copy, its sides and its hit shape all
  // hold `outline`, the finishing point is the entry after it, and the
  // sides are one unbroken run of indices.
  void ExpectPolygon(const Points& outline, int i = 1, VertexPoint finish = {5400, 4200}) {
    const RegionRecord& r = R(i);
    const PolygonOutline& o = doc.store.outline(i);
    const int n = int(outline.size());
    EXPECT_EQ(Outline(i), outline);
    EXPECT_EQ(r.last_vertex, n);
    EXPECT_EQ(o.last_vertex, n);
    EXPECT_EQ(r.vertices[n], finish) << "the finishing point is the last entry";
    for (int j = 0; j <= n; ++j) EXPECT_EQ(o.vertices[j], r.vertices[j]) << j;
    EXPECT_EQ(o.last_line - o.first_line + 1, n);
    for (int j = 0; j < n; ++j) {
      const SideLine* s = model.linPolySide(o.first_line + j);
      ASSERT_NE(s, nullptr) << "side " << j;
      const VertexPoint& a = outline[j];
      const VertexPoint& b = outline[(j + 1) % n];
      EXPECT_EQ((Points{{std::int32_t(s->x1), std::int32_t(s->y1)}, {std::int32_t(s->x2), std::int32_t(s->y2)}}),
                (Points{a, b}))
          << "side " << j;
    }
    EXPECT_EQ(model.hit_shape(i).points(), outline);
  }

  static inline const std::vector<std::pair<double, double>> kPentagon = {
      {1500, 600}, {2700, 1200}, {2400, 2400}, {900, 2400}, {600, 1200}};

 public:
  static Points Pentagon() { return {{1500, 600}, {2700, 1200}, {2400, 2400}, {900, 2400}, {600, 1200}}; }

 protected:
  std::vector<std::string> commits;
};

// ---- the gesture table ---------------------------------------------------------------

struct EditCase {
  const char* name;
  std::function<void(PointModeTest&)> act;
  Points outline;           // afterwards
  const char* label;        // the commits' label, or nullptr for none
  int active;               // active vertex afterwards
  int times = 1;            // commits made
};

class PointEditTest : public PointModeTest, public ::testing::WithParamInterface<EditCase> {
 public:
  void DragFrom(double x, double y, double dx, double dy) {
    Drag({{x, y}, {x + dx / 2, y + dy / 2}, {x + dx, y + dy}});
  }
  void Key(PointKey k, bool shift = false) { EXPECT_TRUE(model.PointModeKeyPressed(k, shift)); }
};

TEST_P(PointEditTest, StoresTheEditWithItsFinishingPointAndSides) {
  const EditCase& c = GetParam();
  c.act(*this);
  EXPECT_EQ(model.gesture(), Gesture::kPointMode);
  ExpectPolygon(c.outline);
  if (c.label) {
    EXPECT_EQ(commits, std::vector<std::string>(std::size_t(c.times), std::string(c.label) + "@1"));
    EXPECT_TRUE(doc.image_dirty);
  } else {
    EXPECT_TRUE(commits.empty());
  }
  EXPECT_EQ(model.active_vertex(), c.active);
  EXPECT_EQ(model.PointHandles(), c.outline);
  EXPECT_FALSE(doc.not_compiled) << "as with a polygon drag";
}

const EditCase kEdits[] = {
    {"MoveFirstVertex", [](PointModeTest& t) { static_cast<PointEditTest&>(t).DragFrom(1500, 600, 150, -75); },
     {{1650, 525}, {2700, 1200}, {2400, 2400}, {900, 2400}, {600, 1200}}, kMovePointLabel, 0},
    // Grabbed 2 pixels off the vertex: it moves by the pointer's offset, not to the pointer.
    {"MoveLastVertexGrabbedOffCentre",
     [](PointModeTest& t) { static_cast<PointEditTest&>(t).DragFrom(630, 1230, -300, 600); },
     {{1500, 600}, {2700, 1200}, {2400, 2400}, {900, 2400}, {300, 1800}}, kMovePointLabel, 4},
    {"InsertOnAnOrdinarySide",
     // The midpoint of side 1 is (2550, 1800); dragged by (150, 0).
     [](PointModeTest& t) { static_cast<PointEditTest&>(t).DragFrom(2550, 1800, 150, 0); },
     {{1500, 600}, {2700, 1200}, {2700, 1800}, {2400, 2400}, {900, 2400}, {600, 1200}}, kInsertPointLabel, 2},
    {"InsertOnTheClosingSide",
     // The closing side runs from (600, 1200) back to (1500, 600): midpoint (1050, 900).
     [](PointModeTest& t) { static_cast<PointEditTest&>(t).DragFrom(1050, 900, -150, -150); },
     {{1500, 600}, {2700, 1200}, {2400, 2400}, {900, 2400}, {600, 1200}, {900, 750}}, kInsertPointLabel, 5},
    {"InsertWithoutMoving",
     [](PointModeTest& t) { static_cast<PointEditTest&>(t).DragFrom(2550, 1800, 0, 0); },
     {{1500, 600}, {2700, 1200}, {2550, 1800}, {2400, 2400}, {900, 2400}, {600, 1200}}, kInsertPointLabel, 2},
    {"DragBackToTheStartIsNoEdit",
     [](PointModeTest& t) { t.Drag({{2400, 2400}, {2700, 2700}, {2400, 2400}}); }, PointModeTest::Pentagon(),
     nullptr, 2},
    {"ClickMakesActive", [](PointModeTest& t) { t.Click(2400, 2400); }, PointModeTest::Pentagon(), nullptr, 2},
    {"DeleteTheActiveVertex",
     [](PointModeTest& t) {
       t.Click(2700, 1200);
       static_cast<PointEditTest&>(t).Key(PointKey::Delete);
     },
     {{1500, 600}, {2400, 2400}, {900, 2400}, {600, 1200}}, kDeletePointLabel, 1},
    {"BackspaceDeletesTheLastVertex",
     [](PointModeTest& t) {
       t.Click(600, 1200);
       static_cast<PointEditTest&>(t).Key(PointKey::Backspace);
     },
     {{1500, 600}, {2700, 1200}, {2400, 2400}, {900, 2400}}, kDeletePointLabel, 0},
    {"InsertKeyAfterTheActiveVertex",
     [](PointModeTest& t) {
       t.Click(900, 2400);
       static_cast<PointEditTest&>(t).Key(PointKey::Insert);
     },
     // Side 3 runs from (900, 2400) to (600, 1200): midpoint (750, 1800).
     {{1500, 600}, {2700, 1200}, {2400, 2400}, {900, 2400}, {750, 1800}, {600, 1200}}, kInsertPointLabel, 4},
    {"ArrowNudgesOnePixel",
     [](PointModeTest& t) {
       t.Click(2400, 2400);
       static_cast<PointEditTest&>(t).Key(PointKey::Right);
     },
     {{1500, 600}, {2700, 1200}, {2415, 2400}, {900, 2400}, {600, 1200}}, kMovePointLabel, 2},
    {"ShiftArrowNudgesTenPixels",
     [](PointModeTest& t) {
       t.Click(2400, 2400);
       static_cast<PointEditTest&>(t).Key(PointKey::Up, true);
     },
     {{1500, 600}, {2700, 1200}, {2400, 2250}, {900, 2400}, {600, 1200}}, kMovePointLabel, 2},
    {"TabCyclesForwardAndBack",
     [](PointModeTest& t) {
       auto& e = static_cast<PointEditTest&>(t);
       e.Key(PointKey::Tab);      // none -> 0
       e.Key(PointKey::Backtab);  // 0 -> 4
       e.Key(PointKey::Backtab);  // 4 -> 3
     },
     PointModeTest::Pentagon(), nullptr, 3},
    // Four nudges of 150 reach the edge; the two after it change nothing.
    {"NudgeStopsAtTheCanvasEdge",
     [](PointModeTest& t) {
       t.Click(600, 1200);
       for (int k = 0; k < 6; ++k) static_cast<PointEditTest&>(t).Key(PointKey::Left, true);
     },
     {{1500, 600}, {2700, 1200}, {2400, 2400}, {900, 2400}, {0, 1200}}, kMovePointLabel, 4, 4},
};

std::string EditName(const ::testing::TestParamInfo<EditCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Edits, PointEditTest, ::testing::ValuesIn(kEdits), EditName);

// ---- entering and leaving --------------------------------------------------------

struct WayCase {
  const char* name;
  std::function<void(PointModeTest&)> act;
  bool in_point_mode;  // afterwards
};

class PointModeWayTest : public PointModeTest, public ::testing::WithParamInterface<WayCase> {};

TEST_P(PointModeWayTest, EndsOrKeepsPointMode) {
  const WayCase& c = GetParam();
  c.act(*this);
  EXPECT_EQ(model.point_mode(), c.in_point_mode);
  if (!c.in_point_mode) {
    EXPECT_EQ(model.gesture(), Gesture::kIdle);
    EXPECT_EQ(model.active_vertex(), -1);
    EXPECT_TRUE(model.PointHandles().empty());
  }
  ExpectPolygon(Pentagon());  // nothing was edited on the way
  EXPECT_TRUE(commits.empty());
}

const WayCase kWays[] = {
    {"Escape", [](PointModeTest& t) { t.model.PointModeKeyPressed(PointKey::Escape, false); }, false},
    {"EKey", [](PointModeTest& t) { t.model.PointModeKeyPressed(PointKey::E, false); }, false},
    {"SelectTool", [](PointModeTest& t) { t.model.SelectTool(kToolSelect); }, false},
    {"PolygonTool", [](PointModeTest& t) { t.model.SelectTool(kToolPolygon); }, false},
    {"ClickOnEmptyCanvas", [](PointModeTest& t) { t.Click(5000, 4000); }, false},
    {"ClickOnAnotherRegion",
     [](PointModeTest& t) {
       // A second region can only be drawn outside point mode; store one directly.
       t.StoreCircle(4500, 300, 600, 600);
       t.Click(4800, 600);
     },
     false},
    {"BringToFront", [](PointModeTest& t) { t.model.BringToFront(); }, false},
    {"SendToBack", [](PointModeTest& t) { t.model.SendToBack(); }, false},
    {"DeleteAnsweredNo",
     [](PointModeTest& t) {
       t.prompts.AnswerMessage(MessageAnswer::No);
       t.model.DeleteRegion();
     },
     false},
    // Escape mid-drag: the window offers it to point mode first, which leaves
    // it to the canvas's keys; the release that follows changes nothing.
    {"EscapeDuringAVertexDrag",
     [](PointModeTest& t) {
       t.model.CanvasPointerMoved(kButtonLeft, 0, 1500, 600);
       t.model.CanvasPointerMoved(kButtonLeft, 0, 1800, 300);
       EXPECT_FALSE(t.model.PointModeKeyPressed(PointKey::Escape, false));
       EXPECT_TRUE(t.model.KeyPressed(CanvasModel::Key::kEscape, 0, kButtonLeft));
       t.model.CanvasButtonReleased(kButtonLeft, 0, 1800, 300);
     },
     false},
    {"EscapeDuringAnInsertDrag",
     [](PointModeTest& t) {
       t.model.CanvasPointerMoved(kButtonLeft, 0, 2550, 1800);
       t.model.CanvasPointerMoved(kButtonLeft, 0, 2900, 1800);
       EXPECT_TRUE(t.model.KeyPressed(CanvasModel::Key::kEscape, 0, kButtonLeft));
       t.model.CanvasButtonReleased(kButtonLeft, 0, 2900, 1800);
     },
     false},
    {"EscapeDuringAPolygonDrag",
     [](PointModeTest& t) {
       t.model.CanvasPointerMoved(kButtonLeft, 0, 1800, 1500);
       t.model.CanvasPointerMoved(kButtonLeft, 0, 2400, 1900);
       EXPECT_TRUE(t.model.KeyPressed(CanvasModel::Key::kEscape, 0, kButtonLeft));
       t.model.CanvasButtonReleased(kButtonLeft, 0, 2400, 1900);
     },
     false},
    {"ClickInsideStays", [](PointModeTest& t) { t.Click(1800, 1500); }, true},
    {"ClickOnAMidpointStays", [](PointModeTest& t) { t.Click(2550, 1800); }, true},
    {"HoverStays", [](PointModeTest& t) { t.Hover(5000, 4000); }, true},
    {"ArrowWithoutActiveVertexStays",
     [](PointModeTest& t) { EXPECT_TRUE(t.model.PointModeKeyPressed(PointKey::Left, false)); }, true},
};

std::string WayName(const ::testing::TestParamInfo<WayCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Ways, PointModeWayTest, ::testing::ValuesIn(kWays), WayName);

TEST_F(PointModeTest, ClearedDocumentEndsIt) {
  model.ResetForClearedDocument();
  EXPECT_FALSE(model.point_mode());
  EXPECT_EQ(model.active_vertex(), -1);
  EXPECT_TRUE(model.PointHandles().empty());
}

TEST_F(PointModeTest, EnteredByDoubleClickInsideOrEOnlyOverASelectedPolygon) {
  model.LeavePointMode();
  // A double click outside the polygon, or with the right button, does nothing.
  model.CanvasDoubleClicked(kButtonLeft, 0, 5000, 4000);
  model.CanvasDoubleClicked(kButtonRight, 0, 1800, 1500);
  EXPECT_FALSE(model.point_mode());
  model.CanvasDoubleClicked(kButtonLeft, 0, 1800, 1500);
  EXPECT_EQ(model.gesture(), Gesture::kPointMode);
  EXPECT_TRUE(model.PointModeKeyPressed(PointKey::E, false));
  EXPECT_FALSE(model.point_mode());
  EXPECT_TRUE(model.PointModeKeyPressed(PointKey::E, false));
  EXPECT_TRUE(model.point_mode());
  // Not without a selected polygon, nor with a drawing tool, nor for a rectangle.
  model.SelectTool(kToolSelect);
  EXPECT_FALSE(model.PointModeKeyPressed(PointKey::E, false));
  EXPECT_FALSE(model.PointModeKeyPressed(PointKey::Delete, false));
  AddRectangle(3600, 3000, 4500, 3900, "r2");
  Click(4000, 3500);
  ASSERT_EQ(doc.current_region, 2);
  EXPECT_FALSE(model.EnterPointMode());
  model.SelectTool(kToolPolygon);
  EXPECT_FALSE(model.CanEnterPointMode());
}

TEST_F(PointModeTest, WholePolygonDragReturnsToPointMode) {
  Drag({{1800, 1500}, {1900, 1600}, {2100, 1800}});
  EXPECT_EQ(model.gesture(), Gesture::kPointMode);
  Points moved;
  for (VertexPoint v : Pentagon()) moved.push_back({v.x + 300, v.y + 300});
  ExpectPolygon(moved);
  EXPECT_TRUE(commits.empty()) << "the polygon drag is not a point edit";
}

TEST_F(PointModeTest, HitShapeAndStoreWaitForTheRelease) {
  // (2600, 1100) lies outside the pentagon, just above vertex 1.
  ASSERT_EQ(model.RegionAtPoint(2600, 1100), -1);
  model.CanvasPointerMoved(kButtonLeft, 0, 2700, 1200);
  model.CanvasPointerMoved(kButtonLeft, 0, 2700, 900);
  EXPECT_EQ(model.gesture(), Gesture::kPointDrag);
  EXPECT_TRUE(model.GestureActive());
  // Only the vertex's two sides follow; the store and the hit shape wait.
  const PolygonOutline& o = doc.store.outline(1);
  EXPECT_EQ(model.linPolySide(o.first_line + 1)->x1, 2700);
  EXPECT_EQ(model.linPolySide(o.first_line + 1)->y1, 900);
  EXPECT_EQ(model.linPolySide(o.first_line)->y2, 900);
  EXPECT_EQ(model.linPolySide(o.first_line + 2)->y1, 2400);
  EXPECT_EQ(Outline(), Pentagon());
  EXPECT_EQ(model.hit_shape(1).points(), Pentagon());
  EXPECT_EQ(model.RegionAtPoint(2600, 1100), -1);
  EXPECT_TRUE(commits.empty());
  model.CanvasButtonReleased(kButtonLeft, 0, 2700, 900);
  EXPECT_EQ(model.RegionAtPoint(2600, 1100), 1);
  EXPECT_EQ(commits.size(), 1u);
}

TEST_F(PointModeTest, InsertMovesTheSidesPastEveryIndexAndDeleteFreesNone) {
  // A second polygon after the first: sides 1..5, then 6..8.
  model.LeavePointMode();
  AddPolygon({{4500, 3000}, {5400, 3000}, {4950, 3900}}, {0, 0}, "p2");
  ASSERT_EQ(doc.line_count, 8);
  Click(1800, 1500);
  ASSERT_TRUE(model.EnterPointMode());
  Drag({{2550, 1800}, {2700, 1800}});  // insert on the first polygon
  EXPECT_EQ(doc.store.outline(1).first_line, 9);
  EXPECT_EQ(doc.store.outline(1).last_line, 14);
  EXPECT_EQ(doc.line_count, 14);
  for (std::int32_t k = 1; k <= 5; ++k) EXPECT_EQ(model.linPolySide(k), nullptr) << k;
  EXPECT_EQ(doc.store.outline(2).first_line, 6);
  ExpectPolygon({{4500, 3000}, {5400, 3000}, {4950, 3900}}, 2, {0, 0});
  // Deleting leaves a shorter run where it was; the freed index stays unused.
  Click(1500, 600);
  EXPECT_TRUE(model.PointModeKeyPressed(PointKey::Delete, false));
  EXPECT_EQ(doc.store.outline(1).first_line, 9);
  EXPECT_EQ(doc.store.outline(1).last_line, 13);
  EXPECT_EQ(model.linPolySide(14), nullptr);
  EXPECT_EQ(doc.line_count, 14);
  model.LeavePointMode();
  AddPolygon({{300, 3000}, {900, 3000}, {600, 3900}}, {0, 0}, "p3");
  EXPECT_EQ(doc.store.outline(3).first_line, 15);
}

TEST_F(PointModeTest, DeleteRefusedAtThreeCorners) {
  Click(1500, 600);
  EXPECT_TRUE(model.PointModeKeyPressed(PointKey::Delete, false));
  EXPECT_EQ(model.active_vertex(), 0);  // the next vertex, now number 0
  EXPECT_TRUE(model.PointModeKeyPressed(PointKey::Delete, false));
  ASSERT_EQ(R(1).last_vertex, 3);
  commits.clear();
  const std::size_t asked = prompts.log().size();
  const Points triangle = Outline();
  Click(triangle[0].x, triangle[0].y);
  EXPECT_TRUE(model.PointModeKeyPressed(PointKey::Delete, false));
  ExpectPolygon(triangle);
  EXPECT_TRUE(commits.empty());
  EXPECT_EQ(prompts.log().size(), asked) << "refused without a question";
}

TEST_F(PointModeTest, InsertRefusedAtTheMostCornersWithTheCapacityMessage) {
  model.LeavePointMode();
  std::vector<std::pair<double, double>> star;
  for (int k = 0; k < kMaxCorners; ++k) {
    const double a = k * 2 * M_PI / kMaxCorners, r = k % 2 ? 900 : 1800;
    star.push_back({15 * std::round((3000 + r * std::cos(a)) / 15), 15 * std::round((2250 + r * std::sin(a)) / 15)});
  }
  model.SelectTool(kToolPolygon);
  for (auto [x, y] : star) Click(x, y);
  AnswerUrl("star");
  Click(5400, 4200, kButtonRight);
  model.SelectTool(kToolSelect);
  Click(3000, 2250);
  ASSERT_EQ(doc.current_region, 2);
  ASSERT_EQ(R(2).last_vertex, kMaxCorners);
  ASSERT_TRUE(model.EnterPointMode());
  const std::size_t asked = prompts.log().size();
  // So many corners lie too close for a midpoint handle of their own: the
  // Insert key asks for one more.
  const VertexPoint a = R(2).vertices[0];
  Click(a.x, a.y);
  ASSERT_NE(model.active_vertex(), -1);
  EXPECT_TRUE(model.PointModeKeyPressed(PointKey::Insert, false));
  ASSERT_EQ(prompts.log().size(), asked + 1);
  EXPECT_EQ(prompts.log().back().text, kPolygonPointsFullText);
  EXPECT_EQ(R(2).last_vertex, kMaxCorners);
  EXPECT_TRUE(commits.empty());
  EXPECT_EQ(doc.store.outline(2).last_line - doc.store.outline(2).first_line + 1, kMaxCorners);
}

TEST_F(PointModeTest, GrabsTheHandleWhereTheButtonWentDown) {
  // The first movement is reported 6 pixels from the press, outside the
  // vertex's zone: the vertex is still the one grabbed, and it follows.
  model.CanvasButtonPressed(kButtonLeft, 0, 1500, 600);
  model.CanvasPointerMoved(kButtonLeft, 0, 1590, 600);
  EXPECT_EQ(model.gesture(), Gesture::kPointDrag);
  model.CanvasPointerMoved(kButtonLeft, 0, 1650, 630);
  model.CanvasButtonReleased(kButtonLeft, 0, 1650, 630);
  ExpectPolygon({{1650, 630}, {2700, 1200}, {2400, 2400}, {900, 2400}, {600, 1200}});
  // A press off every handle and a drag inside: the polygon drag, from the first movement.
  model.CanvasButtonPressed(kButtonLeft, 0, 1800, 1500);
  model.CanvasPointerMoved(kButtonLeft, 0, 1815, 1500);
  EXPECT_EQ(model.gesture(), Gesture::kPointPolygonDrag);
  model.CanvasPointerMoved(kButtonLeft, 0, 1830, 1500);
  model.CanvasButtonReleased(kButtonLeft, 0, 1830, 1500);
  EXPECT_EQ(R(1).vertices[1], (VertexPoint{2715, 1200}));
}

TEST_F(PointModeTest, HandleZonesAreFiveScreenPixelsAtTheZoom) {
  // 75 twips at 100 %: 70 away is on the vertex, 75 is not.
  EXPECT_EQ(model.VertexHandleAt(1570, 600), 0);
  EXPECT_EQ(model.VertexHandleAt(1575, 600), -1);
  // At 800 % five screen pixels are 9.375 twips.
  model.SetPointReach(75.0 / 8);
  EXPECT_EQ(model.VertexHandleAt(1509, 600), 0);
  EXPECT_EQ(model.VertexHandleAt(1515, 600), -1);
  // At 25 %, 300 twips: the nearest vertex wins.
  model.SetPointReach(300);
  EXPECT_EQ(model.VertexHandleAt(1500 + 250, 600 + 100), 0);
}

TEST_F(PointModeTest, ClosingTheWindowMidInsertPutsTheSidesBack) {
  const PolygonOutline before = doc.store.outline(1);
  const std::int32_t line_count = doc.line_count;
  model.CanvasPointerMoved(kButtonLeft, 0, 2550, 1800);
  model.CanvasPointerMoved(kButtonLeft, 0, 2700, 1800);
  ASSERT_NE(doc.store.outline(1).first_line, before.first_line);
  model.AbandonGesture();
  EXPECT_EQ(model.gesture(), Gesture::kIdle);
  EXPECT_EQ(doc.store.outline(1).first_line, before.first_line);
  EXPECT_EQ(doc.store.outline(1).last_line, before.last_line);
  EXPECT_EQ(doc.line_count, line_count);
  EXPECT_EQ(model.side_lines().size(), 5u);
  ExpectPolygon(Pentagon());
  EXPECT_TRUE(commits.empty());
}

// ---- the project file ---------------------------------------------------------------

TEST_F(PointModeTest, EditedHundredCornerPolygonSurvivesTheProjectFile) {
  model.LeavePointMode();
  // 98 corners zigzag along the top, the 99th at the bottom right; the
  // closing side runs back up to the first, its midpoint (3000, 2250).
  std::vector<std::pair<double, double>> ring;
  for (int k = 0; k < 98; ++k) ring.push_back({150.0 + 58 * k, k % 2 ? 600.0 : 300.0});
  ring.push_back({5850, 4200});
  model.SelectTool(kToolPolygon);
  for (auto [x, y] : ring) Click(x, y);
  AnswerUrl("ring");
  Click(5850, 4350, kButtonRight);
  model.SelectTool(kToolSelect);
  Click(3000, 1500);
  ASSERT_EQ(doc.current_region, 2);
  ASSERT_TRUE(model.EnterPointMode());
  // Insert on the closing side (99 -> 100 corners), move one, delete one, insert again.
  ASSERT_EQ(model.MidpointHandleAt(3000, 2250), 98);
  Drag({{3000, 2250}, {3000, 2700}});
  ASSERT_EQ(R(2).last_vertex, 100);
  Drag({{R(2).vertices[10].x + 0.0, R(2).vertices[10].y + 0.0}, {R(2).vertices[10].x + 150.0, 150.0}});
  Click(R(2).vertices[50].x, R(2).vertices[50].y);
  EXPECT_TRUE(model.PointModeKeyPressed(PointKey::Delete, false));
  EXPECT_TRUE(model.PointModeKeyPressed(PointKey::Insert, false));
  ASSERT_EQ(R(2).last_vertex, 100);
  EXPECT_EQ(R(2).vertices[100], (VertexPoint{5850, 4350}));
  ASSERT_EQ(commits.size(), 4u);

  doc.image_path = "ring.gif";
  const auto bytes = EncodeProjectFile(doc);
  ASSERT_TRUE(bytes);
  const LoadedProject back = ParseProjectBytes(*bytes, "/tmp/ring.zon");
  ASSERT_TRUE(back.valid());
  const RegionRecord& r = back.document.store.region(2);
  EXPECT_EQ(r.last_vertex, 100);
  for (int j = 0; j <= 100; ++j) EXPECT_EQ(r.vertices[j], R(2).vertices[j]) << j;
  EXPECT_EQ(back.document.store.outline(2).last_vertex, 100);
  // Shown again as the program opens it: same outline, same hit shape.
  Document opened = back.document;
  opened.image_loaded = true;
  CanvasModel view(opened, settings, prompts);
  view.SetCanvasSize(6000, 4500);
  for (int i = 1; i <= opened.store.count(); ++i) {
    opened.current_region = i;
    if (opened.store.region(i).kind != kKindPolygon) {
      view.RebuildRegionDisplay(i);
      continue;
    }
    const RegionRecord& p = opened.store.region(i);
    for (int j = 0; j <= p.last_vertex; ++j) view.ReplayPolygonPoint(p.vertices[j].x, p.vertices[j].y, j == p.last_vertex);
  }
  EXPECT_EQ(view.hit_shape(2).points(), Outline(2));
  EXPECT_EQ(EncodeProjectFile(opened), bytes);
}

}  // namespace
}  // namespace zm::test
