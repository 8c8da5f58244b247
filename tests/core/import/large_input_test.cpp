// Pages made of one construct repeated to a megabyte import in linear time:
// quadratic time on any of them would take minutes and run past this
// program's test timeout, where linear time takes milliseconds.
#include <gtest/gtest.h>

#include "core/import/importer.h"

namespace zm {
namespace {

constexpr std::size_t kMegabyte = 1u << 20;

struct LargeCase {
  const char* name;
  std::string prefix;  // once, before the repeats (opens what they fill)
  std::string repeated;
  std::string suffix;  // once, after them
  std::vector<std::string> maps;  // the names of the maps found
};

void PrintTo(const LargeCase& c, std::ostream* os) { *os << c.name; }

class LargePage : public ::testing::TestWithParam<LargeCase> {};

// Between a map before and a map after the megabyte: whether the construct
// closes decides whether the map after it is seen.
TEST_P(LargePage, ImportsInLinearTime) {
  const LargeCase& c = GetParam();
  std::string page = "<map name=before></map>\n" + c.prefix;
  page.reserve(kMegabyte + 200);
  while (page.size() < kMegabyte) page += c.repeated;
  page += c.suffix + "\n<map name=after></map>";
  const ImportSource source = ReadImportSource(page, ImportFormat::Html, "big.html");
  ASSERT_TRUE(source.ok()) << source.error;
  std::vector<std::string> names;
  for (const SourceMap& m : source.file.maps) names.push_back(m.name);
  EXPECT_EQ(names, c.maps);
  const ImportedMap imported = BuildImportedMap(source, 0);
  EXPECT_EQ(imported.document.props.map_name, "before");
}

const std::vector<std::string> kBoth = {"before", "after"};
const std::vector<std::string> kBeforeOnly = {"before"};

INSTANTIATE_TEST_SUITE_P(
    Table, LargePage,
    ::testing::Values(LargeCase{"EmptyComments", "", "<!---->", "", kBoth},
                      LargeCase{"ShortComments", "", "<!--><!--->", "", kBoth},
                      LargeCase{"CommentsClosedByBang", "", "<!-- a --!>", "", kBoth},
                      LargeCase{"UnclosedCommentOfDashes", "<!--", "-- -!-", "", kBeforeOnly},
                      LargeCase{"DoctypesAndBogusComments", "", "<!x><?y></ z></>", "", kBoth},
                      LargeCase{"Scripts", "", "<script></script><style>a</style>", "", kBoth},
                      LargeCase{"ScriptWithFalseEnds", "<script>", "</scrip</scripts ", "", kBeforeOnly},
                      LargeCase{"UnclosedTag", "<area", " <a b", "", kBeforeOnly},
                      LargeCase{"UnclosedQuote", "<area href=\"", "x <map> ", "", kBeforeOnly},
                      LargeCase{"CharacterReferences", "<img alt=\"", "&amp;&#38;&&copy=&#x;&notin", "\">", kBoth},
                      LargeCase{"ManyAttributes", "<img", " a=1 b='2' c", ">", kBoth},
                      LargeCase{"LessThanSigns", "", "< <<", "", kBoth},
                      LargeCase{"AreasOutsideEveryMap", "", "<area href=x coords=0,0,1,1>", "", kBoth}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zm
