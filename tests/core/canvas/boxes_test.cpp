/*
 * Drives the canvas model through CanvasTest's helpers with pointer events in twips (15 per pixel,
 * on a 6000 x 4500 twip canvas), then checks the region records in the store and the outlines
 * shown. Drawing tests press at an anchor, move, and release, answering a URL dialog queued
 * beforehand. A box with no width or height at the release is dropped without any question.
 * Capacity tests fill the store by direct Append, then draw. Move tests expect the store to follow
 * every step, while resize tests expect only the outline to change until the release commits it.
 */
#include "canvas_fixture.h"

namespace zm::test {
namespace {

// A box in twips, laid out as the store's records hold it.
struct Box {
  int left, top, width, height;
};

// The tool, the pointer path with the left button held (its last point is also the release), and
// the box the store must end with.
struct DrawCase {
  const char* name;
  int tool;
  // Only the anchor and the release point shape the box. For example, RectDownRight's middle point
  // 1200,900 does not matter, and the box is 1500-300 by 1050-450, or 1200 x 600. Fractional
  // points round to whole twips (600.4,900.6 gives 600,901), and points past the canvas clamp to
  // it: 90000 gives a width of 6000-5000 = 1000.
  std::vector<std::pair<double, double>> moves;
  // A circle's anchor is its centre, and its half-side is the larger signed offset. Offsets 120,40
  // give 120, so the box is 880 with side 240. Offsets -120,-40 give -40, so the box is 960 with
  // side 80. Offsets 100,-300 give 100, so the box is 900 with side 200.
  Box stored;
};

class DrawTest : public CanvasTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(DrawTest, StoresBoxOfTheOutline) {
  const DrawCase& c = GetParam();
  model.SelectTool(c.tool);
  AnswerUrl("http://x", "_top");
  Drag(c.moves);
  // Exactly one record, so the queued URL answer was used once and stored in slot 1.
  ASSERT_EQ(doc.store.count(), 1);
  const RegionRecord& r = R(1);
  EXPECT_EQ(r.kind, c.tool);
  EXPECT_EQ(r.left, c.stored.left);
  EXPECT_EQ(r.top, c.stored.top);
  EXPECT_EQ(r.width, c.stored.width);
  EXPECT_EQ(r.height, c.stored.height);
  EXPECT_EQ(r.url, "http://x");
  EXPECT_EQ(r.target, "_top");
  EXPECT_TRUE(doc.not_compiled);
  EXPECT_TRUE(doc.image_dirty);
  // The release ends the drawing gesture, whichever tool made it.
  EXPECT_FALSE(model.drawing_rectangle() || model.drawing_circle());
  const OutlineShape& o = model.outline(1);
  EXPECT_TRUE(o.visible || c.stored.width == 0);
  // Colour 0 is the fixture's standard colour, not its selected colour 0x00FFFF, consistent with
  // the new region not being selected.
  EXPECT_EQ(o.colour, 0u);
  EXPECT_EQ(doc.current_region, -1);  // a new region is not selected
}

// Up-left circles take the same square box as the other three directions
// (half-side = the signed larger offset), so the stored circle is the drawn one.
INSTANTIATE_TEST_SUITE_P(
    Gestures, DrawTest,
    ::testing::Values(
        DrawCase{"RectDownRight", kToolRectangle, {{300, 450}, {1200, 900}, {1500, 1050}}, {300, 450, 1200, 600}},
        DrawCase{"RectUpLeft", kToolRectangle, {{1500, 1500}, {600.4, 900.6}}, {600, 901, 900, 599}},
        DrawCase{"RectOnePixel", kToolRectangle, {{6000, 4500}, {5985, 4485}}, {5985, 4485, 15, 15}},
        DrawCase{"RectPastEdgeClamped", kToolRectangle, {{5000, 4000}, {90000, 90000}}, {5000, 4000, 1000, 500}},
        DrawCase{"CircleDownRight", kToolCircle, {{1000, 1000}, {1120, 1040}}, {880, 880, 240, 240}},
        DrawCase{"CircleUpLeft", kToolCircle, {{1000, 1000}, {880, 960}}, {960, 960, 80, 80}},
        DrawCase{"CircleUpLeftFiftyByFifteenPixels", kToolCircle, {{3000, 3000}, {2250, 2775}}, {2775, 2775, 450, 450}},
        DrawCase{"CircleUpLeftSteep", kToolCircle, {{3000, 3000}, {2985, 1500}}, {2985, 2985, 30, 30}},
        DrawCase{"CircleOneNegative", kToolCircle, {{1000, 1000}, {1100, 700}}, {900, 900, 200, 200}}),
    [](const auto& info) { return std::string(info.param.name); });

// Paths whose release leaves a zero width or height. Examples: a single point, a 15-twip jitter
// along one axis only, a flat drag, a return to the anchor, or a 0.4-twip move that rounds to
// nothing.
struct EmptyDrawCase {
  const char* name;
  int tool;
  std::vector<std::pair<double, double>> moves;
};

class EmptyDrawTest : public CanvasTest, public ::testing::WithParamInterface<EmptyDrawCase> {};

// A box with no width or no height at the release (a click with a pixel of
// jitter, a drag back to the anchor) is dropped as a plain click is: no URL
// question, nothing stored, nothing marked.
TEST_P(EmptyDrawTest, IsDiscardedLikeAPlainClick) {
  const EmptyDrawCase& c = GetParam();
  // Region 1, placed so that none of the anchors used here lands on it. Its URL answer is the only
  // prompt expected in the log.
  AddRectangle(4500, 3000, 5400, 3900, "kept");
  // Cleared so the test can show that the dropped gesture sets neither flag.
  doc.image_dirty = doc.not_compiled = false;
  model.SelectTool(c.tool);
  Drag(c.moves);
  EXPECT_EQ(doc.store.count(), 1);
  EXPECT_EQ(prompts.log().size(), 1u);
  EXPECT_FALSE(doc.not_compiled);
  EXPECT_FALSE(doc.image_dirty);
  EXPECT_FALSE(model.GestureActive());
  // Slot 2 holds no outline, so the drawing left nothing behind on the display.
  EXPECT_FALSE(model.outline(2).loaded);
  EXPECT_EQ(model.RegionAtPoint(c.moves.front().first, c.moves.front().second), -1);
  // The next drawing takes the freed slot.
  AnswerUrl("next");
  Drag({{300, 300}, {600, 600}});
  ASSERT_EQ(doc.store.count(), 2);
  EXPECT_EQ(R(2).kind, c.tool);
  EXPECT_EQ(R(2).url, "next");
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, EmptyDrawTest,
    ::testing::Values(EmptyDrawCase{"RectNoStretch", kToolRectangle, {{300, 300}}},
                      EmptyDrawCase{"RectJitterRight", kToolRectangle, {{6000, 4500}, {6015, 4500}}},
                      EmptyDrawCase{"RectJitterDown", kToolRectangle, {{1500, 1500}, {1500, 1515}}},
                      EmptyDrawCase{"RectFlatDrag", kToolRectangle, {{1500, 1500}, {3000, 1500}}},
                      EmptyDrawCase{"RectBackToAnchor", kToolRectangle, {{1500, 1500}, {2000, 2000}, {1500, 1500}}},
                      EmptyDrawCase{"RectSubTwip", kToolRectangle, {{1500, 1500}, {1500.4, 1800}}},
                      EmptyDrawCase{"CircleNoStretch", kToolCircle, {{1500, 1500}}},
                      EmptyDrawCase{"CircleJitterLeft", kToolCircle, {{1500, 1500}, {1485, 1500}}},
                      EmptyDrawCase{"CircleJitterUp", kToolCircle, {{1500, 1500}, {1500, 1485}}},
                      EmptyDrawCase{"CircleBackToAnchor", kToolCircle, {{1500, 1500}, {2000, 2000}, {1500, 1500}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A circle of a flat box (from a stored project) answers as the ellipse.
TEST_F(CanvasTest, FlatCircleHitsAsEllipse) {
  // An ellipse centred at 1000,1000 with radii 120 and 40. The point 900,1000 lies 100 along the
  // long axis, so it hits. The point 1000,955 lies 45 above the centre, beyond the 40 vertical
  // radius, so it misses.
  StoreCircle(880, 960, 240, 80);
  EXPECT_EQ(model.RegionAtPoint(900, 1000), 1);
  EXPECT_EQ(model.RegionAtPoint(1000, 955), -1);
}

// Cancelling the URL dialog stores nothing and leaves no rectangle shape in slot 1. It still marks
// the project uncompiled, but not the image dirty.
TEST_F(CanvasTest, CancelledUrlDiscardsButMarksUncompiled) {
  model.SelectTool(kToolRectangle);
  CancelUrl();
  Drag({{300, 300}, {900, 900}});
  EXPECT_EQ(doc.store.count(), 0);
  EXPECT_FALSE(model.shpRectangle(1));
  EXPECT_TRUE(doc.not_compiled);
  EXPECT_FALSE(doc.image_dirty);
  // The dialog is the only prompt: no message follows the cancel.
  EXPECT_EQ(prompts.Trail(), (std::vector<std::string>{"dialog:frmAddURL"}));
}

// Record fields are 16-bit, so the canvas is set to the largest size they hold.
TEST_F(CanvasTest, CircleStopsGrowingAtLargest16BitBox) {
  doc.image_loaded = true;
  model.SetCanvasSize(32767, 32767);
  model.SelectTool(kToolCircle);
  AnswerUrl("big");
  // Offsets from the centre are 31767 and 12767. The half-side stops at 12767, the room left below
  // the centre, so the width is 25534 and the bottom is 20000 + 12767 = 32767.
  Drag({{1000, 20000}, {32767, 32767}});
  EXPECT_EQ(R(1).width, 2 * 12767);  // its bottom stops at 32767
  // Widened so that the sum is compared exactly.
  EXPECT_EQ(std::int64_t{R(1).top} + R(1).height, 32767);
  model.SelectTool(kToolCircle);
  AnswerUrl("bigger");
  Drag({{20000, 20000}, {0, 0}});
  EXPECT_LE(R(2).width, 32767);
  EXPECT_GT(R(2).width, 0);
  // Dragging up-left to the origin still leaves a box centred on the anchor 20000, with a width
  // that fits in 16 bits.
  EXPECT_EQ(R(2).left + R(2).width / 2, 20000);
}

// 100 records appended directly, then one drawn, to show that drawing goes past 100 regions with
// the same steps.
TEST_F(CanvasTest, TheHundredAndFirstRegionIsDrawnLikeAnyOther) {
  for (int i = 0; i < 100; ++i) {
    RegionRecord r;
    r.kind = kKindRectangle;
    r.left = r.top = 0;
    r.width = r.height = 15;
    r.url = "u";
    ASSERT_TRUE(doc.store.Append(r));
  }
  model.SelectTool(kToolRectangle);
  AnswerUrl("the-101st");
  Drag({{300, 300}, {450, 450}, {600, 600}});
  ASSERT_EQ(doc.store.count(), 101);
  EXPECT_EQ(R(101).url, "the-101st");
  EXPECT_TRUE(model.shpRectangle(101));
  EXPECT_EQ(model.RegionAtPoint(500, 500), 101);
}

TEST_F(CanvasTest, TheLastRegionTheStoreHoldsIsTheLast) {
  // Fills the store to its limit without the URL dialog, so drawing must refuse before any URL
  // question.
  for (int i = 0; i < kMaxRegions; ++i) {
    RegionRecord r;
    r.kind = kKindRectangle;
    r.left = r.top = 0;
    r.width = r.height = 15;
    r.url = "u";
    ASSERT_TRUE(doc.store.Append(r));
  }
  model.SelectTool(kToolRectangle);
  for (double x : {300.0, 450.0, 600.0}) model.CanvasPointerMoved(kButtonLeft, 0, x, x);
  model.CanvasButtonReleased(kButtonLeft, 0, 600, 600);
  EXPECT_EQ(doc.store.count(), kMaxRegions);
  EXPECT_FALSE(model.shpRectangle(kMaxRegions));
  // The message comes at the first move of a press, and later moves of the same gesture do not
  // repeat it.
  ASSERT_EQ(prompts.log().size(), 1u);  // once per gesture
  EXPECT_EQ(prompts.log()[0].title, "Zonemark");
  EXPECT_EQ(prompts.log()[0].text, "This imagemap already holds 10000 hotspot regions, the most it can hold.");
  model.CanvasPointerMoved(kButtonLeft, 0, 300, 300);
  EXPECT_EQ(prompts.log().size(), 2u);  // a new gesture tells again
  model.CanvasButtonReleased(kButtonLeft, 0, 300, 300);
  // The polygon tool is refused too: a click starts no polygon, and the toolbars stay enabled.
  model.SelectTool(kToolPolygon);
  Click(300, 300);
  EXPECT_FALSE(model.polygon_in_progress());
  EXPECT_EQ(prompts.log().size(), 3u);
  EXPECT_TRUE(model.toolbars_enabled());
}

// A grab at 1500,1500, which lies inside the set-up region, and the left,top the region must
// reach.
struct MoveCase {
  const char* name;
  int tool;
  std::pair<double, double> to;  // pointer target from a grab at (1500, 1500)
  int left, top;
};

class MoveTest : public CanvasTest, public ::testing::WithParamInterface<MoveCase> {};

// Expected positions follow the pointer's offset and are clamped to the canvas. RectInside moves
// by 500,300, from 1200,1200 to 1700,1500. The 1200 x 900 rectangle stops at a left of 6000-1200 =
// 4800 and a top of 4500-900 = 3600.
TEST_P(MoveTest, MovesCommitAtEveryStep) {
  const MoveCase& c = GetParam();
  if (c.tool == kToolRectangle)
    AddRectangle(1200, 1200, 2400, 2100, "r");  // 1200 x 900
  else
    AddCircle(1800, 1800, 600, "c");  // box 1200,1200 1200 x 1200
  // The click selects region 1, so that the next press over it starts a move.
  Click(1500, 1500);
  doc.image_dirty = false;
  // A move at the grab point itself begins the move and already marks the image dirty.
  model.CanvasPointerMoved(kButtonLeft, 0, 1500, 1500);  // starts the move
  EXPECT_TRUE(model.moving_region());
  EXPECT_TRUE(doc.image_dirty);
  model.CanvasPointerMoved(kButtonLeft, 0, c.to.first, c.to.second);
  // The store follows the pointer during a move, unlike a resize, which commits only at the
  // release.
  EXPECT_EQ(R(1).left, c.left);  // the store follows during the move
  EXPECT_EQ(R(1).top, c.top);
  model.CanvasButtonReleased(kButtonLeft, 0, c.to.first, c.to.second);
  EXPECT_FALSE(model.moving_region());
  EXPECT_EQ(doc.current_region, 1);
  EXPECT_EQ(model.outline(1).Left, c.left);
  // The hit test at the new place confirms the display moved along with the record.
  EXPECT_EQ(model.RegionAtPoint(c.left + 10, c.top + R(1).height / 2), 1);
}

INSTANTIATE_TEST_SUITE_P(Gestures, MoveTest,
                         ::testing::Values(MoveCase{"RectInside", kToolRectangle, {2000, 1800}, 1700, 1500},
                                           MoveCase{"RectPastRight", kToolRectangle, {9000, 1500}, 4800, 1200},
                                           MoveCase{"RectPastTopLeft", kToolRectangle, {0, 0}, 0, 0},
                                           MoveCase{"RectPastBottom", kToolRectangle, {1500, 4500}, 1200, 3600},
                                           MoveCase{"CirclePastRight", kToolCircle, {9000, 1500}, 5400, 1200},
                                           MoveCase{"CirclePastTopLeft", kToolCircle, {0, 0}, -300, -300}),
                         [](const auto& info) { return std::string(info.param.name); });

// grab is a point 10 twips inside an edge or corner of the rectangle at 1500,1500, 1500 x 1200,
// and it picks the handle. The edge moves by the pointer's offset from grab, not to the pointer
// itself.
struct ResizeCase {
  const char* name;
  std::pair<double, double> grab, to;
  Box outline;
};

class RectResizeTest : public CanvasTest, public ::testing::WithParamInterface<ResizeCase> {};

// Right moves +600 from 3000, giving a width of 2100. Left moves -300, giving left 1200 and width
// 1800. TopToTheEdgeExactly: 1500 + (10-1510) = 0. TopBelowMinimum would leave a height of 100, so
// the height becomes 300 and the top stays at 1500. RightBelowMinimum likewise gives a width of
// 300.
TEST_P(RectResizeTest, FollowsHandleTableAndCommitsAtRelease) {
  const ResizeCase& c = GetParam();
  AddRectangle(1500, 1500, 3000, 2700, "r");  // 1500 x 1200
  Click(2000, 2000);
  model.CanvasPointerMoved(kButtonLeft, 0, c.grab.first, c.grab.second);
  ASSERT_TRUE(model.sizing_region());
  model.CanvasPointerMoved(kButtonLeft, 0, c.to.first, c.to.second);
  const OutlineShape& o = model.outline(1);
  EXPECT_EQ(o.Left, c.outline.left);
  EXPECT_EQ(o.Top, c.outline.top);
  EXPECT_EQ(o.Width, c.outline.width);
  EXPECT_EQ(o.Height, c.outline.height);
  // The outline changes during the drag, while the record still holds the old width.
  EXPECT_EQ(R(1).width, 1500);  // the store keeps the old box until the release
  model.CanvasButtonReleased(kButtonLeft, 0, c.to.first, c.to.second);
  EXPECT_FALSE(model.sizing_region());
  EXPECT_EQ(R(1).left, c.outline.left);
  EXPECT_EQ(R(1).top, c.outline.top);
  EXPECT_EQ(R(1).width, c.outline.width);
  EXPECT_EQ(R(1).height, c.outline.height);
  EXPECT_EQ(doc.current_region, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Handles, RectResizeTest,
    ::testing::Values(ResizeCase{"Right", {2990, 2000}, {3590, 2500}, {1500, 1500, 2100, 1200}},
                      ResizeCase{"Left", {1510, 2000}, {1210, 2000}, {1200, 1500, 1800, 1200}},
                      ResizeCase{"Bottom", {2000, 2690}, {2000, 2090}, {1500, 1500, 1500, 600}},
                      // Past the image's top or left edge the edge stops there and the opposite one stays.
                      ResizeCase{"TopAboveCanvasKeepsBottom", {2000, 1510}, {2000, -500}, {1500, 0, 1500, 2700}},
                      ResizeCase{"LeftPastCanvasKeepsRight", {1510, 2000}, {-900, 2000}, {0, 1500, 3000, 1200}},
                      ResizeCase{"TopLeftCornerPastCanvas", {1510, 1510}, {0, 0}, {0, 0, 3000, 2700}},
                      ResizeCase{"TopRightCornerPastTop", {2990, 1510}, {3490, -40}, {1500, 0, 2000, 2700}},
                      ResizeCase{"BottomLeftCornerPastLeft", {1510, 2690}, {-1, 2990}, {0, 1500, 3000, 1500}},
                      ResizeCase{"TopToTheEdgeExactly", {2000, 1510}, {2000, 10}, {1500, 0, 1500, 2700}},
                      ResizeCase{"TopBelowMinimumSetsHeightOnly", {2000, 1510}, {2000, 2600}, {1500, 1500, 1500, 300}},
                      ResizeCase{"RightBelowMinimum", {2990, 2000}, {1000, 2000}, {1500, 1500, 300, 1200}},
                      ResizeCase{"TopLeftCorner", {1510, 1510}, {1010, 1210}, {1000, 1200, 2000, 1500}},
                      ResizeCase{"BottomRightCorner", {2990, 2690}, {3490, 2990}, {1500, 1500, 2000, 1500}}),
    [](const auto& info) { return std::string(info.param.name); });

// A circle resize grows both sides by the pointer's offset. A dx of 300 turns 1200 into 1800
// around the centre 3000,2250, giving left 2100 and top 1350.
TEST_F(CanvasTest, CircleResizeIsSymmetricAndStaysStrictlyInside) {
  AddCircle(3000, 2250, 600, "c");  // box 2400,1650 1200 x 1200
  Click(3000, 2250);
  model.CanvasPointerMoved(kButtonLeft, 0, 3590, 2250);  // right edge zone
  ASSERT_TRUE(model.sizing_region());
  model.CanvasPointerMoved(kButtonLeft, 0, 3890, 2250);  // dx 300
  EXPECT_EQ(model.outline(1).Width, 1800);
  EXPECT_EQ(model.outline(1).Left, 2100);
  EXPECT_EQ(model.outline(1).Top, 1350);
  // A dx of 2410 would make the side 6020, wider than the canvas, so the outline keeps its last
  // size.
  model.CanvasPointerMoved(kButtonLeft, 0, 6000, 2250);  // would cross the border: unchanged
  EXPECT_EQ(model.outline(1).Width, 1800);
  // A dx of -1590 is far below the 300 minimum, so the side clamps to 300 around the centre
  // 3000,2250: left 2850, top 2100.
  model.CanvasPointerMoved(kButtonLeft, 0, 2000, 2250);  // far below the minimum
  EXPECT_EQ(model.outline(1).Width, 300);
  EXPECT_EQ(model.outline(1).Height, 300);
  EXPECT_EQ(model.outline(1).Left, 2850);  // re-centred on the starting box
  EXPECT_EQ(model.outline(1).Top, 2100);
  model.CanvasButtonReleased(kButtonLeft, 0, 2000, 2250);
  EXPECT_EQ(R(1).width, 300);
  EXPECT_EQ(R(1).left, 2850);
}

TEST_F(CanvasTest, CircleCornerZoneChangesNothing) {
  AddCircle(3000, 2250, 600, "c");
  // Corner zones fall inside the ellipse of a flat box (from a stored project).
  StoreCircle(1400, 2980, 200, 40);
  Click(1500, 3000);
  ASSERT_EQ(doc.current_region, 2);
  Box before{R(2).left, R(2).top, R(2).width, R(2).height};
  model.CanvasPointerMoved(kButtonLeft, 0, 1560, 3000);
  // The move 60 twips right of the centre lands in the zone the model reports as 7.
  EXPECT_EQ(model.resize_handle, 7);
  model.CanvasPointerMoved(kButtonLeft, 0, 1800, 3200);
  // The drag from that zone leaves the record's box as it was.
  model.CanvasButtonReleased(kButtonLeft, 0, 1800, 3200);
  EXPECT_EQ(R(2).left, before.left);
  EXPECT_EQ(R(2).width, before.width);
  EXPECT_EQ(R(2).height, before.height);
}

}  // namespace
}  // namespace zm::test
