/*
 * Checks how the editor's argument list becomes an action, a project path and a no-splash flag. It
 * also checks how that flag and the Show Splash setting, as read, decide whether the splash screen
 * appears, and what the help and version texts contain.
 */
#include <gtest/gtest.h>

#include "core/frame/command_line.h"

namespace zm {
namespace {

using Action = EditorCommandLine::Action;

struct Case {
  std::vector<std::string> args;
  Action action;
  std::string path;
  // Defaults to false, so rows that never give --no-splash need not spell it out.
  bool no_splash = false;
};

class CommandLineTest : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineTest, Parses) {
  const Case& c = GetParam();
  EditorCommandLine cl = ParseEditorCommandLine(c.args);
  EXPECT_EQ(cl.action, c.action);
  EXPECT_EQ(cl.project_path, c.path);
  EXPECT_EQ(cl.no_splash, c.no_splash);
  // Every Usage result must carry both a message and the argument it could not use.
  if (c.action == Action::Usage) {
    EXPECT_FALSE(cl.message.empty());
    EXPECT_FALSE(cl.bad_option.empty());
  }
}

// The rows fix these rules. Words after the first path word are joined by single spaces, and --
// ends option parsing. --no-splash counts only before the path and may repeat, and help and
// version still win after it. Any other dash-led word, --no-splash=1 and --nosplash included,
// gives Usage, while a lone dash is a path.
INSTANTIATE_TEST_SUITE_P(Table, CommandLineTest, ::testing::Values(
    Case{{}, Action::Run, ""},
    Case{{"map.zon"}, Action::Run, "map.zon"},
    // An unquoted path with spaces arrives as several arguments.
    Case{{"/home/a/my", "site", "map.zon"}, Action::Run, "/home/a/my site map.zon"},
    Case{{"--help"}, Action::Help, ""},
    Case{{"-h"}, Action::Help, ""},
    Case{{"--version"}, Action::Version, ""},
    Case{{"--", "-odd.zon"}, Action::Run, "-odd.zon"},
    Case{{"--", "--help"}, Action::Run, "--help"},
    Case{{"-odd.zon"}, Action::Usage, ""},
    Case{{"--frobnicate"}, Action::Usage, ""},
    // A lone dash is a (strange) file name, not an option.
    Case{{"-"}, Action::Run, "-"},
    // --no-splash comes before the path; after it, it is part of the path.
    Case{{"--no-splash"}, Action::Run, "", true},
    Case{{"--no-splash", "map.zon"}, Action::Run, "map.zon", true},
    Case{{"--no-splash", "/home/a/my", "site.zon"}, Action::Run, "/home/a/my site.zon", true},
    Case{{"--no-splash", "--", "-odd.zon"}, Action::Run, "-odd.zon", true},
    Case{{"--no-splash", "--no-splash"}, Action::Run, "", true},
    Case{{"map.zon", "--no-splash"}, Action::Run, "map.zon --no-splash"},
    Case{{"--", "--no-splash"}, Action::Run, "--no-splash"},
    Case{{"--no-splash", "--help"}, Action::Help, "", true},
    Case{{"--no-splash", "--version"}, Action::Version, "", true},
    Case{{"--no-splash", "--frobnicate"}, Action::Usage, "", true},
    Case{{"--no-splash=1"}, Action::Usage, ""},
    Case{{"--nosplash"}, Action::Usage, ""}));

TEST(CommandLine, UsageNamesTheArgumentItDidNotUnderstand) {
  // The first word not understood is named, not the value after it, and a leading --no-splash does
  // not stop it being named.
  EXPECT_EQ(ParseEditorCommandLine({"--no-splash", "-platform", "offscreen"}).bad_option, "-platform");
}

struct SplashCase {
  bool option;
  std::string setting;  // General, Show Splash as read ("" = absent)
  bool shown;
};

class SplashChoiceTest : public ::testing::TestWithParam<SplashCase> {};

TEST_P(SplashChoiceTest, OptionOrSettingSkipsIt) {
  EditorCommandLine cl;
  cl.no_splash = GetParam().option;
  EXPECT_EQ(ShowSplashAtStart(cl, GetParam().setting), GetParam().shown);
}

// The setting hides the splash only when it reads as the number zero after any leading spaces,
// with a sign or trailing text allowed. So 0, -0 and '0 ; no splash' hide it, while a blank
// setting, no and 2 show it. The option hides it whatever the setting says.
INSTANTIATE_TEST_SUITE_P(Table, SplashChoiceTest, ::testing::Values(
    SplashCase{false, "", true},
    SplashCase{false, "1", true},
    SplashCase{false, " 1", true},
    SplashCase{false, "0", false},
    SplashCase{false, " 0", false},
    SplashCase{false, "0 ; no splash", false},
    SplashCase{false, "-0", false},
    SplashCase{false, "   ", true},
    SplashCase{false, "no", true},
    SplashCase{false, "2", true},
    SplashCase{true, "", false},
    SplashCase{true, "1", false}));

TEST(CommandLine, HelpAndVersionTexts) {
  EXPECT_NE(EditorHelpText().find("Usage: zonemark"), std::string::npos);
  EXPECT_NE(EditorHelpText().find("--no-splash"), std::string::npos);
  EXPECT_NE(EditorHelpText().find("Show Splash=0"), std::string::npos);
  EXPECT_EQ(EditorVersionText().rfind("zonemark ", 0), 0u);
}

}  // namespace
}  // namespace zm
