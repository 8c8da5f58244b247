/*
 * Checks region order and removal on the canvas, with a rectangle "r1", a square polygon "p2" and
 * a circle "c3" stored in that order. Store order is also hit order: where regions overlap,
 * RegionAtPoint returns the lowest index, so moving a region to the front or back changes which
 * one a click picks. The tests check that the selection follows the moved region, that displays
 * are rebuilt for their new indices, and that deleting renumbers the regions after it while
 * polygon side indices are never reused.
 */
#include "canvas_fixture.h"

namespace zm::test {
namespace {

class OrderTest : public CanvasTest {
 protected:
  // The rectangle spans 1500..3000 and the square spans 2000..4000, so (2500, 2500) lies in both
  // and (3500, 3500) lies only in the square. Clearing the flags lets each test see only its own
  // changes.
  void SetUp() override {
    AddRectangle(1500, 1500, 3000, 3000, "r1");
    AddPolygon({{2000, 2000}, {4000, 2000}, {4000, 4000}, {2000, 4000}}, {0, 0}, "p2");
    AddCircle(4500, 2000, 600, "c3");
    doc.image_dirty = false;
    doc.not_compiled = false;
  }
  // Lists the URLs by index, which is the order regions are hit and drawn in.
  std::vector<std::string> Urls() const {
    std::vector<std::string> out;
    for (int i = 1; i <= doc.store.count(); ++i) out.push_back(R(i).url);
    return out;
  }
};

TEST_F(OrderTest, SendToBackKeepsMovedRegionSelected) {
  Click(3500, 3500);  // the polygon, region 2
  ASSERT_EQ(doc.current_region, 2);
  // The polygon goes from index 2 to the last index, so the circle moves up to 2 and the selection
  // follows the polygon to 3.
  model.SendToBack();
  EXPECT_EQ(Urls(), (std::vector<std::string>{"r1", "c3", "p2"}));
  EXPECT_EQ(doc.current_region, 3);
  EXPECT_EQ(model.txtURL(), "p2");
  EXPECT_TRUE(model.url_box().enabled);
  EXPECT_TRUE(model.shpCircle(2));
  EXPECT_FALSE(model.shpCircle(3));
  EXPECT_EQ(model.linPolySide(4)->colour, 0x00FFFFu);  // its sides keep their indices
  EXPECT_EQ(model.outline(2).colour, 0u);
  // In the overlap the rectangle, now the lowest index, wins over the polygon.
  EXPECT_EQ(model.RegionAtPoint(2500, 2500), 1);
  EXPECT_EQ(model.RegionAtPoint(3500, 3500), 3);
  EXPECT_TRUE(doc.image_dirty);
  EXPECT_FALSE(doc.not_compiled);
}

TEST_F(OrderTest, BringToFrontReordersHitsAndDisplays) {
  Click(3500, 3500);
  model.BringToFront();
  EXPECT_EQ(Urls(), (std::vector<std::string>{"p2", "r1", "c3"}));
  EXPECT_EQ(doc.current_region, 1);
  EXPECT_EQ(model.RegionAtPoint(2500, 2500), 1);  // the overlap now picks the polygon
  EXPECT_TRUE(model.shpRectangle(2));
  EXPECT_FALSE(model.shpRectangle(1));
  EXPECT_TRUE(model.shpCircle(3));
  EXPECT_TRUE(doc.image_dirty);
  Click(2500, 2500);
  EXPECT_EQ(doc.current_region, 1);
}

// The rectangle is already first and the circle already last, so neither call changes anything or
// marks the image dirty.
TEST_F(OrderTest, FrontOnFirstAndBackOnLastDoNothing) {
  Click(1600, 1600);
  doc.image_dirty = false;
  model.BringToFront();
  EXPECT_FALSE(doc.image_dirty);
  Click(4500, 2000);
  doc.image_dirty = false;
  model.SendToBack();
  EXPECT_EQ(Urls(), (std::vector<std::string>{"r1", "p2", "c3"}));
  EXPECT_FALSE(doc.image_dirty);
}

TEST_F(OrderTest, DeleteAsksAndRenumbers) {
  Click(3500, 3500);
  prompts.AnswerMessage(MessageAnswer::No);
  model.DeleteRegion();
  EXPECT_EQ(doc.store.count(), 3);
  EXPECT_EQ(doc.current_region, 2);
  const auto& q = prompts.log().back();
  EXPECT_EQ(q.title, "Confirm Hotspot Delete");
  EXPECT_EQ(q.text, "Are you sure you want to delete this region?");
  EXPECT_EQ(q.message.buttons, MessageButtons::YesNo);
  EXPECT_EQ(q.message.icon, MessageIcon::Exclamation);
  EXPECT_EQ(q.message.default_button, 0);

  prompts.AnswerMessage(MessageAnswer::Yes);
  model.DeleteRegion();
  // The circle drops from index 3 to 2. Side 4, the polygon's last, is gone, but line_count stays
  // at 4, so the next polygon starts at side 5.
  EXPECT_EQ(Urls(), (std::vector<std::string>{"r1", "c3"}));
  EXPECT_EQ(doc.current_region, -1);
  EXPECT_FALSE(model.url_box().enabled);
  EXPECT_TRUE(model.shpCircle(2));
  EXPECT_FALSE(model.shpCircle(3));
  EXPECT_FALSE(model.linPolySide(4));
  EXPECT_EQ(doc.line_count, 4);  // side indices are not reused
  EXPECT_EQ(model.RegionAtPoint(4500, 2000), 2);
  EXPECT_EQ(model.RegionAtPoint(3500, 3500), -1);
  EXPECT_TRUE(doc.image_dirty);
  AddPolygon({{100, 100}, {900, 100}, {500, 900}}, {0, 0}, "p3");
  EXPECT_EQ(doc.store.outline(3).first_line, 5);
}

TEST_F(OrderTest, DeletingEveryRegionLeavesEmptyCanvas) {
  // The same point is tried each round. Once the rectangle is gone it hits nothing, so the polygon
  // and then the circle are clicked instead.
  for (auto [x, y] : {std::pair{1600.0, 1600.0}, {1600.0, 1600.0}, {1600.0, 1600.0}}) {
    Click(x, y);
    if (doc.current_region == -1) Click(3500, 3500);
    if (doc.current_region == -1) Click(4500, 2000);
    prompts.AnswerMessage(MessageAnswer::Yes);
    model.DeleteRegion();
  }
  EXPECT_EQ(doc.store.count(), 0);
  EXPECT_TRUE(model.side_lines().empty());
  for (int i = 1; i <= 3; ++i) EXPECT_FALSE(model.outline(i).loaded);
}

TEST_F(OrderTest, UpdateColoursKeepsSelection) {
  Click(3500, 3500);
  settings.standard_colour = 0x0000FF;
  settings.selected_colour = 0x00FF00;
  // Only the selected polygon's sides take the selected colour. The rectangle and circle take the
  // standard one.
  model.UpdateColours();
  EXPECT_EQ(model.outline(1).colour, 0x0000FFu);
  EXPECT_EQ(model.outline(3).colour, 0x0000FFu);
  ASSERT_TRUE(model.linPolySide(2));
  EXPECT_EQ(model.linPolySide(2)->colour, 0x00FF00u);
}

TEST_F(OrderTest, RightClickDuringMoveIsIgnored) {
  Click(1600, 1600);
  model.CanvasPointerMoved(kButtonLeft, 0, 1600, 1600);
  ASSERT_TRUE(model.moving_region());
  // Right-clicking the circle during the move neither selects it nor ends the move. The move of
  // (300, 0) then puts the rectangle's left edge at 1500 + 300 = 1800.
  Click(4500, 2000, kButtonRight);
  EXPECT_EQ(doc.current_region, 1);
  model.CanvasPointerMoved(kButtonLeft, 0, 1900, 1600);
  model.CanvasButtonReleased(kButtonLeft, 0, 1900, 1600);
  EXPECT_EQ(R(1).left, 1800);
  EXPECT_EQ(R(3).url, "c3");
}

}  // namespace
}  // namespace zm::test
