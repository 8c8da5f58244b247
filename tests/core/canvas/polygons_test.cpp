/*
 * Tests drawing, finishing, moving, replaying and clearing polygons on the canvas model through
 * the CanvasTest fixture's clicks, hovers and queued prompt answers. Left clicks place corners. A
 * right click finishes the polygon, and its point is stored after the last corner as a finishing
 * point that is never a corner. Each finished polygon gets one side line per corner, numbered on
 * from doc.line_count. Any URL answer must be queued before the finishing click, because the
 * prompt is asked during that click.
 */
#include <algorithm>

#include "canvas_fixture.h"

namespace zm::test {
namespace {

// Three corners are placed, then the right click at (5000,4000) finishes the polygon. The record
// keeps that point at index last_vertex (3), while only indices 0 to 2 are corners.
TEST_F(CanvasTest, TriangleStoresOutlineAndFinishingPoint) {
  model.SelectTool(kToolPolygon);
  Click(1500, 1500);
  EXPECT_TRUE(model.polygon_in_progress());
  EXPECT_FALSE(model.toolbars_enabled());
  EXPECT_EQ(doc.store.count(), 1);
  Hover(2000, 2000);  // the rubber band follows
  EXPECT_EQ(model.linPolySide(1)->x2, 2000);
  // A hover moved side 1's free end to 2000, but a move with the left button held leaves it there.
  model.CanvasPointerMoved(kButtonLeft, 0, 2500, 2500);  // a left drag does not move it
  EXPECT_EQ(model.linPolySide(1)->x2, 2000);
  Click(3000, 1500);
  Click(2250, 3000);
  model.SelectTool(kToolSelect);  // toolbars are disabled: ignored
  EXPECT_EQ(model.tool_value, kToolPolygon);
  // This is queued now because the URL prompt comes during the right click below.
  AnswerUrl("http://tri");
  Click(5000, 4000, kButtonRight);
  EXPECT_FALSE(model.polygon_in_progress());
  EXPECT_TRUE(model.toolbars_enabled());
  EXPECT_TRUE(doc.not_compiled);
  const RegionRecord& r = R(1);
  EXPECT_EQ(r.kind, kKindPolygon);
  EXPECT_EQ(r.last_vertex, 3);
  EXPECT_EQ(r.vertices[0], (VertexPoint{1500, 1500}));
  EXPECT_EQ(r.vertices[2], (VertexPoint{2250, 3000}));
  EXPECT_EQ(r.vertices[3], (VertexPoint{5000, 4000}));  // the finishing point
  EXPECT_EQ(doc.store.outline(1).vertices[3], (VertexPoint{5000, 4000}));
  // Sides 1 to 3 are one per corner, the closing side included, so line_count ends at 3.
  EXPECT_EQ(doc.store.outline(1).first_line, 1);
  EXPECT_EQ(doc.store.outline(1).last_line, 3);
  EXPECT_EQ(doc.line_count, 3);
  // The closing side runs from the last corner (2250,3000) back to the first corner (1500,1500),
  // not to the finishing point. That is why no side 4 exists.
  const SideLine* closing = model.linPolySide(3);
  ASSERT_TRUE(closing);
  EXPECT_EQ(closing->x1, 2250);
  EXPECT_EQ(closing->x2, 1500);
  EXPECT_EQ(closing->y2, 1500);
  EXPECT_FALSE(model.linPolySide(4));
  // (2250,2000) lies inside the triangle (1500,1500), (3000,1500), (2250,3000). Region numbers
  // start at 1, and -1 means no region.
  EXPECT_EQ(model.RegionAtPoint(2250, 2000), 1);
  EXPECT_EQ(model.RegionAtPoint(4990, 3990), -1);  // the finishing point is no corner
  EXPECT_EQ(doc.current_region, -1);
}

// With two corners, last_line - first_line is 1, so there are two sides, out and back. The
// midpoint of the segment is not inside any area.
TEST_F(CanvasTest, TwoVertexPolygonHasNoArea) {
  AddPolygon({{1500, 1500}, {3000, 3000}}, {4000, 1000}, "two");
  ASSERT_EQ(doc.store.count(), 1);
  EXPECT_EQ(R(1).last_vertex, 2);
  EXPECT_EQ(doc.store.outline(1).last_line - doc.store.outline(1).first_line, 1);
  EXPECT_EQ(model.RegionAtPoint(2250, 2250), -1);
}

// A right release with only one corner placed stores nothing and asks nothing, yet not_compiled is
// still set.
TEST_F(CanvasTest, OneVertexPolygonIsDiscardedSilently) {
  model.SelectTool(kToolPolygon);
  Click(1500, 1500, kButtonRight);  // a right release starts a polygon too
  EXPECT_TRUE(model.polygon_in_progress());
  Click(2000, 2000, kButtonRight);
  EXPECT_FALSE(model.polygon_in_progress());
  EXPECT_EQ(doc.store.count(), 0);
  EXPECT_EQ(doc.line_count, 0);
  EXPECT_TRUE(model.side_lines().empty());
  EXPECT_TRUE(prompts.log().empty());
  EXPECT_TRUE(doc.not_compiled);
  EXPECT_TRUE(model.toolbars_enabled());
}

// Cancelling the URL prompt drops the two side lines too, so line_count stays at 3 and the next
// polygon's sides begin at 4.
TEST_F(CanvasTest, CancelledPolygonReturnsItsSideIndices) {
  AddPolygon({{100, 100}, {900, 100}, {500, 900}}, {0, 0}, "first");
  ASSERT_EQ(doc.line_count, 3);
  model.SelectTool(kToolPolygon);
  Click(2000, 2000);
  Click(3000, 2000);
  CancelUrl();
  Click(0, 0, kButtonRight);
  EXPECT_EQ(doc.store.count(), 1);
  EXPECT_EQ(doc.line_count, 3);
  EXPECT_FALSE(model.linPolySide(4));
  AddPolygon({{2000, 2000}, {3000, 2000}, {2500, 3000}}, {0, 0}, "second");
  EXPECT_EQ(doc.store.outline(2).first_line, 4);
}

// The zigzag makes 100 corners and the extra click makes 101, all accepted without a message. The
// finishing point is stored at index 101, and there are 101 sides.
TEST_F(CanvasTest, TheHundredAndFirstCornerIsPlacedLikeAnyOther) {
  model.SelectTool(kToolPolygon);
  for (int i = 0; i < 100; ++i) Click(100 + i * 50, (i % 2) ? 200 : 3000);
  Click(5900, 4000);
  EXPECT_TRUE(prompts.log().empty());
  AnswerUrl("many");
  Click(10, 10, kButtonRight);
  EXPECT_EQ(R(1).last_vertex, 101);
  EXPECT_EQ(R(1).vertices[100], (VertexPoint{5900, 4000}));
  EXPECT_EQ(R(1).vertices[101], (VertexPoint{10, 10}));
  EXPECT_EQ(doc.line_count, 101);
}

TEST_F(CanvasTest, TheLastCornerAPolygonHoldsIsTheLastAndRightButtonFinishes) {
  model.SelectTool(kToolPolygon);
  // Corners go 100 to a row, 50 apart across, with each row 30 lower than the last.
  for (int i = 0; i < kMaxCorners; ++i) Click(100 + (i % 100) * 50, 200 + (i / 100) * 30);
  EXPECT_TRUE(prompts.log().empty());
  Click(5900, 4000);  // one corner more is refused
  // The refusal is a single logged message carrying kPolygonFullText. The polygon keeps
  // kMaxCorners corners, and the right click still finishes it.
  ASSERT_EQ(prompts.log().size(), 1u);
  EXPECT_EQ(prompts.log()[0].title, "Zonemark");
  EXPECT_EQ(prompts.log()[0].text, kPolygonFullText);
  AnswerUrl("many");
  Click(10, 10, kButtonRight);
  EXPECT_EQ(R(1).last_vertex, kMaxCorners);
  EXPECT_EQ(R(1).vertices[kMaxCorners], (VertexPoint{10, 10}));
  EXPECT_EQ(doc.line_count, kMaxCorners);
}

TEST_F(CanvasTest, PolygonDragMovesSidesAndRebuildsHitAtRelease) {
  // The square runs from (1500,1500) to (3000,3000). Clicking inside it at (2000,2000) selects it,
  // and side 1 turns 0x00FFFF.
  AddPolygon({{1500, 1500}, {3000, 1500}, {3000, 3000}, {1500, 3000}}, {5000, 4000}, "sq");
  Click(2000, 2000);
  ASSERT_EQ(doc.current_region, 1);
  EXPECT_EQ(model.linPolySide(1)->colour, 0x00FFFFu);
  Hover(2000, 2000);
  EXPECT_EQ(model.canvas_pointer(), kPointerMove);
  // Cleared here so that the check below shows the drag start alone marks the image changed.
  doc.image_dirty = false;
  model.CanvasPointerMoved(kButtonLeft, 0, 2000, 2000);
  EXPECT_TRUE(model.moving_polygon());
  EXPECT_TRUE(doc.image_dirty);
  model.CanvasPointerMoved(kButtonLeft, 0, 0, 0);  // pointer clamped; polygon goes past the edge
  EXPECT_EQ(model.linPolySide(1)->x1, -500);
  EXPECT_EQ(model.lblPosn(), " 0 ,  0");
  EXPECT_EQ(model.RegionAtPoint(2900, 2900), 1);  // hit shape unchanged until the release
  EXPECT_EQ(R(1).vertices[0], (VertexPoint{1500, 1500}));
  // The release commits the offset of the drag, (0,0) - (2000,2000) = (-2000,-2000), to every
  // corner. So (3000,3000) becomes (1000,1000), while the finishing point is not moved.
  model.CanvasButtonReleased(kButtonLeft, 0, 0, 0);
  EXPECT_FALSE(model.moving_polygon());
  EXPECT_EQ(R(1).vertices[0], (VertexPoint{-500, -500}));
  EXPECT_EQ(R(1).vertices[2], (VertexPoint{1000, 1000}));
  EXPECT_EQ(doc.store.outline(1).vertices[3], (VertexPoint{-500, 1000}));
  EXPECT_EQ(R(1).vertices[4], (VertexPoint{5000, 4000}));  // the finishing point stays
  // The moved square now spans -500 to 1000 on both axes, so the old inside point misses and
  // (100,100) hits.
  EXPECT_EQ(model.RegionAtPoint(2900, 2900), -1);
  EXPECT_EQ(model.RegionAtPoint(100, 100), 1);
  EXPECT_EQ(model.lblCoords(), " 0 ,  0");
  EXPECT_EQ(model.lblPosn(), "");
  EXPECT_EQ(doc.current_region, 1);
}

// A stored record is replayed corner by corner with current_region pointing at it, and the last
// call passes true for the finishing point. Unlike drawing by hand, this asks nothing and leaves
// not_compiled false.
TEST_F(CanvasTest, ReplayRebuildsLoadedPolygon) {
  RegionRecord r;
  r.kind = kKindPolygon;
  r.url = "loaded";
  r.last_vertex = 3;
  r.vertices[0] = {0, 0};
  r.vertices[1] = {3000, 0};
  r.vertices[2] = {0, 3000};
  r.vertices[3] = {9, 9};
  PolygonOutline o;
  o.vertices = r.vertices;
  ASSERT_TRUE(doc.store.Append(r, o));
  doc.current_region = 1;
  for (int j = 0; j < 3; ++j) model.ReplayPolygonPoint(r.vertices[j].x, r.vertices[j].y, false);
  model.ReplayPolygonPoint(9, 9, true);
  doc.current_region = -1;
  EXPECT_FALSE(model.polygon_in_progress());
  EXPECT_TRUE(model.toolbars_enabled());
  EXPECT_EQ(doc.line_count, 3);
  EXPECT_EQ(doc.store.outline(1).first_line, 1);
  EXPECT_EQ(doc.store.outline(1).last_line, 3);
  EXPECT_EQ(doc.store.outline(1).last_vertex, 3);
  // Side 3 closes the outline back to the first corner, whose x is 0.
  EXPECT_EQ(model.linPolySide(3)->x2, 0);
  EXPECT_EQ(model.RegionAtPoint(500, 500), 1);
  EXPECT_FALSE(doc.not_compiled);
  EXPECT_TRUE(prompts.log().empty());
}

// A rectangle, a polygon and a polygon still in progress are all dropped by the reset and
// ClearDocumentData. Side numbering then restarts at 1 for the next polygon drawn.
TEST_F(CanvasTest, ClearedDocumentUnloadsEverything) {
  AddRectangle(150, 150, 900, 900, "r");
  AddPolygon({{1500, 1500}, {3000, 1500}, {3000, 3000}}, {0, 0}, "p");
  model.SelectTool(kToolPolygon);
  Click(100, 4000);
  model.ResetForClearedDocument();
  doc.ClearDocumentData();
  EXPECT_EQ(model.tool_value, kToolNone);
  EXPECT_FALSE(model.polygon_in_progress());
  EXPECT_TRUE(model.toolbars_enabled());
  EXPECT_TRUE(model.side_lines().empty());
  EXPECT_FALSE(model.shpRectangle(1));
  EXPECT_EQ(model.RegionAtPoint(300, 300), -1);
  doc.image_loaded = true;
  model.ResetTool(kToolSelect);
  AddPolygon({{1500, 1500}, {3000, 1500}, {3000, 3000}}, {0, 0}, "again");
  EXPECT_EQ(doc.store.outline(1).first_line, 1);
}

// The two-corner polygon in progress is dropped without being stored, and the toolbars come back.
TEST_F(CanvasTest, DiscardPolygonInProgressWhenWindowCloses) {
  model.SelectTool(kToolPolygon);
  Click(100, 100);
  Click(900, 100);
  model.DiscardPolygonInProgress();
  EXPECT_EQ(doc.store.count(), 0);
  EXPECT_EQ(doc.line_count, 0);
  EXPECT_TRUE(model.side_lines().empty());
  EXPECT_TRUE(model.toolbars_enabled());
}

// A project's polygons replayed inside a batch are reported once, at its
// end, naming every side line; a nested batch does not end the outer one.
TEST_F(CanvasTest, BatchedReplayReportsOnceNamingItsSides) {
  // Two triangles are placed 3000 apart across, each with its finishing point copied from corner
  // 2.
  for (int n = 0; n < 2; ++n) {
    RegionRecord r;
    r.kind = kKindPolygon;
    r.last_vertex = 3;
    r.vertices[0] = {100 + n * 3000, 100};
    r.vertices[1] = {2000 + n * 3000, 100};
    r.vertices[2] = {100 + n * 3000, 2000};
    { const VertexPoint last = r.vertices[2]; r.vertices[3] = last; }
    PolygonOutline o;
    o.vertices = r.vertices;
    ASSERT_TRUE(doc.store.Append(r, o));
  }
  changes.clear();
  model.BeginChangeBatch();
  model.BeginChangeBatch();
  for (int i = 1; i <= 2; ++i) {
    doc.current_region = i;
    const RegionRecord& r = doc.store.region(i);
    // Because last_vertex is 3, only j == 3 passes true, which finishes each polygon.
    for (int j = 0; j <= r.last_vertex; ++j) model.ReplayPolygonPoint(r.vertices[j].x, r.vertices[j].y, j == 3);
  }
  doc.current_region = -1;
  model.EndChangeBatch();
  EXPECT_TRUE(changes.empty());
  model.EndChangeBatch();
  ASSERT_EQ(changes.size(), 1u);
  // A side may be named more than once in the report, so the list is sorted and deduplicated
  // before it is compared with three sides per triangle.
  std::vector<std::int32_t> sides = changes[0].sides;
  std::sort(sides.begin(), sides.end());
  sides.erase(std::unique(sides.begin(), sides.end()), sides.end());
  EXPECT_EQ(sides, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6}));
  // (3500,500) lies inside the second triangle, whose corners are (3100,100), (5000,100) and
  // (3100,2000).
  EXPECT_EQ(model.RegionAtPoint(3500, 500), 2);
  model.EndChangeBatch();  // an unmatched end does nothing
  EXPECT_EQ(changes.size(), 1u);
}

// The change report names what it touched: a selection names the outline
// or the side lines whose colour changed, and the model tells which are selected.
TEST_F(CanvasTest, ChangesNameTheShapesAndTheSelection) {
  AddRectangle(10 * P, 10 * P, 50 * P, 40 * P, "a.html");
  EXPECT_EQ(model.selected_region(), -1);
  changes.clear();
  Click(20 * P, 20 * P);
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes.back().outlines, (std::vector<int>{1}));
  EXPECT_TRUE(changes.back().sides.empty());
  EXPECT_EQ(model.selected_region(), 1);
  // A first greater than second marks the empty range of side lines.
  EXPECT_GT(model.selected_sides().first, model.selected_sides().second);  // a rectangle has none
}

}  // namespace
}  // namespace zm::test
