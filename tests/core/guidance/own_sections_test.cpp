// The settings file's sections of our own ([Recent Files], [Window]) live
// through every write the program's settings make: the first-run file, the
// options dialog's OK, the tool guide and the introduction.
#include <gtest/gtest.h>

#include "../frame/temp_folder.h"
#include "core/frame/recent_files.h"
#include "core/frame/settings_store.h"
#include "core/frame/window_placement.h"
#include "core/guidance/guides.h"
#include "core/guidance/options_model.h"
#include "core/guidance/settings_access.h"
#include "support/scripted_prompts.h"

namespace zm {
namespace {

class OwnSectionsTest : public ::testing::Test {
 protected:
  OwnSectionsTest() : ini(folder.File("Zonemark.ini")), file(SettingsAccessForFile(ini)) {}

  // Our keys as the running program writes them.
  void WriteOurs() {
    RecentFiles recent(file.read, file.write_all);
    recent.Add("/zon/b.zon");
    recent.Add("/zon/a.zon");
    WriteWindowPlacement(file.write, {{30, 40, 700, 560}, true});
    WriteRegionsPanelVisible(file.write, true);
  }
  void ExpectOurs(const char* after) {
    SCOPED_TRACE(after);
    RecentFiles recent(file.read, file.write_all);
    EXPECT_EQ(recent.paths(), (std::vector<std::string>{"/zon/a.zon", "/zon/b.zon"}));
    EXPECT_EQ(ReadWindowPlacement(file.read), (WindowPlacement{{30, 40, 700, 560}, true}));
    EXPECT_TRUE(ReadRegionsPanelVisible(file.read));
  }

  test::TempFolder folder;
  std::string ini;
  SettingsAccess file;
  test::ScriptedPrompts prompts;
  Settings settings;
};

TEST_F(OwnSectionsTest, EveryWriteOfTheSettingsKeepsThem) {
  settings = LoadSettingsAtStartup(ini, "/opt/zonemark");  // first run: the file with the defaults
  WriteOurs();
  ExpectOurs("our own writes");

  prompts.AnswerDialog([](DialogModel& d) {
    auto& m = dynamic_cast<OptionsModel&>(d);
    m.Ok();
  });
  int cursor_value = 99;
  ASSERT_TRUE(RunOptionsDialog(prompts, file, "/opt/zonemark", settings, cursor_value));
  ExpectOurs("the options dialog's OK");

  settings.show_tips = 0;
  prompts.AnswerDialog([](DialogModel& d) {
    auto& m = dynamic_cast<ToolGuideModel&>(d);
    m.no_show = true;
    m.Ok();
  });
  ShowToolGuide(prompts, file, settings, 2);
  EXPECT_EQ(ReadSetting(ini, "General", "Tool Tips"), "1");
  ExpectOurs("the tool guide");

  settings.show_intro = 0;
  prompts.AnswerDialog([](DialogModel& d) { dynamic_cast<IntroGuideModel&>(d).Ok(); });
  ShowIntroIfWanted(prompts, file, settings);
  ExpectOurs("the introduction");

  const Settings again = LoadSettingsAtStartup(ini, "/opt/zonemark");
  EXPECT_EQ(again.show_tips, 1);
  ExpectOurs("the next start");
  EXPECT_TRUE(prompts.Exhausted());
}

// Our keys missing (a file from before they existed) read as their defaults.
TEST_F(OwnSectionsTest, MissingKeysReadAsTheirDefaults) {
  LoadSettingsAtStartup(ini, "/opt/zonemark");
  EXPECT_TRUE(RecentFiles(file.read, file.write_all).paths().empty());
  EXPECT_EQ(ReadWindowPlacement(file.read), std::nullopt);
  EXPECT_FALSE(ReadRegionsPanelVisible(file.read));
}

}  // namespace
}  // namespace zm
