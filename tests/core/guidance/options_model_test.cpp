/*
 * Tests OptionsModel, which opens from the settings, edits choices through prompts and, on Ok,
 * applies them to the running Settings, the cursor value and the settings file. Most tests read a
 * FakeSettingsFile whose numbers are stored with a leading blank. RunOptionsDialog shows the model
 * through ScriptedPrompts and writes only when Ok is pressed. One test uses a real file and a
 * writer killed at random moments, to check that Apply replaces all eleven keys together.
 */
#include <gtest/gtest.h>

#include "core/guidance/options_model.h"

#include <chrono>

#include "core/frame/settings_store.h"
#include "core/frame/temp_folder.h"
#include "fake_settings_file.h"
#include "support/child_process.h"
#include "support/scripted_prompts.h"

namespace zm {
namespace {

using test::FakeSettingsFile;
using test::ScriptedPrompts;

FakeSettingsFile FileWith(std::map<std::pair<std::string, std::string>, std::string> v) {
  FakeSettingsFile f;
  f.values = std::move(v);
  return f;
}

// Holds every key the dialog reads, with most numbers stored in the leading-blank form.
FakeSettingsFile TypicalFile() {
  return FileWith({{{"Cursor Options", "Style"}, "1"},
                   {{"Parrot Options", "Squawk"}, " 1"},
                   {{"General", "Tool Tips"}, " 0"},
                   {{"Colour Options", "Standard"}, " 255"},
                   {{"Colour Options", "Selected"}, " 65280"},
                   {{"Path", "HTMLPath"}, "/srv/html"},
                   {{"Path", "ImagePath"}, "/srv/zon"},
                   {{"General", "Format Prompt"}, " 0"},
                   {{"General", "Default Map Format"}, " 1"},
                   {{"General", "Default Server Format"}, " 1"},
                   {{"General", "Default Script Path"}, "/cgi-bin/imagemap"}});
}

// With no usable given, every folder counts as usable; the install folder is passed with a
// trailing slash, which the no-file test shows is dropped from the default paths.
OptionsModel Opened(FakeSettingsFile& f, std::function<bool(const std::string&)> usable = nullptr) {
  OptionsModel m;
  m.folder_usable = usable ? usable : [](const std::string&) { return true; };
  m.Open(f.Access(), "/opt/zonemark/");
  return m;
}

TEST(OptionsModel, OpensFromTheSettingsFile) {
  auto f = TypicalFile();
  auto m = Opened(f);
  // With a file present, Cancel stays enabled and the dialog is not centred on the screen.
  EXPECT_TRUE(m.cancel_enabled);
  EXPECT_FALSE(m.centre_on_screen);
  EXPECT_EQ(m.cursor_option, 1);
  EXPECT_EQ(m.parrot_index, 1);
  EXPECT_EQ(m.guide_index, 0);
  EXPECT_EQ(m.standard_colour, 255u);
  EXPECT_EQ(m.selected_colour, 65280u);
  EXPECT_EQ(m.html_path, "/srv/html");
  EXPECT_EQ(m.zon_path, "/srv/zon");
  EXPECT_EQ(m.format_prompt, 0);
  EXPECT_EQ(m.default_format_option, 1);
  EXPECT_EQ(m.server_format_option, 1);
  EXPECT_EQ(m.script_path, "/cgi-bin/imagemap");
}

// present=false makes exists() report no file: defaults are used, both paths become the install
// folder without its trailing slash, and Cancel is disabled, so pressing it leaves closed false.
TEST(OptionsModel, WithoutAFileUsesDefaultsCentresOnScreenAndDisablesCancel) {
  FakeSettingsFile f;
  f.present = false;
  auto m = Opened(f);
  EXPECT_FALSE(m.cancel_enabled);
  EXPECT_TRUE(m.centre_on_screen);
  EXPECT_EQ(m.parrot_index, 0);
  EXPECT_EQ(m.guide_index, 0);
  EXPECT_EQ(m.cursor_option, 0);
  EXPECT_EQ(m.standard_colour, 0u);
  EXPECT_EQ(m.selected_colour, 65535u);
  EXPECT_EQ(m.html_path, "/opt/zonemark");
  EXPECT_EQ(m.zon_path, "/opt/zonemark");
  EXPECT_EQ(m.format_prompt, 1);
  EXPECT_EQ(m.default_format_option, 0);
  EXPECT_EQ(m.server_format_option, 0);
  EXPECT_EQ(m.script_path, "");
  m.Cancel();
  EXPECT_FALSE(m.closed) << "Cancel is disabled without a settings file";
}

struct StoredChoiceCase {
  const char* text;
  int expected;
};

class StoredChoice : public ::testing::TestWithParam<StoredChoiceCase> {};

TEST_P(StoredChoice, ListIndexFromStoredText) {
  auto f = FileWith({{{"Parrot Options", "Squawk"}, GetParam().text}});
  auto m = Opened(f);
  EXPECT_EQ(m.parrot_index, GetParam().expected) << "'" << GetParam().text << "'";
}

// Empty text and non-numbers read as 0, a leading number is taken from text like "1junk", and
// fractions round half to even (0.5 to 0, 0.6 to 1, 1.5 to 2). Any result outside the list's 0–1
// range, whether negative, 2 or too large, gives -1.
INSTANTIATE_TEST_SUITE_P(Texts, StoredChoice,
                         ::testing::Values(StoredChoiceCase{"", 0}, StoredChoiceCase{"abc", 0},
                                           StoredChoiceCase{" 1", 1}, StoredChoiceCase{"1junk", 1},
                                           StoredChoiceCase{"0.5", 0}, StoredChoiceCase{"1.5", -1},
                                           StoredChoiceCase{"0.6", 1}, StoredChoiceCase{"2", -1},
                                           StoredChoiceCase{"-1", -1}, StoredChoiceCase{"99999999", -1}));

// Values the controls cannot show are written back as the controls hold them: cursor 7 becomes
// style 1 with cursor value 2, squawk 5 and tool tips -3 become -1, and formats 4 become 1.
TEST(OptionsModel, UnshowableValuesStoreWhatTheControlsShow) {
  auto f = FileWith({{{"Cursor Options", "Style"}, "7"},
                     {{"Parrot Options", "Squawk"}, "5"},
                     {{"General", "Tool Tips"}, "-3"},
                     {{"General", "Default Map Format"}, "4"},
                     {{"General", "Default Server Format"}, "4"}});
  auto m = Opened(f);
  m.Ok();
  Settings s;
  int cursor_value = 0;
  // Apply takes the file access, the running settings and the cursor value, and fills all three.
  m.Apply(f.Access(), s, cursor_value);
  EXPECT_EQ(s.cursor_style, 1);
  EXPECT_EQ(cursor_value, 2);
  EXPECT_EQ(s.parrot_squawk, -1);
  EXPECT_EQ(s.show_tips, -1);
  EXPECT_EQ(s.default_imgmap_format, 1);
  EXPECT_EQ(s.default_server_format, 1);
  EXPECT_EQ((f.values[{"Parrot Options", "Squawk"}]), "-1");
}

// Starting with no file and changing only parrot_index, Ok writes the keys in a fixed order. Every
// number except Style has a leading blank, and an empty script path is still written.
TEST(OptionsModel, OkWritesTheElevenKeysInOrderAndFormat) {
  FakeSettingsFile f;
  f.present = false;
  ScriptedPrompts prompts;
  prompts.AnswerDialog([](DialogModel& d) {
    auto& m = dynamic_cast<OptionsModel&>(d);
    m.parrot_index = 1;
    m.script_path = "";
    m.Ok();
  });
  Settings s;
  s.show_intro = 1;
  int cursor_value = 0;
  ASSERT_TRUE(RunOptionsDialog(prompts, f.Access(), "/opt/zonemark", s, cursor_value));
  const std::vector<std::string> expected = {
      "Cursor Options/Style=0",
      "Parrot Options/Squawk= 1",
      "General/Tool Tips= 0",
      "Colour Options/Standard= 0",
      "Colour Options/Selected= 65535",
      "Path/HTMLPath=/opt/zonemark",
      "Path/ImagePath=/opt/zonemark",
      "General/Format Prompt= 1",
      "General/Default Map Format= 0",
      "General/Default Server Format= 0",
      "General/Default Script Path=",
  };
  EXPECT_EQ(f.writes, expected);
  EXPECT_EQ(f.rewrites, 1) << "one OK, one write of the file";
  // Cursor style 0 maps to cursor value 99; the next test shows style 1 mapping to 2.
  EXPECT_EQ(cursor_value, 99);
  EXPECT_EQ(s.parrot_squawk, 1);
  EXPECT_EQ(s.show_intro, 1) << "Show Intro is not the options dialog's";
  EXPECT_EQ(s.default_HTML_path, "/opt/zonemark");
  EXPECT_EQ(s.selected_colour, 65535);
}

// Opening the typical file and pressing Ok with no edits copies every stored value into the
// running Settings unchanged.
TEST(OptionsModel, OkSetsEveryRunningValue) {
  auto f = TypicalFile();
  ScriptedPrompts prompts;
  prompts.AnswerDialog([](DialogModel& d) { dynamic_cast<OptionsModel&>(d).Ok(); });
  Settings s;
  int cursor_value = 99;
  ASSERT_TRUE(RunOptionsDialog(prompts, f.Access(), "/opt/zonemark", s, cursor_value));
  Settings expected;
  expected.cursor_style = 1;
  expected.parrot_squawk = 1;
  expected.show_tips = 0;
  expected.standard_colour = 255;
  expected.selected_colour = 65280;
  expected.default_HTML_path = "/srv/html";
  expected.default_zon_path = "/srv/zon";
  expected.format_prompt = 0;
  expected.default_imgmap_format = 1;
  expected.default_server_format = 1;
  expected.default_script_path = "/cgi-bin/imagemap";
  EXPECT_EQ(s, expected);
  EXPECT_EQ(cursor_value, 2);
  // Style is stored without a leading blank, unlike the other numbers.
  EXPECT_EQ((f.values[{"Cursor Options", "Style"}]), "1");
}

// OK on the real settings file, killed at random moments: the file holds
// every value of one OK or every value of the other, never a mixture.
TEST(OptionsModel, AKilledOkLeavesAllOldOrAllNewValues) {
  test::TempFolder t;
  const std::string ini = t.File("Zonemark.ini");
  const SettingsAccess file = SettingsAccessForFile(ini);
  OptionsModel first, second;
  first.html_path = "/srv/first/html";
  first.zon_path = "/srv/first/zon";
  first.script_path = "/cgi-bin/first";
  // second differs from first, which keeps the defaults for its numbers, in every one of the
  // eleven keys, so a mixed file cannot equal either full set.
  second.cursor_option = second.parrot_index = second.guide_index = 1;
  second.standard_colour = 0x102030;
  second.selected_colour = 0x405060;
  second.html_path = "/srv/second/html";
  second.zon_path = "/srv/second/zon";
  second.format_prompt = 0;
  second.default_format_option = second.server_format_option = 1;
  second.script_path = "/cgi-bin/second";
  const std::pair<const char*, const char*> keys[] = {
      {"Cursor Options", "Style"},       {"Parrot Options", "Squawk"},     {"General", "Tool Tips"},
      {"Colour Options", "Standard"},    {"Colour Options", "Selected"},   {"Path", "HTMLPath"},
      {"Path", "ImagePath"},             {"General", "Format Prompt"},     {"General", "Default Map Format"},
      {"General", "Default Server Format"}, {"General", "Default Script Path"}};
  // Reads each key straight from the file on disk, in the same order as the OK write log.
  auto stored = [&] {
    std::vector<std::string> v;
    for (const auto& [section, key] : keys) v.push_back(ReadSetting(ini, section, key));
    return v;
  };
  Settings s;
  int cursor_value = 0;
  // Applying second and then first records both full sets, and leaves the file holding first's
  // values before the kills start.
  second.Apply(file, s, cursor_value);
  const auto second_values = stored();
  first.Apply(file, s, cursor_value);
  const auto first_values = stored();
  // The two sets must differ, or the check below could not tell them apart.
  ASSERT_NE(first_values, second_values);
  test::KillDuringWrites(
      30, std::chrono::microseconds(20000),
      [&] {
        // The writer loop never ends by itself; it alternates the two models' Apply until it is
        // killed, and after each round the file must equal one full set.
        for (int i = 0;; ++i) (i % 2 ? first : second).Apply(file, s, cursor_value);
      },
      [&](int round) {
        const auto now = stored();
        EXPECT_TRUE(now == first_values || now == second_values) << "round " << round;
      });
}

// Even after a colour is picked and the parrot choice changed, Cancel makes RunOptionsDialog
// return false, writes nothing, leaves Settings equal to its copy and leaves cursor_value at 99.
TEST(OptionsModel, CancelWritesAndChangesNothing) {
  auto f = TypicalFile();
  ScriptedPrompts prompts;
  prompts.AnswerColour(0x123456);
  prompts.AnswerDialog([&](DialogModel& d) {
    auto& m = dynamic_cast<OptionsModel&>(d);
    m.ChooseStandardColour(*m.prompts);
    m.parrot_index = 0;
    m.Cancel();
  });
  Settings s;
  const Settings before = s;
  int cursor_value = 99;
  EXPECT_FALSE(RunOptionsDialog(prompts, f.Access(), "/opt/zonemark", s, cursor_value));
  EXPECT_TRUE(f.writes.empty());
  EXPECT_EQ(s, before);
  EXPECT_EQ(cursor_value, 99);
}

// Each colour picker opens at the last colour chosen in this showing, 0 before any choice. A
// cancelled pick (nullopt) changes nothing, so the third picker still starts at 0x0000FF.
TEST(OptionsModel, ColourDialogStartsFromTheColourLastChosenInThisShowing) {
  auto f = TypicalFile();
  auto m = Opened(f);
  ScriptedPrompts prompts;
  prompts.AnswerColour(0x0000FF);
  prompts.AnswerColour(std::nullopt);
  prompts.AnswerColour(0x00FF00);
  m.ChooseStandardColour(prompts);
  m.ChooseSelectedColour(prompts);  // cancelled: no change
  m.ChooseSelectedColour(prompts);
  ASSERT_EQ(prompts.log().size(), 3u);
  EXPECT_EQ(prompts.log()[0].text, "0") << "black at first, not the sample's colour";
  EXPECT_EQ(prompts.log()[1].text, std::to_string(0x0000FF));
  EXPECT_EQ(prompts.log()[2].text, std::to_string(0x0000FF));
  EXPECT_EQ(m.standard_colour, 0x0000FFu);
  EXPECT_EQ(m.selected_colour, 0x00FF00u);
}

// Choosing a folder first checks the current one. /gone fails and is reported, the picker then
// starts at the last good folder, the picked /locked fails and is reported too, and html_path
// falls back to the install folder.
TEST(OptionsModel, AFolderThatCannotBeOpenedIsReportedAndTheLastGoodOneReturns) {
  auto f = TypicalFile();
  f.values[{"Path", "HTMLPath"}] = "/gone";
  auto usable = [](const std::string& p) { return p != "/gone" && p != "/locked"; };
  auto m = Opened(f, usable);
  EXPECT_EQ(m.html_path, "/gone") << "shown as stored until the user touches it";
  ScriptedPrompts prompts;
  prompts.AnswerMessage(MessageAnswer::Ok);
  prompts.AnswerFolder(std::string("/locked"));
  prompts.AnswerMessage(MessageAnswer::Ok);
  m.ChooseHtmlFolder(prompts);
  ASSERT_EQ(prompts.Trail(), (std::vector<std::string>{"message:Change Drive.", "folder:Choose a folder",
                                                       "message:Change Drive."}));
  EXPECT_EQ(prompts.log()[0].text, "An error occurred opening drive /gone ...");
  EXPECT_EQ(prompts.log()[0].message.icon, MessageIcon::Exclamation);
  EXPECT_EQ(prompts.log()[1].text, "/opt/zonemark") << "the picker starts at the last good folder";
  EXPECT_EQ(prompts.log()[2].text, "An error occurred opening drive /locked ...");
  EXPECT_EQ(m.html_path, "/opt/zonemark");

  // A usable pick is kept without its trailing slash and becomes the new last good folder;
  // Exhausted confirms that every scripted answer was used.
  prompts.AnswerFolder(std::string("/srv/new/"));
  m.ChooseHtmlFolder(prompts);
  EXPECT_EQ(m.html_path, "/srv/new");
  EXPECT_EQ(m.last_good_html_path, "/srv/new");
  EXPECT_TRUE(prompts.Exhausted());
}

TEST(OptionsModel, ACancelledFolderPickerKeepsTheFolder) {
  auto f = TypicalFile();
  auto m = Opened(f);
  ScriptedPrompts prompts;
  // nullopt stands for a cancelled picker, so zon_path keeps its opened value.
  prompts.AnswerFolder(std::nullopt);
  m.ChooseZonFolder(prompts);
  EXPECT_EQ(m.zon_path, "/srv/zon");
}

TEST(OptionsModel, OutOfRangeColoursLeaveTheSampleAsItWas) {
  // -5 and 99999999999 are both rejected, so the samples keep their defaults of 0 and 65535.
  auto f = FileWith({{{"Colour Options", "Standard"}, "-5"}, {{"Colour Options", "Selected"}, "99999999999"}});
  auto m = Opened(f);
  EXPECT_EQ(m.standard_colour, 0u);
  EXPECT_EQ(m.selected_colour, 65535u);
}

// Non-negative numbers get a blank where a minus sign would go, so 0 and -1 are both written two
// characters wide.
TEST(SettingsNumbers, LeadingBlankForm) {
  EXPECT_EQ(NumberWithLeadingBlank(0), " 0");
  EXPECT_EQ(NumberWithLeadingBlank(65535), " 65535");
  EXPECT_EQ(NumberWithLeadingBlank(-1), "-1");
}

// Halves round to even (2.5 to 2, 3.5 to 4), leading blanks and trailing junk are skipped, and
// values outside the type's range give nullopt, for example 32768 for a 16-bit value.
TEST(SettingsNumbers, StoredIntegersRoundHalvesToEven) {
  EXPECT_EQ(StoredInt16("2.5"), 2);
  EXPECT_EQ(StoredInt16("3.5"), 4);
  EXPECT_EQ(StoredInt16("  -7x"), -7);
  EXPECT_EQ(StoredInt16("32768"), std::nullopt);
  EXPECT_EQ(StoredInt32("16777215"), 16777215);
  EXPECT_EQ(StoredInt32("1e400"), std::nullopt);
}

}  // namespace
}  // namespace zm
