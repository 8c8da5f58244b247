// The Region Text dialog's model: what OK stores, when the document counts
// as changed, and the length limit.
#include "core/links/region_text_model.h"

#include <gtest/gtest.h>

#include "support/scripted_prompts.h"

namespace zm {
namespace {

// Regions are numbered from 1, so region(2) is the second one appended, and it alone gets an alt
// and a title.
Document TwoRegions() {
  Document doc;
  for (const char* url : {"a.htm", "b.htm"}) {
    RegionRecord r;
    r.kind = kKindRectangle;
    r.url = url;
    doc.store.Append(r);
  }
  doc.store.region(2).alt = "Bee";
  doc.store.region(2).title = "Tip";
  return doc;
}

// The first line names the region, and the model knows where it lies.
TEST(RegionText, NamesTheRegionItEdits) {
  Document doc = TwoRegions();
  doc.store.region(1).left = 150;
  doc.store.region(1).top = 300;
  doc.store.region(1).width = 600;
  doc.store.region(1).height = 450;
  RegionRecord polygon;
  polygon.kind = kKindPolygon;
  polygon.url = "catalogue.html";
  polygon.last_vertex = 3;
  polygon.vertices[0] = {30, 45};
  polygon.vertices[1] = {90, 45};
  polygon.vertices[2] = {60, 150};
  polygon.vertices[3] = {300, 300};  // the finishing point is no corner
  doc.store.Append(polygon);
  doc.store.region(2).url.clear();
  // The polygon's extent covers vertices 0 to 2 only: x runs 30 to 90 and y 45 to 150, giving
  // width 60 and height 105.
  EXPECT_EQ(RegionTextModel(doc, 3).lblRegion, "Region 3 of 3: polygon, catalogue.html");
  EXPECT_EQ(RegionTextModel(doc, 3).extent, (RegionExtent{30, 45, 60, 105}));
  EXPECT_EQ(RegionTextModel(doc, 2).lblRegion, "Region 2 of 3: rectangle, no link");
  // A rectangle's extent is its stored left, top, width and height. Index 4 lies past the three
  // regions and gives an empty label.
  EXPECT_EQ(RegionTextModel(doc, 1).extent, (RegionExtent{150, 300, 600, 450}));
  EXPECT_EQ(RegionTextModel(doc, 4).lblRegion, "");
}

// Values are compared exactly, so a single trailing space already counts as a change. Only region
// 2 is touched each time.
TEST(RegionText, OkStoresAndMarksChangedOnlyWhenAValueChanged) {
  struct Case {
    const char* name;
    std::string alt, title;
    bool changed;
  };
  const Case cases[] = {
      {"same_values", "Bee", "Tip", false},
      {"new_alt", "Honey bee", "Tip", true},
      {"title_cleared", "Bee", "", true},
      {"only_spaces_added", "Bee ", "Tip", true},
  };
  for (const Case& c : cases) {
    Document doc = TwoRegions();
    RegionTextModel m(doc, 2);
    EXPECT_EQ(m.txtAlt, "Bee") << c.name;
    EXPECT_EQ(m.txtTitle, "Tip") << c.name;
    m.txtAlt = c.alt;
    m.txtTitle = c.title;
    m.Ok();
    EXPECT_EQ(m.changed(), c.changed) << c.name;
    EXPECT_EQ(doc.image_dirty, c.changed) << c.name;
    EXPECT_EQ(doc.store.region(2).alt, c.alt) << c.name;
    EXPECT_EQ(doc.store.region(2).title, c.title) << c.name;
    EXPECT_EQ(doc.store.region(1).alt, "") << c.name;
  }
}

TEST(RegionText, CancelKeepsEverything) {
  Document doc = TwoRegions();
  RegionTextModel m(doc, 2);
  m.txtAlt = "Changed";
  m.Cancel();
  EXPECT_EQ(m.outcome(), RegionTextModel::Outcome::Cancel);
  EXPECT_EQ(doc.store.region(2).alt, "Bee");
  EXPECT_FALSE(doc.image_dirty);
}

// The limit counts characters, not bytes: the 1001 three-byte euro signs are cut to 1000, which is
// 3000 bytes. The 1000-character title is exactly at the limit and is kept whole.
TEST(RegionText, KeepsAtMostAThousandCharacters) {
  Document doc = TwoRegions();
  RegionTextModel m(doc, 1);
  std::string euros;
  for (int i = 0; i < 1001; ++i) euros += "\xE2\x82\xAC";
  m.txtAlt = euros;
  m.txtTitle = std::string(1000, 't');
  m.Ok();
  EXPECT_EQ(doc.store.region(1).alt, euros.substr(0, 3000));
  EXPECT_EQ(doc.store.region(1).title.size(), 1000u);
}

// Index 3 lies past the two regions and -1 names none; neither opens anything. For region 1, the
// scripted answer types into the dialog and presses Ok, and that is what reaches the store.
TEST(RegionText, EditRegionTextAsksOnlyForALiveRegion) {
  Document doc = TwoRegions();
  test::ScriptedPrompts prompts;
  EXPECT_FALSE(EditRegionText(doc, prompts, 3));
  EXPECT_FALSE(EditRegionText(doc, prompts, -1));
  EXPECT_TRUE(prompts.Trail().empty());
  prompts.AnswerDialog([](DialogModel& d) {
    auto& m = dynamic_cast<RegionTextModel&>(d);
    m.txtAlt = "Apple";
    m.Ok();
  });
  EXPECT_TRUE(EditRegionText(doc, prompts, 1));
  EXPECT_EQ(prompts.Trail(), (std::vector<std::string>{"dialog:frmRegionText"}));
  EXPECT_EQ(doc.store.region(1).alt, "Apple");
}

}  // namespace
}  // namespace zm
