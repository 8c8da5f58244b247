/*
 * Checks the tool guide, the introduction guide, the help-page lookups and where the help window
 * is placed. Dialogs are answered by ScriptedPrompts callbacks, which cast the shown DialogModel
 * to the expected model, set its tick box and press Ok or Cancel. Settings writes land in a
 * FakeSettingsFile, whose ordered write log is compared exactly. Parameter tables cover the
 * show-or-not rules and the placement cases, one row per case.
 */
#include <gtest/gtest.h>

#include "core/guidance/guides.h"
#include "core/guidance/help_placement.h"
#include "core/guidance/help_topics.h"
#include "fake_settings_file.h"
#include "support/scripted_prompts.h"

namespace zm {
namespace {

using test::FakeSettingsFile;
using test::ScriptedPrompts;

// Topics run from 1 to 7; topic 0, topic 8 and negative topics give an empty title and an empty
// text rather than failing.
TEST(ToolGuide, TitlesByTopic) {
  const char* titles[] = {"Cutlass Button", "Rectangle Button", "Circle Button", "Polygon Button",
                          "Move to Back",   "Move to Front",    "Delete Button"};
  for (int i = 1; i <= 7; ++i) EXPECT_EQ(GuideTitle(i), titles[i - 1]) << i;
  EXPECT_EQ(GuideTitle(0), "");
  EXPECT_EQ(GuideTitle(8), "");
  EXPECT_EQ(GuideText(-1), "");
}

// The expected string is compared exactly, spacing included, so any change to one of the joined
// pieces shows here.
TEST(ToolGuide, PolygonTextIsJoinedFromItsPieces) {
  EXPECT_EQ(GuideText(kGuideTopicPolygon),
            "Use this button to create irregularly shaped hotspot regions.  Place the cursor at the first point "
            "of the region and click the left mouse button. Now move to the next point and click again. This "
            "will form a whole side of the region. Continue until your region is finished and click the right "
            "mouse button. The final side will be formed between the last side you drew and the the first "
            "region side.");
  EXPECT_EQ(GuideText(kGuideTopicBringToFront),
            "Use this button to move the highlighted region in front of all other regions.");
}

// One row per tick-box state, with the running show_tips value and the text written to
// General/Tool Tips, which has a blank before the digit.
struct GuideOkCase {
  bool ticked;
  std::int16_t show_tips;
  const char* written;
};

class ToolGuideOk : public ::testing::TestWithParam<GuideOkCase> {};

TEST_P(ToolGuideOk, SetsAndWritesToolTips) {
  FakeSettingsFile f;
  ScriptedPrompts prompts;
  int shown_topic = 0;
  // Records which topic the dialog was opened for, then answers with this row's tick state.
  prompts.AnswerDialog([&](DialogModel& d) {
    auto& m = dynamic_cast<ToolGuideModel&>(d);
    shown_topic = m.tool_index;
    m.no_show = GetParam().ticked;
    m.Ok();
  });
  Settings s;
  ShowToolGuide(prompts, f.Access(), s, kGuideTopicCircle);
  EXPECT_EQ(shown_topic, kGuideTopicCircle);
  EXPECT_EQ(s.show_tips, GetParam().show_tips);
  // Exactly one write is expected, so OK writes only the Tool Tips key.
  EXPECT_EQ(f.writes, std::vector<std::string>{std::string("General/Tool Tips=") + GetParam().written});
}

INSTANTIATE_TEST_SUITE_P(Box, ToolGuideOk,
                         ::testing::Values(GuideOkCase{true, 1, " 1"}, GuideOkCase{false, 0, " 0"}));

// Cancel discards the ticked box: show_tips stays 0 and nothing is written.
TEST(ToolGuide, ClosingWithoutOkChangesNothing) {
  FakeSettingsFile f;
  ScriptedPrompts prompts;
  prompts.AnswerDialog([](DialogModel& d) {
    auto& m = dynamic_cast<ToolGuideModel&>(d);
    m.no_show = true;
    m.Cancel();
  });
  Settings s;
  ShowToolGuide(prompts, f.Access(), s, kGuideTopicDelete);
  EXPECT_EQ(s.show_tips, 0);
  EXPECT_TRUE(f.writes.empty());
}

// image_loaded, show_tips and suppress are the inputs; shows is the expected result and
// suppress_after is the flag's value after the call.
struct ToolRuleCase {
  bool image_loaded;
  std::int16_t show_tips;
  bool suppress;
  bool shows;
  bool suppress_after;
};

class ToolChoiceRule : public ::testing::TestWithParam<ToolRuleCase> {};

// suppress is passed by reference, so this copy lets the test see whether the call cleared it.
TEST_P(ToolChoiceRule, ShowsOnlyWhenWanted) {
  const auto& c = GetParam();
  bool suppress = c.suppress;
  EXPECT_EQ(ToolChoiceShowsGuide(c.image_loaded, c.show_tips, suppress), c.shows);
  EXPECT_EQ(suppress, c.suppress_after);
}

// The guide shows only with an image loaded, show_tips 0 and no suppression. Any nonzero
// show_tips, including -1, keeps it hidden, and a set suppress flag is cleared whatever show_tips
// is.
INSTANTIATE_TEST_SUITE_P(Rules, ToolChoiceRule,
                         ::testing::Values(ToolRuleCase{true, 0, false, true, false},
                                           ToolRuleCase{false, 0, false, false, false},
                                           ToolRuleCase{true, 1, false, false, false},
                                           ToolRuleCase{true, -1, false, false, false},
                                           ToolRuleCase{true, 0, true, false, false},
                                           ToolRuleCase{true, 1, true, false, false}));

// The first call uses up the suppression and shows nothing; the next call with the same inputs
// shows the guide.
TEST(ToolChoiceRule, SuppressionIsOneShot) {
  bool suppress = true;
  EXPECT_FALSE(ToolChoiceShowsGuide(true, 0, suppress));
  EXPECT_TRUE(ToolChoiceShowsGuide(true, 0, suppress));
}

// Only show_tips is consulted: 0 shows the guide, 1 does not.
TEST(RegionCommandRule, ShowsWheneverGuidesAreOn) {
  EXPECT_TRUE(RegionCommandShowsGuide(0));
  EXPECT_FALSE(RegionCommandShowsGuide(1));
}

// Label1 is checked by its start, by one inner line break and by its 12-character ending "That's
// it!\r\n".
TEST(IntroGuide, Texts) {
  EXPECT_EQ(IntroGuideModel::Label2(), "Aarrrrrgggggh.\r\nWelcome to Zonemark.");
  EXPECT_EQ(IntroGuideModel::Label3(), "\"Too easy\", I hear ye cry! That's the beauty of Zonemark.");
  const std::string l1 = IntroGuideModel::Label1();
  EXPECT_EQ(l1.rfind("Zonemark is a client-side Imagemap Editor. To create", 0), 0u);
  EXPECT_NE(l1.find("minutes of your time.\r\nYou create"), std::string::npos);
  EXPECT_EQ(l1.substr(l1.size() - 12), "That's it!\r\n");
}

struct IntroCase {
  bool ticked;
  std::int16_t show_intro;
  const char* written;
};

class IntroOk : public ::testing::TestWithParam<IntroCase> {};

// On OK the intro writes General/Show Intro whether or not the box is ticked, as a number with a
// leading blank.
TEST_P(IntroOk, AlwaysWritesShowIntro) {
  FakeSettingsFile f;
  ScriptedPrompts prompts;
  prompts.AnswerDialog([](DialogModel& d) {
    auto& m = dynamic_cast<IntroGuideModel&>(d);
    m.no_show = GetParam().ticked;
    m.Ok();
  });
  Settings s;
  EXPECT_TRUE(ShowIntroIfWanted(prompts, f.Access(), s));
  EXPECT_EQ(s.show_intro, GetParam().show_intro);
  EXPECT_EQ(f.writes, std::vector<std::string>{std::string("General/Show Intro=") + GetParam().written});
}

INSTANTIATE_TEST_SUITE_P(Box, IntroOk, ::testing::Values(IntroCase{true, 1, " 1"}, IntroCase{false, 0, " 0"}));

// show_intro 1 means the intro is turned off: no dialog is shown, the prompt log stays empty and
// false comes back.
TEST(IntroGuide, NotShownWhenTurnedOff) {
  FakeSettingsFile f;
  ScriptedPrompts prompts;
  Settings s;
  s.show_intro = 1;
  EXPECT_FALSE(ShowIntroIfWanted(prompts, f.Access(), s));
  EXPECT_TRUE(prompts.log().empty());
}

// An unknown topic falls back to index.html, while an unknown object gives an empty name.
TEST(HelpTopics, PagesByTopicAndObject) {
  EXPECT_EQ(HelpPageForTopic(kHelpTutorial), "tutorial.html");
  EXPECT_EQ(HelpPageForTopic(12345), "index.html");
  EXPECT_EQ(HelpPageForObject("frmOptions"), "options.html");
  EXPECT_EQ(HelpPageForObject("lblTutorial"), "tutorial.html");
  EXPECT_EQ(HelpPageForObject("nothing"), "");
}

// A name several windows use has its page only in its own window; in a
// dialog it has none, so the dialog's page applies.
TEST(HelpTopics, ControlPagesBelongToTheirWindow) {
  // txtURL in the main window gets the URL dialog page; the same name in the properties and
  // add-URL windows gives empty, so those dialogs' own pages apply.
  EXPECT_EQ(HelpPageForControl("frmMain", "txtURL"), "url-dialog.html");
  EXPECT_EQ(HelpPageForControl("frmMain", "imgFileSelect"), "url-dialog.html");
  EXPECT_EQ(HelpPageForControl("frmRightClickInfo", "txtURL"), "");
  EXPECT_EQ(HelpPageForControl("frmAddURL", "txtURL"), "");
  EXPECT_EQ(HelpPageForControl("frmRightClickInfo", "frmRightClickInfo"), "properties-dialog.html");
  EXPECT_EQ(HelpPageForControl("frmMain", "Toolbar1"), "commands.html");
  EXPECT_EQ(HelpPageForControl("frmMain", "regionsPanel"), "regions-panel.html");
  EXPECT_EQ(HelpPageForControl("frmMain", "menuBar"), "menus.html");
  EXPECT_EQ(HelpPageForControl("frmGuide", "lblTutorial"), "tutorial.html");
}

// main is the main window's rectangle, width and height are the wanted help window size, and
// expected is the rectangle returned on a 1280x800 screen.
struct PlaceCase {
  const char* name;
  DesktopRect main;
  int width, height;
  DesktopRect expected;
};

class HelpPlacement : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(HelpPlacement, BesideTheMainWindow) {
  const DesktopRect screen{0, 0, 1280, 800};
  EXPECT_EQ(PlaceHelpWindow(screen, GetParam().main, GetParam().width, GetParam().height), GetParam().expected);
}

// Rectangles are x, y, width, height, with an 8-pixel gap from the main window. Row 1: 100+500+8 =
// 608, and 608+640 fits in 1280. Row 2: the left side gives 630-8-600 = 22. Row 3: the right side
// has 1280-896 = 384 and the left 391-8 = 383, so the help window goes right at width 384. Row 6:
// the top becomes 800-560 = 240. Row 7: a 900-pixel height is cut to 800.
INSTANTIATE_TEST_SUITE_P(
    Table, HelpPlacement,
    ::testing::Values(
        PlaceCase{"right_when_it_fits", {100, 50, 500, 500}, 640, 560, {608, 50, 640, 560}},
        PlaceCase{"left_when_only_there", {630, 60, 500, 500}, 600, 560, {22, 60, 600, 560}},
        PlaceCase{"narrowed_to_the_wider_side", {391, 156, 497, 487}, 640, 560, {896, 156, 384, 560}},
        PlaceCase{"narrowed_on_the_left", {500, 0, 700, 500}, 640, 560, {0, 0, 492, 560}},
        PlaceCase{"overlap_at_the_wider_edge_when_no_room", {200, 100, 900, 500}, 640, 560, {0, 100, 640, 560}},
        PlaceCase{"top_kept_on_the_screen", {100, 600, 500, 150}, 640, 560, {608, 240, 640, 560}},
        PlaceCase{"taller_than_the_screen", {0, 0, 400, 300}, 640, 900, {408, 0, 640, 800}}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zm
