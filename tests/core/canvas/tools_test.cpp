/*
 * Drives CanvasModel through the CanvasTest fixture's pointer helpers (Hover, Click, Drag,
 * AddRectangle, AddCircle) and scripted prompts, then checks the read-outs, URL box, pointer
 * shapes, dialogs and change reports the model exposes. Coordinates passed in are twips, 15 to a
 * pixel, so the read-outs show them divided by 15. A dialog or file answer must be queued on
 * prompts before the event that opens it, and prompts.log then records what was asked. Regions are
 * numbered from 1, and where two overlap the lower number lies in front.
 */
#include "canvas_fixture.h"

namespace zm::test {
namespace {

// One twip pair for ReadoutText and the exact text it must give.
struct ReadoutCase {
  std::int64_t a, b;
  const char* text;
};

TEST(Readout, FormatsPixelsWithSpaceOrSign) {
  // Each value is divided by 15 and rounded to the nearest pixel, as 22 → 1 and 23 → 2. A
  // non-negative number gets a leading space where a negative one shows its minus, so the columns
  // line up: 6000, -15 gives " 400 , -1".
  for (auto c : {ReadoutCase{150, 300, " 10 ,  20"}, ReadoutCase{0, 0, " 0 ,  0"}, ReadoutCase{-75, -90, "-5 , -6"},
                 ReadoutCase{22, 23, " 1 ,  2"}, ReadoutCase{6000, -15, " 400 , -1"}})
    EXPECT_EQ(CanvasModel::ReadoutText(c.a, c.b), c.text);
}

TEST_F(CanvasTest, ToolsDoNothingBeforeAnImage) {
  // A Document made here has no image loaded, unlike the fixture's, so the model stays idle
  // whatever it is asked.
  Document d;
  Settings s;
  ScriptedPrompts p;
  CanvasModel m(d, s, p);
  EXPECT_EQ(m.txtURL(), kUrlBoxHint);
  EXPECT_FALSE(m.url_box().enabled);
  // Choosing a drawing tool is refused without an image, so tool_value stays on the select tool.
  m.SelectTool(kToolRectangle);
  EXPECT_EQ(m.tool_value, kToolSelect);
  m.CanvasPointerMoved(0, 0, 100, 100);
  EXPECT_EQ(m.txtURL(), kUrlBoxHint);  // the hint stays until an image is loaded
}

TEST_F(CanvasTest, ToolResetEmptiesHintAndSetsPointers) {
  // The fixture's model has an image, so the URL box hint is already gone and the canvas shows the
  // arrow.
  EXPECT_EQ(model.txtURL(), "");
  EXPECT_EQ(model.canvas_pointer(), kPointerArrow);
  model.SelectTool(kToolRectangle);
  EXPECT_EQ(model.canvas_pointer(), kPointerCustom);
  // With cursor_style 1 the drawing pointer becomes the cross; before that the rectangle got the
  // custom pointer.
  settings.cursor_style = 1;
  model.SelectTool(kToolCircle);
  EXPECT_EQ(model.cursor_value, kPointerCross);
  EXPECT_EQ(model.canvas_pointer(), kPointerCross);
}

TEST_F(CanvasTest, ToolGuideShownUnlessSuppressedOrSwitchedOff) {
  std::vector<int> topics;
  // Collects each guide topic the model asks to show, in call order.
  model.show_tool_guide = [&](int t) { topics.push_back(t); };
  model.SelectTool(kToolPolygon);  // guides off
  // From here show_tips 0 lets guides through, but the suppress flag swallows the next reset's
  // guide and that reset clears it.
  settings.show_tips = 0;
  model.suppress_tool_guide = true;
  model.ResetTool(kToolSelect);  // suppressed once
  EXPECT_FALSE(model.suppress_tool_guide);
  model.SelectTool(kToolRectangle);
  model.SendToBack();
  model.BringToFront();
  model.DeleteRegion();  // nothing selected: only the guides
  // Four topics, one for each call after the suppressed reset; the polygon's is missing because
  // guides were still off then.
  EXPECT_EQ(topics, (std::vector<int>{2, 5, 6, 7}));
  EXPECT_TRUE(prompts.log().empty());
}

TEST_F(CanvasTest, PointReadoutFollowsClampedPointerWithDrawingTool) {
  model.SelectTool(kToolRectangle);
  // 150, 300 twips read as pixels 10, 20.
  Hover(150, 300);
  EXPECT_EQ(model.lblCoords(), " 10 ,  20");
  // Points beyond the canvas are clamped: x to its right edge at 400 px, y up to 0.
  Hover(99999, -40);
  EXPECT_EQ(model.lblCoords(), " 400 ,  0");
}

TEST_F(CanvasTest, PressAndReleaseWithoutMovingCreatesNothing) {
  model.SelectTool(kToolRectangle);
  // A click presses and releases at one point; without movement neither tool draws, so no URL
  // dialog opens and not_compiled stays false.
  Click(300, 300);
  model.SelectTool(kToolCircle);
  Click(300, 300);
  EXPECT_EQ(doc.store.count(), 0);
  EXPECT_TRUE(prompts.log().empty());
  EXPECT_FALSE(doc.not_compiled);
}

TEST_F(CanvasTest, BothButtonsHeldCountsAsHovering) {
  model.SelectTool(kToolRectangle);
  // Left and right held together count as no button, so no rectangle starts.
  model.CanvasPointerMoved(kButtonLeft | kButtonRight, 0, 300, 300);
  model.CanvasPointerMoved(kButtonLeft | kButtonRight, 0, 900, 900);
  EXPECT_FALSE(model.drawing_rectangle());
  EXPECT_EQ(doc.store.count(), 0);
}

TEST_F(CanvasTest, SelectionShowsReadoutsColourAndUrlBox) {
  // From 150, 300 to 1650, 1200 twips: its corner is at pixel 10, 20 and its size is 100 × 60 px,
  // the two read-outs checked below.
  AddRectangle(150, 300, 1650, 1200, "http://a");
  AddCircle(3000, 3000, 450, "http://b");
  // Cleared so the check below shows that selecting alone sets it.
  doc.image_dirty = false;
  Click(600, 600);
  EXPECT_EQ(doc.current_region, 1);
  EXPECT_EQ(model.lblCoords(), " 10 ,  20");
  EXPECT_EQ(model.lblPosn(), " 100 ,  60");
  // The selected region is outlined in 0x00FFFF, and the URL box becomes editable with its file
  // button.
  EXPECT_EQ(model.shpRectangle(1)->colour, 0x00FFFFu);
  EXPECT_TRUE(model.url_box().enabled);
  EXPECT_TRUE(model.url_box().file_select_visible);
  EXPECT_FALSE(model.url_box().grey);
  EXPECT_EQ(model.txtURL(), "http://a");
  EXPECT_TRUE(doc.image_dirty);  // the box's text changed from "" to the URL

  Click(3000, 3000);  // the circle: the centre in the point read-out
  EXPECT_EQ(doc.current_region, 2);
  EXPECT_EQ(model.lblCoords(), " 200 ,  200");
  // Selecting the circle puts the rectangle's colour back to 0.
  EXPECT_EQ(model.shpRectangle(1)->colour, 0u);
  EXPECT_EQ(model.shpCircle(2)->colour, 0x00FFFFu);

  Click(5900, 100);  // empty canvas
  // Clicking empty canvas deselects, empties both read-outs and the URL box, and leaves each
  // region's URL as it was.
  EXPECT_EQ(doc.current_region, -1);
  EXPECT_EQ(model.lblCoords(), "");
  EXPECT_EQ(model.lblPosn(), "");
  EXPECT_EQ(model.txtURL(), "");
  EXPECT_FALSE(model.url_box().enabled);
  EXPECT_EQ(R(2).url, "http://b");
}

TEST_F(CanvasTest, TypingInUrlBoxEditsCurrentRegion) {
  AddRectangle(150, 150, 1500, 1500, "http://a");
  model.StoreRegionUrl("ignored");  // nothing selected: no region changes
  EXPECT_EQ(R(1).url, "http://a");
  Click(300, 300);
  // Cleared so the edit below is seen to set it.
  doc.image_dirty = false;
  model.StoreRegionUrl("http://b");
  EXPECT_EQ(R(1).url, "http://b");
  EXPECT_TRUE(doc.image_dirty);
}

TEST_F(CanvasTest, BrowseFillsCurrentRegionUrl) {
  AddRectangle(150, 150, 1500, 1500, "http://a");
  Click(300, 300);
  prompts.AnswerFile("/home/user/site/index.html");
  model.BrowseForUrl();
  EXPECT_EQ(R(1).url, "File:///home/user/site/index.html");
  // Cancelling the file dialog leaves the URL as it was.
  prompts.CancelFile();
  model.BrowseForUrl();
  EXPECT_EQ(R(1).url, "File:///home/user/site/index.html");
  EXPECT_EQ(prompts.log().back().title, "Find HTML file");
}

TEST_F(CanvasTest, HoverPreviewAndPointerShapes) {
  AddRectangle(1500, 1500, 3000, 3000, "http://a");
  AddRectangle(4000, 1500, 5000, 3000, "http://b");
  // With no region current, hovering shows the hovered region's URL in the box but keeps the box
  // disabled and the regions unchanged.
  Hover(4500, 2000);
  EXPECT_EQ(model.txtURL(), "http://b");
  EXPECT_FALSE(model.url_box().enabled);
  EXPECT_EQ(R(1).url, "http://a");
  Hover(100, 100);
  EXPECT_EQ(model.txtURL(), "");
  // Selecting region 1, the square 1500..3000 twips, makes the pointer depend on where it rests on
  // that region.
  Click(2000, 2000);
  struct {
    double x, y;
    int pointer;
  } cases[] = {{2000, 2000, kPointerMove}, {1510, 2000, kPointerSizeWe}, {2990, 2000, kPointerSizeWe},
               {2000, 1510, kPointerSizeNs}, {2000, 2990, kPointerSizeNs}, {1510, 1510, kPointerSizeNwSe},
               {2990, 2990, kPointerSizeNwSe}, {2990, 1510, kPointerSizeNeSw}, {1510, 2990, kPointerSizeNeSw},
               {4500, 2000, kPointerArrow}, {100, 100, kPointerArrow}};
  // 10 twips in from an edge gives that edge's resize pointer, from a corner the diagonal one,
  // deeper inside the move pointer, and over another region or empty canvas the arrow.
  for (auto c : cases) {
    Hover(c.x, c.y);
    EXPECT_EQ(model.canvas_pointer(), c.pointer) << c.x << "," << c.y;
  }
  EXPECT_EQ(model.txtURL(), "http://a");  // no preview while a region is current
}

TEST_F(CanvasTest, OverlapGoesToFrontRegionForClicksAndDrags) {
  // The two rectangles share 2000..3000 twips; region 1 owns that overlap.
  AddRectangle(1500, 1500, 3000, 3000, "front");
  AddRectangle(2000, 2000, 4000, 4000, "back");
  Click(3500, 3500);
  EXPECT_EQ(doc.current_region, 2);
  Hover(2500, 2500);  // in the overlap: region 1 answers
  EXPECT_EQ(model.canvas_pointer(), kPointerArrow);
  // A drag starting in the overlap leaves current region 2 in place, since region 1 answers there.
  Drag({{2500, 2500}, {2800, 2800}});
  EXPECT_FALSE(model.moving_region());
  EXPECT_EQ(R(2).left, 2000);
  EXPECT_EQ(doc.current_region, 1);  // the release selected the region under it
}

TEST_F(CanvasTest, RightClickEditsRegionAndRefreshesUrlBox) {
  AddRectangle(150, 150, 1500, 1500, "http://old");
  // This answer runs when the right-click opens the dialog; Type and Ok write URL and target back
  // to region 1 and refresh the URL box.
  prompts.AnswerDialog([](DialogModel& d) {
    auto& m = dynamic_cast<RightClickInfoModel&>(d);
    EXPECT_EQ(m.local_current_region(), 1);
    EXPECT_EQ(m.txtURL, "http://old");
    m.Type(RightClickInfoModel::Field::URL, "http://new");
    m.Type(RightClickInfoModel::Field::Target, "_blank");
    m.Ok();
  });
  Click(300, 300, kButtonRight);
  EXPECT_EQ(doc.current_region, 1);
  EXPECT_EQ(R(1).url, "http://new");
  EXPECT_EQ(R(1).target, "_blank");
  EXPECT_EQ(model.txtURL(), "http://new");

  // Text typed before Cancel is dropped.
  prompts.AnswerDialog([](DialogModel& d) {
    auto& m = dynamic_cast<RightClickInfoModel&>(d);
    m.Type(RightClickInfoModel::Field::URL, "http://cancelled");
    m.Cancel();
  });
  Click(300, 300, kButtonRight);
  EXPECT_EQ(R(1).url, "http://new");

  // A right-click on empty canvas opens the same dialog with the region fields disabled; the map
  // name still applies.
  prompts.AnswerDialog([](DialogModel& d) {
    auto& m = dynamic_cast<RightClickInfoModel&>(d);
    EXPECT_FALSE(m.region_fields_enabled());
    m.Type(RightClickInfoModel::Field::MapName, "themap");
    m.Ok();
  });
  Click(5000, 4000, kButtonRight);
  EXPECT_EQ(doc.props.map_name, "themap");
  EXPECT_EQ(R(1).url, "http://new");

  model.SelectTool(kToolRectangle);
  Click(300, 300, kButtonRight);  // nothing with a drawing tool
  EXPECT_TRUE(prompts.Exhausted());
  EXPECT_EQ(prompts.log().size(), 4u);
}

TEST_F(CanvasTest, DialogClosedWithoutButtonsCountsAsCancel) {
  // Set false first so the closed dialog is seen to raise it.
  doc.cancel_flag = false;
  model.SelectTool(kToolRectangle);
  // The answer presses neither button; the URL dialog then counts as cancelled, so the dragged
  // rectangle is dropped and no shape is left.
  prompts.AnswerDialog([](DialogModel&) {});
  Drag({{300, 300}, {900, 900}});
  EXPECT_EQ(doc.store.count(), 0);
  EXPECT_TRUE(doc.cancel_flag);
  EXPECT_FALSE(model.shpRectangle(1));
}

TEST_F(CanvasTest, ChangesAreReportedOncePerEventWithDirtyArea) {
  model.SelectTool(kToolRectangle);
  changes.clear();
  // Each pointer event reports one ChangeInfo; the second one's dirty area covers the rectangle
  // from 1500, 1500 to 3000, 2250 with a margin under 100 twips, not the whole canvas.
  model.CanvasPointerMoved(kButtonLeft, 0, 1500, 1500);
  model.CanvasPointerMoved(kButtonLeft, 0, 3000, 2250);
  ASSERT_EQ(changes.size(), 2u);
  const ChangeInfo& c = changes.back();
  EXPECT_TRUE(c.what & ChangeInfo::kShapes);
  EXPECT_FALSE(c.whole_canvas);
  EXPECT_LE(c.dirty.left, 1500);
  EXPECT_GE(c.dirty.right, 3000);
  EXPECT_LT(c.dirty.right, 3100);
  EXPECT_LE(c.dirty.top, 1500);
  EXPECT_GE(c.dirty.bottom, 2250);
  // Ends the drag with the URL dialog cancelled, so no region is added.
  CancelUrl();
  model.CanvasButtonReleased(kButtonLeft, 0, 3000, 2250);
}

}  // namespace
}  // namespace zm::test

namespace zm::test {
namespace {

// The options dialog changes the drawing pointer; the canvas follows at once
// for a drawing tool and keeps the arrow for the select tool.
TEST_F(CanvasTest, ChangedDrawingPointerAppliesAtOnce) {
  model.SelectTool(kToolRectangle);
  EXPECT_EQ(model.canvas_pointer(), kPointerCustom);
  // ApplyCanvasPointer puts cursor_value on the canvas while a drawing tool is selected.
  model.cursor_value = kPointerCross;
  model.ApplyCanvasPointer();
  EXPECT_EQ(model.canvas_pointer(), kPointerCross);
  // Under the select tool the canvas keeps the arrow whatever cursor_value holds.
  model.SelectTool(kToolSelect);
  model.cursor_value = kPointerCustom;
  model.ApplyCanvasPointer();
  EXPECT_EQ(model.canvas_pointer(), kPointerArrow);
}

}  // namespace
}  // namespace zm::test

namespace zm::test {
namespace {

// The pressed tool button follows tool_value even when nothing else changes
// (a new document: no tool, then the select tool with an empty canvas).
TEST_F(CanvasTest, ToolChangesAreReported) {
  changes.clear();
  // Clearing the document leaves no tool selected and still reports a kTool change.
  model.ResetForClearedDocument();
  ASSERT_FALSE(changes.empty());
  EXPECT_TRUE(changes.back().what & ChangeInfo::kTool);
  EXPECT_EQ(model.tool_value, kToolNone);
  changes.clear();
  model.ResetTool(kToolSelect);
  ASSERT_FALSE(changes.empty());
  EXPECT_TRUE(changes.back().what & ChangeInfo::kTool);
  changes.clear();
  model.SelectTool(kToolSelect);  // the same tool again: nothing new to show
  for (const auto& c : changes) EXPECT_FALSE(c.what & ChangeInfo::kTool);
}

}  // namespace
}  // namespace zm::test
