/*
 * Exercises ParseArguments on accepted command lines, checking which CliOptions fields each option
 * fills and which stay unset. A parameterised suite feeds refused command lines and expects no
 * options plus an error that contains a given fragment. Further tests cover the import options,
 * the format list that UsageLine shows and how DefaultMapFileTitle derives a map file name from a
 * project path.
 */
#include <gtest/gtest.h>

#include "cli/cli_options.h"
#include "cli/compile_command.h"

namespace zm::cli {
namespace {

TEST(CliOptions, DefaultsAreClientToStandardOutput) {
  // A lone argument is the project; with no options the format is Client and output, map name and
  // border stay unset.
  ParseResult r = ParseArguments({"shop.zon"});
  ASSERT_TRUE(r.options) << r.error;
  EXPECT_EQ(r.options->format, OutputFormat::Client);
  EXPECT_EQ(r.options->project, "shop.zon");
  EXPECT_FALSE(r.options->output);
  EXPECT_FALSE(r.options->map_name);
  EXPECT_FALSE(r.options->border);
}

TEST(CliOptions, ValuesAsNextArgumentOrAfterEquals) {
  // A value can follow as the next argument even when it starts with a dash or is empty, or after
  // '='; only the first '=' splits, so "--align=a=b" gives "a=b".
  ParseResult r = ParseArguments({"--alt", "Our shop", "--border=", "--hspace", "", "--map-name=-dash",
                                  "--default-url", "-also-dash", "--format=apache", "-o", "out.map",
                                  "--align=a=b", "p.zon"});
  ASSERT_TRUE(r.options) << r.error;
  const CliOptions& o = *r.options;
  EXPECT_EQ(o.alt, "Our shop");
  EXPECT_EQ(o.border, "");
  EXPECT_EQ(o.hspace, "");
  EXPECT_EQ(o.map_name, "-dash");
  EXPECT_EQ(o.default_url, "-also-dash");
  EXPECT_EQ(o.format, OutputFormat::Apache);
  EXPECT_EQ(o.output, "out.map");
  EXPECT_EQ(o.align, "a=b");
  EXPECT_EQ(o.project, "p.zon");
}

TEST(CliOptions, ShortOutputJoinedAndDoubleDash) {
  // "-o" takes a joined value, and "--" ends the options so a later name starting with a dash is
  // still the project.
  ParseResult r = ParseArguments({"-oresult.html", "--", "-odd name.zon"});
  ASSERT_TRUE(r.options) << r.error;
  EXPECT_EQ(r.options->output, "result.html");
  EXPECT_EQ(r.options->project, "-odd name.zon");
}

TEST(CliOptions, Html5AndLint) {
  ParseResult r = ParseArguments({"--format", "html5", "--image-size=640x480", "p.zon"});
  ASSERT_TRUE(r.options) << r.error;
  EXPECT_EQ(r.options->format, OutputFormat::Html5);
  EXPECT_EQ(r.options->image_size, "640x480");
  // lint stays false unless asked for.
  EXPECT_FALSE(r.options->lint);
  r = ParseArguments({"--format=svg", "p.zon"});
  ASSERT_TRUE(r.options) << r.error;
  EXPECT_EQ(r.options->format, OutputFormat::Svg);
  r = ParseArguments({"--format", "html5-responsive", "p.zon"});
  ASSERT_TRUE(r.options) << r.error;
  EXPECT_EQ(r.options->format, OutputFormat::Html5Responsive);
  r = ParseArguments({"--lint", "--strict", "p.zon"});
  ASSERT_TRUE(r.options) << r.error;
  EXPECT_TRUE(r.options->lint);
  EXPECT_TRUE(r.options->strict);
}

TEST(CliOptions, HelpAndVersionNeedNoProject) {
  // Both parse without a project, so options is set here.
  EXPECT_TRUE(ParseArguments({"--help"}).options->help);
  EXPECT_TRUE(ParseArguments({"--version"}).options->version);
}

struct BadCase {
  std::vector<std::string> args;
  const char* error_piece;
};

class BadArgumentsTest : public ::testing::TestWithParam<BadCase> {};

// Every case must leave options unset and put the fragment somewhere in the error text.
TEST_P(BadArgumentsTest, AreRefusedWithAReason) {
  ParseResult r = ParseArguments(GetParam().args);
  EXPECT_FALSE(r.options);
  EXPECT_NE(r.error.find(GetParam().error_piece), std::string::npos) << r.error;
}

// Fragments are matched as substrings, so each names only the part of the message that matters.
INSTANTIATE_TEST_SUITE_P(Cases, BadArgumentsTest, ::testing::Values(
    BadCase{{}, "no project"},
    BadCase{{"--format", "html", "p.zon"}, "unknown format 'html' (use client, ncsa, cern, apache, anchor, html5, html5-responsive, svg, json or zon)"},
    BadCase{{"--strict", "p.zon"}, "'--strict' goes with '--lint'"},
    BadCase{{"--lint", "-o", "x.txt", "p.zon"}, "takes no '-o'"},
    BadCase{{"--image-size", "640", "p.zon"}, "e.g. 640x480, not '640'"},
    BadCase{{"--image-size=0x10", "p.zon"}, "e.g. 640x480"},
    BadCase{{"--lint=yes", "p.zon"}, "takes no value"},
    BadCase{{"--format"}, "needs a value"},
    BadCase{{"p.zon", "--alt"}, "'--alt' needs a value"},
    BadCase{{"p.zon", "-o"}, "'-o' needs"},
    BadCase{{"--colour=red", "p.zon"}, "unknown option '--colour=red'"},
    BadCase{{"-x", "p.zon"}, "unknown option '-x'"},
    BadCase{{"--help=yes"}, "takes no value"},
    BadCase{{"a.zon", "b.zon"}, "only one project"},
    BadCase{{"--format", "zon", "p.zon"}, "name it with -o FILE"},
    BadCase{{"--map", "m", "p.zon"}, "belong to an import (--from)"},
    BadCase{{"--from", "gif", "p.gif"}, "unknown import format 'gif' (use auto, html, ncsa or cern)"},
    BadCase{{"--from", "html"}, "no file to import given"}));

TEST(CliOptions, ImportAndProjectFormats) {
  // --map and --image are accepted here because --from is given; without it they are refused.
  ParseResult r = ParseArguments({"--from=html", "--map", "shop", "--image", "s.gif", "--format", "json", "page.html"});
  ASSERT_TRUE(r.options) << r.error;
  EXPECT_EQ(r.options->from, ImportFormat::Html);
  EXPECT_EQ(r.options->map, "shop");
  EXPECT_EQ(r.options->image, "s.gif");
  EXPECT_EQ(r.options->format, OutputFormat::Json);
  EXPECT_EQ(r.options->project, "page.html");
  // Zon output is accepted once -o names the file.
  r = ParseArguments({"--format", "zon", "-o", "x.zon", "p.zon.json"});
  ASSERT_TRUE(r.options) << r.error;
  EXPECT_EQ(r.options->format, OutputFormat::Zon);
  // The usage line lists the same formats as the unknown-format error.
  EXPECT_NE(UsageLine().find("--format client|ncsa|cern|apache|anchor|html5|html5-responsive|svg|json|zon"), std::string::npos);
}

TEST(CliOptions, DefaultMapFileTitleReplacesTheLastExtension) {
  // Only the file name is kept, and its last extension becomes ".map".
  EXPECT_EQ(DefaultMapFileTitle("/web/shop.zon"), "shop.map");
  EXPECT_EQ(DefaultMapFileTitle("my.shop.zon"), "my.shop.map");
  EXPECT_EQ(DefaultMapFileTitle("noext"), "noext.map");
  // The dot in the directory name is ignored, and a name whose only dot leads it counts as having
  // no extension.
  EXPECT_EQ(DefaultMapFileTitle("dir.d/.hidden"), ".hidden.map");
}

}  // namespace
}  // namespace zm::cli
