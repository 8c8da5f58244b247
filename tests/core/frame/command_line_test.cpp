#include <gtest/gtest.h>

#include "core/frame/command_line.h"

namespace zm {
namespace {

using Action = EditorCommandLine::Action;

struct Case {
  std::vector<std::string> args;
  Action action;
  std::string path;
};

class CommandLineTest : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineTest, Parses) {
  const Case& c = GetParam();
  EditorCommandLine cl = ParseEditorCommandLine(c.args);
  EXPECT_EQ(cl.action, c.action);
  EXPECT_EQ(cl.project_path, c.path);
  if (c.action == Action::Usage) {
    EXPECT_FALSE(cl.message.empty());
  }
}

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
    Case{{"-"}, Action::Run, "-"}));

TEST(CommandLine, HelpAndVersionTexts) {
  EXPECT_NE(EditorHelpText().find("Usage: zonemark"), std::string::npos);
  EXPECT_EQ(EditorVersionText().rfind("zonemark ", 0), 0u);
}

}  // namespace
}  // namespace zm
