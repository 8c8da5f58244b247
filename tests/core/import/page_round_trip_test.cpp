// A real-looking page goes to a project and out as HTML5; importing that
// again gives the same project, and the first import reports each thing it
// did not carry over, with its line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/compile/html5_writer.h"
#include "core/document/json_project.h"
#include "core/import/importer.h"

namespace zm {
namespace {

std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(ZONEMARK_FIXTURES) + "/import/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

ImportedMap Import(const std::string& page) {
  ImportSource source = ReadImportSource(page, ImportFormat::Html, "harbour-walk.html");
  EXPECT_TRUE(source.ok()) << source.error;
  return BuildImportedMap(source, DefaultMapIndex(source.file));
}

std::string Project(const Document& d) { return WriteJsonProject(d, d.image_path); }

TEST(PageRoundTrip, PageToProjectToHtml5AndBackGivesTheSameProject) {
  ImportedMap first = Import(ReadFixture("harbour-walk.html"));
  ASSERT_EQ(first.document.store.count(), 4);
  JsonProjectRead saved = ReadJsonProject(Project(first.document));
  ASSERT_TRUE(saved.ok) << saved.error;
  saved.document.image_path = saved.image_item;
  ImportedMap again = Import(WriteHtml5(saved.document.store, saved.document.props, saved.image_item, std::nullopt));
  // HTML has no place for the default URL (the checker says so), so the HTML5 text leaves it out.
  again.document.props.default_URL = first.document.props.default_URL;
  EXPECT_EQ(Project(again.document), Project(first.document));
  EXPECT_EQ(again.document.props.img_src, "images/sydney-index.gif");
}

TEST(PageRoundTrip, TheFirstImportReportsWhatItDidNotCarryOver) {
  std::vector<std::string> report;
  for (const ImportNote& n : Import(ReadFixture("harbour-walk.html")).notes)
    if (n.kind != NoteKind::Imported) report.push_back(NoteLine(n));
  EXPECT_EQ(report, (std::vector<std::string>{
                        "line 15: skipped: onmouseover is not carried over; add scripts in your page",
                        "line 17: skipped: onmouseover is not carried over; add scripts in your page",
                        "line 17: skipped: onmouseout is not carried over; add scripts in your page",
                        "line 20: changed: the link \"stops/botanic-gardens.html\" had tabs or line breaks inside; "
                        "removed, as browsers do",
                        "line 22: skipped: style is not carried over; put the style in your style sheet",
                        "line 24: skipped: alt is not carried over",
                    }));
}

}  // namespace
}  // namespace zm
