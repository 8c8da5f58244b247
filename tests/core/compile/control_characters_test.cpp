// Values with control characters, which would split a map line or the HTML.
#include "core/compile/control_characters.h"

#include <gtest/gtest.h>

#include <optional>

#include "worked_example.h"

namespace zm {
namespace {

TEST(ControlCharacters, AreNamed) {
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"plain.htm", std::nullopt},
      {"", std::nullopt},
      {"caf\xC3\xA9 \x7F~.htm", std::nullopt},  // above 0x1F: not a control character here
      {std::string("a\0b", 3), "a NUL character (0x00)"},
      {"a\tb", "a tab (0x09)"},
      {"a\nb", "a line feed (0x0A)"},
      {"a\rb", "a carriage return (0x0D)"},
      {"a\x1B[0m", "a control character (0x1B)"},
      {"a\x1F", "a control character (0x1F)"},
      {"\r\n", "a carriage return (0x0D)"},  // the first one counts
  };
  for (const auto& [text, name] : cases) EXPECT_EQ(FirstControlCharacter(text), name) << text;
}

struct FaultCase {
  const char* name;
  CompiledInto into;
  int region;  // the region changed (1-3 of the worked example), 0: a property
  const char* field;  // "URL", "target", "map name", "default URL"
  std::string value;
  const char* expected;  // Describe(), nullptr when the compile may go on
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class ControlCharacterFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ControlCharacterFaults, NameTheRegionAndWhatIsWrong) {
  const FaultCase& c = GetParam();
  RegionStore store = test::WorkedExampleStore();
  ImagemapProperties props = test::WorkedExampleProps();
  const std::string field = c.field;
  if (c.region > 0) {
    RegionRecord& r = store.region(c.region);
    (field == "URL" ? r.url : r.target) = c.value;
  } else {
    (field == "map name" ? props.map_name : props.default_URL) = c.value;
  }
  auto fault = FindControlCharacter(store, props, c.into);
  if (c.expected == nullptr) {
    EXPECT_FALSE(fault) << fault->Describe();
  } else {
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->Describe(), c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ControlCharacterFaults,
    ::testing::Values(
        FaultCase{"CleanHtml", CompiledInto::Html, 0, "map name", "shop", nullptr},
        FaultCase{"CleanMap", CompiledInto::MapFile, 0, "default URL", "index.htm", nullptr},
        FaultCase{"UrlLineFeedInHtml", CompiledInto::Html, 2, "URL", "contact.htm\nx", "Region 2's URL holds a line feed (0x0A)"},
        FaultCase{"UrlCarriageReturnInMap", CompiledInto::MapFile, 3, "URL", "map\r.htm",
                  "Region 3's URL holds a carriage return (0x0D)"},
        FaultCase{"UrlNulInMap", CompiledInto::MapFile, 1, "URL", std::string("a\0b", 3),
                  "Region 1's URL holds a NUL character (0x00)"},
        FaultCase{"TargetInHtml", CompiledInto::Html, 2, "target", "main\x0B", "Region 2's target holds a control character (0x0B)"},
        // A map file carries no targets.
        FaultCase{"TargetInMap", CompiledInto::MapFile, 2, "target", "main\n", nullptr},
        FaultCase{"MapNameInHtml", CompiledInto::Html, 0, "map name", "shop\r\n", "The map name holds a carriage return (0x0D)"},
        FaultCase{"MapNameInMap", CompiledInto::MapFile, 0, "map name", "shop\n", nullptr},
        FaultCase{"DefaultUrlInMap", CompiledInto::MapFile, 0, "default URL", "index\t.htm", "The default URL holds a tab (0x09)"},
        FaultCase{"DefaultUrlInHtml", CompiledInto::Html, 0, "default URL", "index\n.htm", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ControlCharacters, RegionsThatAreNotWrittenAreNotChecked) {
  RegionStore store = test::WorkedExampleStore();
  RegionRecord empty;  // kind 0: the writers leave it out
  empty.url = "dangling\n";
  test::AppendRegion(store, empty);
  RegionRecord bad = test::Rect(0, 0, 15, 15, "late\n");
  test::AppendRegion(store, bad);
  auto fault = FindControlCharacter(store, test::WorkedExampleProps(), CompiledInto::MapFile);
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->region, 5);
  EXPECT_EQ(fault->Describe(), "Region 5's URL holds a line feed (0x0A)");
}

}  // namespace
}  // namespace zm
