// The compile gate: what each output form cannot hold, named by region.
#include "core/compile/compile_gate.h"

#include <gtest/gtest.h>

#include "core/check/imagemap_checker.h"
#include "support/scripted_prompts.h"
#include "worked_example.h"

namespace zm {
namespace {

// One row of the table: a single value written into a fresh copy of the worked example, and the
// one refusal GateFindings must return for the given form, or no finding at all when code is
// nullptr.
struct ValueCase {
  const char* name;
  OutputForm form;
  int region;         // the region changed (1-3 of the worked example), 0: a property
  const char* field;  // "URL", "target", "map name", "default URL"
  std::string value;
  const char* code;     // nullptr when the compile may go on
  const char* subject;  // the refusal's subject
};

// gtest finds this overload by argument-dependent lookup and prints only the case name, so a
// failing case never writes its raw value, which may hold a NUL or a line feed, into the test log.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class GateValues : public ::testing::TestWithParam<ValueCase> {};

// Each case changes one field, runs the gate once, and expects either nothing or exactly one Error
// finding that names the changed region, or region 0 for a property.
TEST_P(GateValues, NameTheRegionAndWhatIsWrong) {
  const ValueCase& c = GetParam();
  RegionStore store = test::WorkedExampleStore();
  ImagemapProperties props = test::WorkedExampleProps();
  // Copied into a std::string so the comparisons below compare text, not the addresses of two C
  // strings.
  const std::string field = c.field;
  // Any field other than "URL" goes to the target for a region; for a property, any field other
  // than "map name" goes to default_URL, which is how "default URL" is routed.
  if (c.region > 0) {
    RegionRecord& r = store.region(c.region);
    (field == "URL" ? r.url : r.target) = c.value;
  } else {
    (field == "map name" ? props.map_name : props.default_URL) = c.value;
  }
  const std::vector<GateFinding> found = GateFindings(store, props, c.form);
  if (c.code == nullptr) {
    // gtest evaluates the streamed message only when the expectation fails, that is when found is
    // not empty, so front() is never called on an empty vector.
    EXPECT_TRUE(found.empty()) << found.front().subject;
    return;
  }
  // ASSERT ends the test on a wrong count, so found[0] below always exists.
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].subject, c.subject);
  EXPECT_EQ(found[0].finding.code, c.code);
  // Property findings carry region 0, which is why the table uses 0 for map name and default URL
  // cases.
  EXPECT_EQ(found[0].finding.region, c.region);
  EXPECT_EQ(found[0].finding.severity, Severity::Error);
}

// The last argument names each generated test after the case's name field, so every name in the
// table must be unique and usable as a test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, GateValues,
    ::testing::Values(
        ValueCase{"CleanHtml", OutputForm::Classic, 0, "map name", "shop", nullptr, nullptr},
        ValueCase{"CleanMap", OutputForm::Ncsa, 0, "default URL", "index.htm", nullptr, nullptr},
        ValueCase{"UrlLineFeedInHtml", OutputForm::Classic, 2, "URL", "contact.htm\nx", "E5",
                  "Region 2's URL holds a line feed (0x0A)"},
        ValueCase{"UrlLineFeedInHtml5", OutputForm::Web, 2, "URL", "contact.htm\nx", "E5",
                  "Region 2's URL holds a line feed (0x0A)"},
        ValueCase{"UrlCarriageReturnInMap", OutputForm::Ncsa, 3, "URL", "map\r.htm", "E5",
                  "Region 3's URL holds a carriage return (0x0D)"},
        ValueCase{"UrlNulInMap", OutputForm::Cern, 1, "URL", std::string("a\0b", 3), "E5",
                  "Region 1's URL holds a NUL character (0x00)"},
        // The Apache dialect escapes them.
        ValueCase{"UrlLineFeedInApache", OutputForm::Apache, 1, "URL", "a\nb", nullptr, nullptr},
        ValueCase{"TargetInHtml", OutputForm::Classic, 2, "target", "main\x0B", "E5",
                  "Region 2's target holds a control character (0x0B)"},
        // A map file carries no targets and no map name; HTML no default URL.
        ValueCase{"TargetInMap", OutputForm::Ncsa, 2, "target", "main\n\"", nullptr, nullptr},
        ValueCase{"MapNameInHtml", OutputForm::Classic, 0, "map name", "shop\r\n", "E5",
                  "The map name holds a carriage return (0x0D)"},
        ValueCase{"MapNameInMap", OutputForm::Ncsa, 0, "map name", "shop\n\"", nullptr, nullptr},
        ValueCase{"DefaultUrlInMap", OutputForm::Ncsa, 0, "default URL", "index\t.htm", "E5",
                  "The default URL holds a tab (0x09)"},
        ValueCase{"DefaultUrlInHtml", OutputForm::Classic, 0, "default URL", "index\n\".htm", nullptr, nullptr},
        // A '"' ends the classic HTML's attribute and starts a map file's menu text.
        ValueCase{"QuoteInUrlInHtml", OutputForm::Classic, 1, "URL", "x\" onmouseover=\"alert(1)", "E6",
                  "Region 1's URL holds a double quote (\")"},
        ValueCase{"QuoteInTargetInHtml", OutputForm::Classic, 2, "target", "main\"", "E6",
                  "Region 2's target holds a double quote (\")"},
        ValueCase{"QuoteInMapNameInHtml", OutputForm::Classic, 0, "map name", "sh\"op", "E6",
                  "The map name holds a double quote (\")"},
        ValueCase{"QuoteInUrlInNcsa", OutputForm::Ncsa, 3, "URL", "\"menu\"", "E6",
                  "Region 3's URL holds a double quote (\")"},
        ValueCase{"QuoteInDefaultUrlInCern", OutputForm::Cern, 0, "default URL", "a\"b", "E6",
                  "The default URL holds a double quote (\")"},
        ValueCase{"QuoteInUrlInApache", OutputForm::Apache, 3, "URL", "a\"b", "E6",
                  "Region 3's URL holds a double quote (\")"},
        // The HTML5 forms escape it.
        ValueCase{"QuoteInUrlInHtml5", OutputForm::Web, 1, "URL", "a\"b", nullptr, nullptr},
        ValueCase{"QuoteInMapNameInHtml5", OutputForm::Web, 0, "map name", "a\"b", nullptr, nullptr},
        ValueCase{"NothingInTheAnchor", OutputForm::Unchecked, 1, "URL", "a\"\nb", nullptr, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The worked example fills regions 1 to 3, the record with kind 0 becomes region 4, and the bad
// rectangle becomes region 5; only region 5 is reported, although region 4's URL also ends in a
// line feed.
TEST(CompileGate, RegionsThatAreNotWrittenAreNotChecked) {
  RegionStore store = test::WorkedExampleStore();
  RegionRecord empty;  // kind 0: the writers leave it out
  empty.url = "dangling\n";
  test::AppendRegion(store, empty);
  RegionRecord bad = test::Rect(0, 0, 15, 15, "late\n");
  test::AppendRegion(store, bad);
  // NCSA is used because a map file writes each region's URL, so the line feed in region 5 is in
  // reach of the gate.
  const std::vector<GateFinding> found = GateFindings(store, test::WorkedExampleProps(), OutputForm::Ncsa);
  ASSERT_EQ(found.size(), 1u);
  // A finding for region 4 here would mean the gate checks regions that the writers never emit.
  EXPECT_EQ(found[0].finding.region, 5);
  EXPECT_EQ(found[0].subject, "Region 5's URL holds a line feed (0x0A)");
}

// NCSA and CERN numbers have no sign: a circle centred left of or above the
// picture cannot be written there; the other forms keep the sign or leave
// it out (Apache).
TEST(CompileGate, CirclesCentredOutsideThePictureAreRefusedForNcsaAndCern) {
  // Each case moves only the circle's top-left corner; the circle is 600 twips across, so its
  // centre lies 300 twips (20 px) right of and below that corner.
  struct Case {
    int top, left;  // twips of a circle of radius 20 px
    const char* where;
  };
  // Worked through: left -450 puts the centre at -450 + 300 = -150 twips, left of the picture; in
  // the last case both coordinates land at -150 + 300 = +150, so the centre is inside although the
  // circle reaches past both edges.
  const Case cases[] = {
      {300, -450, "left of the picture"},
      {-450, 300, "above the picture"},
      {-450, -450, "left of and above the picture"},
      {-150, -150, nullptr},  // reaches past both edges, centre inside
  };
  // A fresh store per case, with a rectangle first, keeps the circle at region 2 in every subject.
  for (const Case& c : cases) {
    RegionStore store;
    test::AppendRegion(store, test::Rect(0, 0, 15, 15, "a"));
    test::AppendRegion(store, test::Circle(c.top, c.left, 600, 600, "c"));
    for (OutputForm form : {OutputForm::Ncsa, OutputForm::Cern, OutputForm::Classic, OutputForm::Web,
                            OutputForm::Apache}) {
      // Default properties, so the only thing that can be reported is the circle's centre.
      const std::vector<GateFinding> found = GateFindings(store, ImagemapProperties{}, form);
      const bool map_file = form == OutputForm::Ncsa || form == OutputForm::Cern;
      // Only NCSA and CERN refuse; the HTML forms and Apache must pass every one of the four
      // cases.
      if (c.where == nullptr || !map_file) {
        EXPECT_TRUE(found.empty()) << c.top << "," << c.left;
        continue;
      }
      ASSERT_EQ(found.size(), 1u);
      EXPECT_EQ(found[0].rule, GateRule::CircleCentre);
      EXPECT_EQ(found[0].finding.code, "E7");
      // The subject ends with the case's where text, so each of the three directions has its own
      // wording.
      EXPECT_EQ(found[0].subject, std::string("Region 2 is a circle whose centre lies ") + c.where);
    }
  }
}

// The editor's and the command line's wording of each rule.
TEST(CompileGate, RefusalsSayWhatBreaksAndWhatToDo) {
  // Region 1 gets a line feed; region 2 gets both a double quote and a centre moved left of the
  // picture, giving three NCSA findings and two classic HTML findings.
  RegionStore store = test::WorkedExampleStore();
  store.region(1).url = "a\nb";
  store.region(2).url = "a\"b";
  store.region(2).left = -600;
  ImagemapProperties props = test::WorkedExampleProps();
  const std::vector<GateFinding> ncsa = GateFindings(store, props, OutputForm::Ncsa);
  // The findings come in region order, and within region 2 the circle's centre comes before its
  // URL's quote.
  ASSERT_EQ(ncsa.size(), 3u);
  // A control character is answered with "change it and compile again", while a circle's centre is
  // answered with "move it".
  EXPECT_EQ(EditorRefusal(ncsa[0], OutputForm::Ncsa),
            "Region 1's URL holds a line feed (0x0A), which would break the compiled map file. Please change it and "
            "compile again.");
  // The command-line wording starts in lower case and drops the advice sentence.
  EXPECT_EQ(CommandLineRefusal(ncsa[0], OutputForm::Ncsa), "region 1's URL holds a line feed (0x0A)");
  EXPECT_EQ(EditorRefusal(ncsa[1], OutputForm::Ncsa),
            "Region 2 is a circle whose centre lies left of the picture, which a map file cannot hold. Please move "
            "it and compile again.");
  EXPECT_EQ(CommandLineRefusal(ncsa[1], OutputForm::Ncsa),
            "region 2 is a circle whose centre lies left of the picture, which a map file cannot hold");
  // Because the HTML5 forms escape a double quote, the editor's refusal for a quote points to File
  // > Compile HTML5... as the way out.
  EXPECT_EQ(EditorRefusal(ncsa[2], OutputForm::Ncsa),
            "Region 2's URL holds a double quote (\"), which would break the compiled map file. Please change it, or "
            "use File > Compile HTML5..., whose output escapes it.");
  // Classic HTML has no circle-centre rule, so only the line feed and the quote remain, in that
  // order.
  const std::vector<GateFinding> classic = GateFindings(store, props, OutputForm::Classic);
  ASSERT_EQ(classic.size(), 2u);
  // On the command line the same advice names the html5 format instead of a menu item.
  EXPECT_EQ(CommandLineRefusal(classic[1], OutputForm::Classic),
            "region 2's URL holds a double quote (\"), which would break the compiled HTML; the html5 format "
            "escapes it");
}

// The editor's gate shows the first finding and stops; a clean map passes.
TEST(CompileGate, TheEditorIsToldAndTheCompileCancelled) {
  Document doc;
  doc.store = test::WorkedExampleStore();
  doc.props = test::WorkedExampleProps();
  test::ScriptedPrompts prompts;
  // RefuseAtGate returns true only when it refused; the clean worked example passes and no prompt
  // is shown.
  EXPECT_FALSE(RefuseAtGate(doc, OutputForm::Classic, prompts));
  EXPECT_TRUE(prompts.log().empty());
  // One double quote in the map name is enough to trip the gate for classic HTML.
  doc.props.map_name = "a\"b";
  EXPECT_TRUE(RefuseAtGate(doc, OutputForm::Classic, prompts));
  // Only the first finding is shown, in a single message under the "not compiled" title.
  ASSERT_EQ(prompts.log().size(), 1u);
  EXPECT_EQ(prompts.log()[0].title, "ImageMap code not compiled.");
  EXPECT_EQ(prompts.log()[0].text,
            "The map name holds a double quote (\"), which would break the compiled HTML. Please change it, or use "
            "File > Compile HTML5..., whose output escapes it.");
  // The gate also sets cancel_flag, so the compile that called it stops.
  EXPECT_TRUE(doc.cancel_flag);
}

}  // namespace
}  // namespace zm
