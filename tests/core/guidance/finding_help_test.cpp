// Every code the checker can give has a help page, found by its code's name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "core/guidance/help_topics.h"

namespace zm {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The codes the checker's sources give their findings ("Severity::Error, \"E1\""),
// so a code added later is held to the same rule.
std::set<std::string> CodesInSources() {
  const std::regex code(R"(Severity::(Error|Warning|Note),\s*"([EWN][0-9]+)\")");
  // The compile gate names its errors where it adds them (Add(rule, region, "E6", ...)).
  const std::regex gate(R"(Add\(GateRule::\w+,\s*\w+,\s*"([E][0-9]+)\")");
  std::set<std::string> codes;
  for (const char* folder : {"src/core/check", "src/core/compile"}) {
    for (const auto& entry : fs::directory_iterator(fs::path(ZONEMARK_SOURCE_DIR) / folder)) {
      const std::string text = ReadText(entry.path());
      for (auto it = std::sregex_iterator(text.begin(), text.end(), code); it != std::sregex_iterator(); ++it)
        codes.insert((*it)[2]);
      for (auto it = std::sregex_iterator(text.begin(), text.end(), gate); it != std::sregex_iterator(); ++it)
        codes.insert((*it)[1]);
    }
  }
  return codes;
}

struct NameCase {
  const char* code;
  const char* name;
};

class FindingPageName : public testing::TestWithParam<NameCase> {};

TEST_P(FindingPageName, IsTheCodeInSmallLetters) {
  EXPECT_EQ(FindingHelpName(GetParam().code), GetParam().name);
  EXPECT_EQ(FindingHelpPage(GetParam().code), std::string(GetParam().name) + ".html");
}

INSTANTIATE_TEST_SUITE_P(Codes, FindingPageName,
                         testing::Values(NameCase{"E1", "check-e1"}, NameCase{"W3", "check-w3"},
                                         NameCase{"W10", "check-w10"}, NameCase{"N2", "check-n2"}),
                         [](const auto& info) { return std::string(info.param.code); });

TEST(FindingHelp, EveryCheckerCodeHasAPageTitledWithIt) {
  std::set<std::string> codes = CodesInSources();
  ASSERT_TRUE(codes.count("E1") && codes.count("W1") && codes.count("N1") && codes.count("E5"))
      << "the checker's or the compile gate's sources moved";
  for (const std::string& code : codes) {
    const fs::path page = fs::path(ZONEMARK_SOURCE_DIR) / "resources/help" / FindingHelpPage(code);
    ASSERT_TRUE(fs::exists(page)) << code << ": no " << page;
    EXPECT_NE(ReadText(page).find("<title>" + code + ": "), std::string::npos) << page;
  }
}

TEST(FindingHelp, TheCheckerWindowHasAPage) {
  const std::string page = HelpPageForObject("frmChecker");
  ASSERT_FALSE(page.empty());
  EXPECT_TRUE(fs::exists(fs::path(ZONEMARK_SOURCE_DIR) / "resources/help" / page));
}

}  // namespace
}  // namespace zm
