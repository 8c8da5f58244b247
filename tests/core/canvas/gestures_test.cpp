// Event sequences that interrupt a gesture: a tool change, an order or delete
// command, the URL browse picture or a right click while the mouse drags (or
// a polygon is being entered) is ignored, and the gesture then ends as it
// would have; closing the window mid-gesture abandons it.
#include "canvas_fixture.h"

namespace zm::test {
namespace {

using Gesture = CanvasModel::Gesture;

enum class Start { DrawRectangle, DrawCircle, Move, Resize, PolygonDrag, PolygonEntry };
enum class Interrupt { ToolSelect, ToolRectangle, ToolCircle, ToolPolygon, Front, Back, Delete, Browse, RightClick };

const char* StartName(Start s) {
  switch (s) {
    case Start::DrawRectangle: return "DrawRectangle";
    case Start::DrawCircle: return "DrawCircle";
    case Start::Move: return "Move";
    case Start::Resize: return "Resize";
    case Start::PolygonDrag: return "PolygonDrag";
    case Start::PolygonEntry: return "PolygonEntry";
  }
  return "";
}

const char* InterruptName(Interrupt i) {
  switch (i) {
    case Interrupt::ToolSelect: return "ToolSelect";
    case Interrupt::ToolRectangle: return "ToolRectangle";
    case Interrupt::ToolCircle: return "ToolCircle";
    case Interrupt::ToolPolygon: return "ToolPolygon";
    case Interrupt::Front: return "Front";
    case Interrupt::Back: return "Back";
    case Interrupt::Delete: return "Delete";
    case Interrupt::Browse: return "Browse";
    case Interrupt::RightClick: return "RightClick";
  }
  return "";
}

// Regions: 1 a rectangle (1500,1500)-(3000,3000), 2 a triangle, 3 a circle.
class GestureTest : public CanvasTest {
 protected:
  void SetUp() override {
    AddRectangle(1500, 1500, 3000, 3000, "r1");
    AddPolygon({{3600, 300}, {5400, 300}, {4500, 1500}}, {0, 0}, "p2");
    AddCircle(1500, 3900, 300, "c3");
    doc.image_dirty = doc.not_compiled = false;
  }

  // Begins the gesture: the mouse is held (or the polygon open) afterwards.
  Gesture Begin(Start s) {
    switch (s) {
      case Start::DrawRectangle:
        model.SelectTool(kToolRectangle);
        model.CanvasPointerMoved(kButtonLeft, 0, 4000, 3000);
        model.CanvasPointerMoved(kButtonLeft, 0, 4600, 3600);
        return Gesture::kDrawingRectangle;
      case Start::DrawCircle:
        model.SelectTool(kToolCircle);
        model.CanvasPointerMoved(kButtonLeft, 0, 4500, 3000);
        model.CanvasPointerMoved(kButtonLeft, 0, 4800, 3300);
        return Gesture::kDrawingCircle;
      case Start::Move:
        Click(2000, 2000);
        model.CanvasPointerMoved(kButtonLeft, 0, 2000, 2000);
        model.CanvasPointerMoved(kButtonLeft, 0, 2300, 2150);
        return Gesture::kMoving;
      case Start::Resize:
        Click(2000, 2000);
        model.CanvasPointerMoved(kButtonLeft, 0, 2990, 2000);
        model.CanvasPointerMoved(kButtonLeft, 0, 3590, 2000);
        return Gesture::kResizing;
      case Start::PolygonDrag:
        Click(4500, 600);
        model.CanvasPointerMoved(kButtonLeft, 0, 4500, 600);
        model.CanvasPointerMoved(kButtonLeft, 0, 4800, 900);
        return Gesture::kPolygonDrag;
      case Start::PolygonEntry:
        model.SelectTool(kToolPolygon);
        Click(600, 300);
        Click(1200, 300);
        return Gesture::kPolygonEntry;
    }
    return Gesture::kIdle;
  }

  void Apply(Interrupt i) {
    switch (i) {
      case Interrupt::ToolSelect: model.SelectTool(kToolSelect); break;
      case Interrupt::ToolRectangle: model.SelectTool(kToolRectangle); break;
      case Interrupt::ToolCircle: model.SelectTool(kToolCircle); break;
      case Interrupt::ToolPolygon: model.SelectTool(kToolPolygon); break;
      case Interrupt::Front: model.BringToFront(); break;
      case Interrupt::Back: model.SendToBack(); break;
      case Interrupt::Delete: model.DeleteRegion(); break;
      case Interrupt::Browse: model.BrowseForUrl(); break;
      case Interrupt::RightClick: Click(5000, 4000, kButtonRight); break;
    }
  }

  // Ends the gesture the ordinary way and checks what it left.
  void FinishAndCheck(Start s) {
    switch (s) {
      case Start::DrawRectangle:
      case Start::DrawCircle: {
        AnswerUrl("new");
        const double x = s == Start::DrawRectangle ? 4600 : 4800, y = s == Start::DrawRectangle ? 3600 : 3300;
        model.CanvasButtonReleased(kButtonLeft, 0, x, y);
        ASSERT_EQ(doc.store.count(), 4);
        EXPECT_EQ(R(4).kind, s == Start::DrawRectangle ? kKindRectangle : kKindCircle);
        EXPECT_EQ(R(4).url, "new");
        EXPECT_EQ(R(4).left, s == Start::DrawRectangle ? 4000 : 4200);
        EXPECT_EQ(R(4).width, 600);
        break;
      }
      case Start::Move:
        model.CanvasButtonReleased(kButtonLeft, 0, 2300, 2150);
        EXPECT_EQ(R(1).left, 1800);
        EXPECT_EQ(R(1).top, 1650);
        EXPECT_EQ(doc.current_region, 1);
        break;
      case Start::Resize:
        model.CanvasButtonReleased(kButtonLeft, 0, 3590, 2000);
        EXPECT_EQ(R(1).width, 2100);
        EXPECT_EQ(doc.current_region, 1);
        break;
      case Start::PolygonDrag:
        model.CanvasButtonReleased(kButtonLeft, 0, 4800, 900);
        EXPECT_EQ(R(2).vertices[0].x, 3900);
        EXPECT_EQ(R(2).vertices[0].y, 600);
        EXPECT_EQ(model.RegionAtPoint(5600, 700), 2);
        EXPECT_EQ(doc.current_region, 2);
        break;
      case Start::PolygonEntry:
        Click(900, 900);
        AnswerUrl("poly");
        Click(0, 0, kButtonRight);
        ASSERT_EQ(doc.store.count(), 4);
        EXPECT_EQ(R(4).kind, kKindPolygon);
        EXPECT_EQ(R(4).last_vertex, 3);
        EXPECT_TRUE(model.toolbars_enabled());
        break;
    }
    EXPECT_FALSE(model.GestureActive());
    // Every stored region is whole: a kind, and a display that hit-tests.
    for (int i = 1; i <= doc.store.count(); ++i) {
      EXPECT_GE(R(i).kind, kKindRectangle) << i;
      EXPECT_LE(R(i).kind, kKindPolygon) << i;
    }
    EXPECT_EQ(model.RegionAtPoint(2900, 2900), 1);
    EXPECT_EQ(model.RegionAtPoint(1500, 3900), 3);
  }
};

class InterruptTest : public GestureTest, public ::testing::WithParamInterface<std::tuple<Start, Interrupt>> {};

TEST_P(InterruptTest, IsIgnoredAndTheGestureEndsNormally) {
  const auto [start, interrupt] = GetParam();
  const Gesture gesture = Begin(start);
  ASSERT_EQ(model.gesture(), gesture);
  const int tool = model.tool_value;
  const int current = doc.current_region;
  const std::string url_box = model.txtURL();
  const std::size_t asked = prompts.log().size();
  int guides = 0;
  settings.show_tips = 0;
  model.show_tool_guide = [&guides](int) { ++guides; };

  Apply(interrupt);

  EXPECT_EQ(model.gesture(), gesture);
  EXPECT_EQ(model.tool_value, tool);
  EXPECT_EQ(doc.current_region, current);
  EXPECT_EQ(model.txtURL(), url_box);
  EXPECT_EQ(prompts.log().size(), asked);  // no question or dialog
  EXPECT_EQ(guides, 0);
  EXPECT_EQ(R(1).url, "r1");
  EXPECT_EQ(R(2).url, "p2");
  EXPECT_EQ(R(3).url, "c3");
  FinishAndCheck(start);
  EXPECT_TRUE(prompts.Exhausted());
}

// Every gesture against every interruption; a right click is the ordinary
// end of polygon entry, not an interruption of it.
std::vector<std::tuple<Start, Interrupt>> InterruptCases() {
  std::vector<std::tuple<Start, Interrupt>> cases;
  for (Start s : {Start::DrawRectangle, Start::DrawCircle, Start::Move, Start::Resize, Start::PolygonDrag,
                  Start::PolygonEntry})
    for (Interrupt i : {Interrupt::ToolSelect, Interrupt::ToolRectangle, Interrupt::ToolCircle, Interrupt::ToolPolygon,
                        Interrupt::Front, Interrupt::Back, Interrupt::Delete, Interrupt::Browse, Interrupt::RightClick})
      if (!(s == Start::PolygonEntry && i == Interrupt::RightClick)) cases.emplace_back(s, i);
  return cases;
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, InterruptTest, ::testing::ValuesIn(InterruptCases()),
    [](const auto& info) {
      return std::string(StartName(std::get<0>(info.param))) + "_" + InterruptName(std::get<1>(info.param));
    });

// The lock-up as a user met it: the tool changed by keyboard mid-drag used to
// leave the rectangle half drawn, the gesture never ending and the next
// rectangle writing over a stale slot.
TEST_F(GestureTest, ToolChangeMidDrawingLeavesNoHalfRegion) {
  model.SelectTool(kToolRectangle);
  model.CanvasPointerMoved(kButtonLeft, 0, 4000, 3000);
  model.CanvasPointerMoved(kButtonLeft, 0, 4600, 3600);
  model.SelectTool(kToolSelect);
  AnswerUrl("drawn");
  model.CanvasButtonReleased(kButtonLeft, 0, 4600, 3600);
  EXPECT_FALSE(model.GestureActive());
  ASSERT_EQ(doc.store.count(), 4);
  EXPECT_EQ(R(4).kind, kKindRectangle);
  model.SelectTool(kToolSelect);  // works again once the drag is over
  EXPECT_EQ(model.tool_value, kToolSelect);
  Click(4300, 3300);
  EXPECT_EQ(doc.current_region, 4);
}

// The URL question belongs to the drawing: anything that runs while it is
// open (a timer's command, say) still finds the gesture under way.
TEST_F(GestureTest, DrawingLastsThroughItsUrlQuestion) {
  model.SelectTool(kToolRectangle);
  prompts.AnswerDialog([this](DialogModel& d) {
    EXPECT_TRUE(model.drawing_rectangle());
    model.SelectTool(kToolSelect);
    model.DeleteRegion();
    model.AbandonGesture();  // not while its question is open: the drawing ends with the answer
    auto& m = dynamic_cast<AddUrlModel&>(d);
    m.txtURL = "asked";
    ASSERT_TRUE(m.Ok());
  });
  model.CanvasPointerMoved(kButtonLeft, 0, 4000, 3000);
  model.CanvasPointerMoved(kButtonLeft, 0, 4600, 3600);
  model.CanvasButtonReleased(kButtonLeft, 0, 4600, 3600);
  EXPECT_EQ(model.tool_value, kToolRectangle);
  ASSERT_EQ(doc.store.count(), 4);
  EXPECT_EQ(R(4).kind, kKindRectangle);
  EXPECT_EQ(R(4).url, "asked");
  EXPECT_FALSE(model.GestureActive());
}

class AbandonTest : public GestureTest, public ::testing::WithParamInterface<Start> {};

// Closing the window mid-gesture: nothing half built stays, and whatever was
// moved goes back; afterwards the canvas works as usual.
TEST_P(AbandonTest, RestoresTheStateBeforeTheGesture) {
  const Start start = GetParam();
  std::vector<RegionRecord> before;
  for (int i = 1; i <= 3; ++i) before.push_back(R(i));
  const std::int32_t lines_before = doc.line_count;
  Begin(start);
  ASSERT_TRUE(model.GestureActive());
  model.AbandonGesture();
  EXPECT_FALSE(model.GestureActive());
  EXPECT_TRUE(model.toolbars_enabled());
  ASSERT_EQ(doc.store.count(), 3);
  EXPECT_EQ(doc.line_count, lines_before);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(R(i).kind, before[i - 1].kind) << i;
    EXPECT_EQ(R(i).left, before[i - 1].left) << i;
    EXPECT_EQ(R(i).top, before[i - 1].top) << i;
    EXPECT_EQ(R(i).width, before[i - 1].width) << i;
    EXPECT_EQ(R(i).height, before[i - 1].height) << i;
    EXPECT_EQ(R(i).vertices[0].x, before[i - 1].vertices[0].x) << i;
  }
  EXPECT_FALSE(model.outline(4).loaded);
  EXPECT_FALSE(model.linPolySide(doc.line_count + 1));
  // The outlines show the stored geometry again.
  EXPECT_EQ(model.outline(1).Left, 1500);
  EXPECT_EQ(model.outline(1).Width, 1500);
  ASSERT_TRUE(model.linPolySide(doc.store.outline(2).first_line));
  EXPECT_EQ(model.linPolySide(doc.store.outline(2).first_line)->x1, 3600);
  EXPECT_EQ(model.RegionAtPoint(2900, 2900), 1);
  EXPECT_EQ(model.RegionAtPoint(3700, 350), 2);
  EXPECT_EQ(prompts.log().size(), 3u);  // the set-up's three URLs: no new question
}

INSTANTIATE_TEST_SUITE_P(Sequences, AbandonTest,
                         ::testing::Values(Start::DrawRectangle, Start::DrawCircle, Start::Move, Start::Resize,
                                           Start::PolygonDrag, Start::PolygonEntry),
                         [](const auto& info) { return std::string(StartName(info.param)); });

TEST_F(GestureTest, AbandonWithNoGestureChangesNothing) {
  changes.clear();
  model.AbandonGesture();
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(doc.store.count(), 3);
}

}  // namespace
}  // namespace zm::test
