// [Accessibility] Ask Region Text=1: the Region Text dialog follows the URL
// dialog's OK for a region just drawn; and a new region never carries the
// texts of one deleted before it.
#include "canvas_fixture.h"
#include "core/links/region_text_model.h"

namespace zm::test {
namespace {

using Trail = std::vector<std::string>;

class RegionTextAskTest : public CanvasTest {
 protected:
  void AnswerText(std::string alt, std::string title = {}) {
    prompts.AnswerDialog([alt, title](DialogModel& d) {
      auto& m = dynamic_cast<RegionTextModel&>(d);
      EXPECT_EQ(m.txtAlt, "");  // a new region starts without texts
      m.txtAlt = alt;
      m.txtTitle = title;
      m.Ok();
    });
  }
};

TEST_F(RegionTextAskTest, AskedAfterTheUrlForEveryKindWhenTheSettingIsOn) {
  settings.ask_region_text = true;
  model.SelectTool(kToolRectangle);
  AnswerUrl("r.htm");
  AnswerText("Rectangle", "Tip");
  Drag({{300, 300}, {1500, 1200}});
  model.SelectTool(kToolCircle);
  AnswerUrl("c.htm");
  AnswerText("Circle");
  Drag({{3000, 3000}, {3600, 3600}});
  model.SelectTool(kToolPolygon);
  for (auto [x, y] : std::vector<std::pair<double, double>>{{300, 2000}, {1500, 2000}, {900, 3000}}) Click(x, y);
  AnswerUrl("p.htm");
  AnswerText("Polygon");
  Click(900, 3100, kButtonRight);
  EXPECT_EQ(prompts.Trail(), (Trail{"dialog:frmAddURL", "dialog:frmRegionText", "dialog:frmAddURL",
                                    "dialog:frmRegionText", "dialog:frmAddURL", "dialog:frmRegionText"}));
  ASSERT_EQ(doc.store.count(), 3);
  EXPECT_EQ(doc.store.region(1).alt, "Rectangle");
  EXPECT_EQ(doc.store.region(1).title, "Tip");
  EXPECT_EQ(doc.store.region(2).alt, "Circle");
  EXPECT_EQ(doc.store.region(3).alt, "Polygon");
  EXPECT_EQ(doc.store.region(3).url, "p.htm");
}

TEST_F(RegionTextAskTest, NotAskedWhenOffOrWhenTheUrlIsCancelled) {
  AddRectangle(300, 300, 1500, 1200, "r.htm");
  settings.ask_region_text = true;
  model.SelectTool(kToolRectangle);
  CancelUrl();
  Drag({{3000, 3000}, {3600, 3600}});
  EXPECT_EQ(prompts.Trail(), (Trail{"dialog:frmAddURL", "dialog:frmAddURL"}));
  EXPECT_EQ(doc.store.count(), 1);
  // Cancel in the text dialog keeps the region, without texts.
  model.SelectTool(kToolRectangle);
  AnswerUrl("kept.htm");
  prompts.AnswerDialog([](DialogModel& d) { dynamic_cast<RegionTextModel&>(d).Cancel(); });
  Drag({{3000, 3000}, {3600, 3600}});
  ASSERT_EQ(doc.store.count(), 2);
  EXPECT_EQ(doc.store.region(2).url, "kept.htm");
  EXPECT_EQ(doc.store.region(2).alt, "");
}

TEST_F(RegionTextAskTest, ARegionDrawnAfterADeletionStartsWithoutTexts) {
  AddRectangle(300, 300, 1500, 1200, "one.htm");
  AddRectangle(3000, 3000, 3600, 3600, "two.htm");
  doc.store.region(2).alt = "Two";
  doc.store.region(2).title = "Second";
  doc.store.region(2).ext = R"({"k":1})";
  Click(3300, 3300);
  prompts.AnswerMessage(MessageAnswer::Yes);
  model.DeleteRegion();
  ASSERT_EQ(doc.store.count(), 1);
  // The slot beyond the count still holds the deleted region; the next
  // drawing takes it.
  AddRectangle(3000, 300, 3900, 900, "three.htm");
  ASSERT_EQ(doc.store.count(), 2);
  EXPECT_EQ(doc.store.region(2).url, "three.htm");
  EXPECT_EQ(doc.store.region(2).alt, "");
  EXPECT_EQ(doc.store.region(2).title, "");
  EXPECT_EQ(doc.store.region(2).ext, "");
  // And a polygon too.
  doc.store.region(2).alt = "Three";
  Click(3300, 500);
  prompts.AnswerMessage(MessageAnswer::Yes);
  model.DeleteRegion();
  AddPolygon({{300, 2000}, {1500, 2000}, {900, 3000}}, {900, 3100}, "four.htm");
  EXPECT_EQ(doc.store.region(2).alt, "");
}

}  // namespace
}  // namespace zm::test
