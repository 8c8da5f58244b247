// The regions as a table (the Regions Panel): rows in store order with
// their accessible names, choosing a row as a click, editing links as the
// properties dialog does, and the commit hook.
#include "core/canvas/region_table.h"

#include "canvas_fixture.h"

namespace zm::test {
namespace {

class RegionTableTest : public CanvasTest {
 protected:
  RegionTableTest() : table(doc, model) {
    table.on_committed = [this](const std::string& label, int region) {
      commits.push_back(label + " " + std::to_string(region));
    };
  }
  // Rectangle 1 at (20,30)-(80,70) px, circle 2 centred at (200,100), polygon 3.
  void ThreeRegions() {
    AddRectangle(20 * P, 30 * P, 80 * P, 70 * P, "a.htm");
    AddCircle(200 * P, 100 * P, 20 * P, "c.htm");
    AddPolygon({{300 * P, 200 * P}, {360 * P, 200 * P}, {330 * P, 260 * P}}, {330 * P, 240 * P}, "map.htm");
    doc.store.region(3).target = "main";
  }

  RegionTable table;
  std::vector<std::string> commits;
};

TEST_F(RegionTableTest, OneRowPerRegionInStoreOrder) {
  ThreeRegions();
  const auto rows = table.Rows();
  ASSERT_EQ(rows.size(), 3u);
  const RegionRow expected[] = {
      {1, "rectangle", "a.htm", "", "", "", "20, 30", "60 \xC3\x97 40", "Region 1 of 3, rectangle, link a.htm, no target"},
      {2, "circle", "c.htm", "", "", "", "180, 80", "40 \xC3\x97 40", "Region 2 of 3, circle, link c.htm, no target"},
      {3, "polygon", "map.htm", "main", "", "", "300, 200", "60 \xC3\x97 60",
       "Region 3 of 3, polygon, link map.htm, target main"},
  };
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rows[i], expected[i]) << "row " << i + 1 << ": " << rows[i].accessible;
  doc.store.region(1).url.clear();
  EXPECT_EQ(table.Row(1).accessible, "Region 1 of 3, rectangle, no link, no target");
  EXPECT_EQ(table.Row(4), RegionRow{}) << "beyond the store";
}

// A shape being drawn goes into the slot after the last region, which may
// still hold a deleted region's values: it has no row until it is stored,
// not while the button is down nor while its URL is asked for.
TEST_F(RegionTableTest, ARegionBeingDrawnHasNoRow) {
  ThreeRegions();
  table.Select(3);
  prompts.AnswerMessage(MessageAnswer::Yes);
  model.DeleteRegion();
  ASSERT_EQ(table.count(), 2);
  const std::vector<RegionRow> rows = table.Rows();
  struct Drawing {
    const char* name;
    int tool;
    std::vector<std::pair<double, double>> points;  // moves with the button held, or polygon clicks
  };
  const Drawing drawings[] = {
      {"rectangle", kToolRectangle, {{310 * P, 210 * P}, {350 * P, 250 * P}}},
      {"circle", kToolCircle, {{310 * P, 210 * P}, {350 * P, 250 * P}}},
      {"polygon", kToolPolygon, {{310 * P, 210 * P}, {350 * P, 210 * P}}},
  };
  for (const Drawing& d : drawings) {
    model.SelectTool(d.tool);
    for (auto [x, y] : d.points) {
      if (d.tool == kToolPolygon) Click(x, y);
      else model.CanvasPointerMoved(kButtonLeft, 0, x, y);
    }
    ASSERT_EQ(doc.store.count(), 3) << d.name;
    EXPECT_EQ(table.count(), 2) << d.name;
    EXPECT_EQ(table.Rows(), rows) << d.name;
    EXPECT_EQ(table.Row(3), RegionRow{}) << d.name;
    // Asked for its URL, it is still not a region (cancelled here).
    std::size_t rows_while_asked = 99;
    prompts.AnswerDialog([&](DialogModel& m) {
      rows_while_asked = table.Rows().size();
      dynamic_cast<AddUrlModel&>(m).Cancel();
    });
    if (d.tool == kToolPolygon) Click(d.points[0].first, d.points[0].second, kButtonRight);
    else model.CanvasButtonReleased(kButtonLeft, 0, d.points.back().first, d.points.back().second);
    EXPECT_EQ(rows_while_asked, 2u) << d.name;
    EXPECT_EQ(table.Rows(), rows) << d.name;
  }
}

TEST(AdjacentRegion, WrapsRoundBothWays) {
  struct Case {
    int current, count, step, expected;
  };
  const Case cases[] = {
      {-1, 3, 1, 1}, {-1, 3, -1, 3}, {1, 3, 1, 2}, {3, 3, 1, 1}, {1, 3, -1, 3},
      {2, 3, -1, 1}, {1, 1, 1, 1},   {1, 1, -1, 1}, {-1, 0, 1, -1}, {7, 3, 1, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AdjacentRegion(c.current, c.count, c.step), c.expected)
        << c.current << " of " << c.count << " step " << c.step;
}

// A row chosen selects as a click on the region would: read-outs, URL box,
// highlight; with another tool the select tool comes back without a guide.
TEST_F(RegionTableTest, ChoosingARowSelectsAsAClickWould) {
  ThreeRegions();
  settings.show_tips = 0;
  int guides = 0;
  model.show_tool_guide = [&](int) { ++guides; };
  model.suppress_tool_guide = true;
  model.SelectTool(kToolRectangle);
  ASSERT_TRUE(table.Select(2));
  EXPECT_EQ(model.tool_value, kToolSelect);
  EXPECT_EQ(guides, 0);
  EXPECT_EQ(doc.current_region, 2);
  EXPECT_EQ(model.selected_region(), 2);
  EXPECT_EQ(model.txtURL(), "c.htm");
  EXPECT_TRUE(model.url_box().enabled);
  EXPECT_EQ(model.lblCoords(), CanvasModel::ReadoutText(200 * 15, 100 * 15));

  ASSERT_TRUE(table.SelectAdjacent(1));
  EXPECT_EQ(doc.current_region, 3);
  ASSERT_TRUE(table.SelectAdjacent(1));
  EXPECT_EQ(doc.current_region, 1);
  ASSERT_TRUE(table.Select(-1));
  EXPECT_EQ(doc.current_region, -1);
  EXPECT_FALSE(model.url_box().enabled);
  EXPECT_FALSE(table.Select(4));
}

// Regions the pointer cannot reach are chosen and deleted from the table.
TEST_F(RegionTableTest, UnreachableRegionsCanBeChosenAndDeleted) {
  AddRectangle(20 * P, 30 * P, 80 * P, 70 * P, "front.htm");
  AddRectangle(30 * P, 40 * P, 60 * P, 60 * P, "hidden.htm");  // wholly behind the first
  model.BringToFront();  // nothing selected: no change
  ASSERT_EQ(model.RegionAtPoint(40 * P, 50 * P), 1);
  ASSERT_TRUE(table.Select(2));
  EXPECT_EQ(model.txtURL(), "hidden.htm");
  prompts.AnswerMessage(MessageAnswer::Yes);
  model.DeleteRegion();
  EXPECT_EQ(doc.store.count(), 1);
  EXPECT_EQ(doc.store.region(1).url, "front.htm");
}

TEST_F(RegionTableTest, NothingIsChosenOrEditedDuringAGesture) {
  ThreeRegions();
  model.SelectTool(kToolPolygon);
  Click(10 * P, 10 * P);  // a polygon is being entered
  ASSERT_TRUE(model.GestureActive());
  EXPECT_FALSE(table.Select(1));
  EXPECT_FALSE(table.CanEdit(1));
  EXPECT_FALSE(table.SetLink(1, RegionTable::LinkField::Url, "x.htm"));
  EXPECT_EQ(doc.store.region(1).url, "a.htm");
  EXPECT_TRUE(commits.empty());
}

// The properties dialog's rules: only a change counts; a change marks the
// document changed (not "not compiled"); the URL box follows the selected
// region; one commit per change.
TEST_F(RegionTableTest, EditingALinkFollowsThePropertiesDialogsRules) {
  ThreeRegions();
  table.Select(1);
  doc.image_dirty = false;
  doc.not_compiled = false;
  EXPECT_FALSE(table.SetLink(1, RegionTable::LinkField::Url, "a.htm")) << "unchanged";
  EXPECT_FALSE(doc.image_dirty);
  EXPECT_TRUE(commits.empty());

  EXPECT_TRUE(table.SetLink(1, RegionTable::LinkField::Url, "b.htm"));
  EXPECT_EQ(doc.store.region(1).url, "b.htm");
  EXPECT_EQ(model.txtURL(), "b.htm") << "the URL box shows the selected region's new URL";
  EXPECT_TRUE(doc.image_dirty);
  EXPECT_FALSE(doc.not_compiled);

  doc.image_dirty = false;
  EXPECT_TRUE(table.SetLink(3, RegionTable::LinkField::Target, "_top"));
  EXPECT_EQ(doc.store.region(3).target, "_top");
  EXPECT_EQ(model.txtURL(), "b.htm") << "another region's edit leaves the box";
  EXPECT_TRUE(doc.image_dirty);
  EXPECT_TRUE(table.SetLink(2, RegionTable::LinkField::Url, ""));
  EXPECT_EQ(doc.store.region(2).url, "");
  EXPECT_EQ(commits, (std::vector<std::string>{"Edit URL 1", "Edit Target 3", "Edit URL 2"}));
}

// Alt and title cells: the Region Text dialog's rules (a change counts once,
// at most 1000 characters kept, whole UTF-8 characters), and the texts move
// with their region when the order changes.
TEST_F(RegionTableTest, EditingTextsFollowsTheRegionTextDialogsRules) {
  ThreeRegions();
  doc.image_dirty = false;
  doc.not_compiled = false;
  EXPECT_FALSE(table.SetText(2, RegionTable::TextField::Alt, "")) << "unchanged";
  EXPECT_FALSE(doc.image_dirty);
  EXPECT_TRUE(table.SetText(2, RegionTable::TextField::Alt, "Contact us"));
  EXPECT_TRUE(table.SetText(2, RegionTable::TextField::Title, "Opening hours"));
  EXPECT_TRUE(doc.image_dirty);
  EXPECT_FALSE(doc.not_compiled) << "texts are not in the classic map";
  EXPECT_EQ(table.Row(2).alt, "Contact us");
  EXPECT_EQ(table.Row(2).title, "Opening hours");
  EXPECT_EQ(commits, (std::vector<std::string>{"Region Text 2", "Region Text 2"}));

  std::string long_text(999, 'a');
  long_text += "\xC3\xA9\xC3\xA9";  // two 2-byte characters across the limit
  EXPECT_TRUE(table.SetText(1, RegionTable::TextField::Alt, long_text));
  EXPECT_EQ(doc.store.region(1).alt, std::string(999, 'a') + "\xC3\xA9");
  EXPECT_FALSE(table.SetText(1, RegionTable::TextField::Alt, long_text)) << "the same after the cut";

  table.Select(2);
  model.BringToFront();
  EXPECT_EQ(table.Row(1).alt, "Contact us");
  EXPECT_EQ(table.Row(1).title, "Opening hours");
  EXPECT_EQ(table.Row(2).alt, std::string(999, 'a') + "\xC3\xA9");
}

TEST_F(RegionTableTest, PropertiesOfTheSelectedRegion) {
  ThreeRegions();
  EXPECT_FALSE(model.ShowSelectedRegionProperties()) << "nothing selected";
  table.Select(2);
  prompts.AnswerDialog([](DialogModel& d) {
    auto& m = dynamic_cast<RightClickInfoModel&>(d);
    EXPECT_EQ(m.local_current_region(), 2);
    EXPECT_EQ(m.txtURL, "c.htm");
    m.Type(RightClickInfoModel::Field::Target, "_blank");
    m.Ok();
  });
  EXPECT_TRUE(model.ShowSelectedRegionProperties());
  EXPECT_EQ(doc.store.region(2).target, "_blank");
  EXPECT_TRUE(prompts.Exhausted());
}

}  // namespace
}  // namespace zm::test
