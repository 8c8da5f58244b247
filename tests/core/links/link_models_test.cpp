/*
 * Tests three link pieces: turning a file dialog's chosen path into a URL, the Add URL dialog
 * model and the right-click info model. Each model is built over a Document, plus Settings for the
 * right-click model or scripted prompts for the Add URL model. Ok writes the edited texts back
 * into them, and Cancel only sets the document's cancel_flag. test::ScriptedPrompts answers file
 * and message prompts from a script and logs each request, so the tests can check what a model
 * asked and with which title, text and icon.
 */
#include <gtest/gtest.h>

#include "core/links/add_url_model.h"
#include "core/links/file_url.h"
#include "core/links/right_click_info_model.h"
#include "support/scripted_prompts.h"

namespace zm {
namespace {

// file_name is the full path a file dialog returns, file_title its last part, and url the expected
// result.
struct UrlCase {
  const char* file_name;
  const char* file_title;
  const char* url;
};

class FileUrlTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(FileUrlTest, BuildsFileUrl) {
  const UrlCase& c = GetParam();
  EXPECT_EQ(FileUrlFromDialog(c.file_name, c.file_title), c.url);
}

INSTANTIATE_TEST_SUITE_P(Paths, FileUrlTest,
                         ::testing::Values(UrlCase{"C:\\web\\site\\index.html", "index.html", "File:///C|/web/site/index.html"},
                                           UrlCase{"C:\\index.htm", "index.htm", "File:///C|/index.htm"},
                                           UrlCase{"/home/user/site/index.html", "index.html",
                                                   "File:///home/user/site/index.html"},
                                           UrlCase{"/a:b/x.htm", "x.htm", "File:///a:b/x.htm"},
                                           UrlCase{"index.htm", "index.htm", "index.htm"},
                                           UrlCase{"x", "longer title", "longer title"}));

TEST(LinkedPageDialog, AsksForAnExistingHtmlFile) {
  FileDialogRequest r = LinkedPageDialog("");
  EXPECT_EQ(r.title, "Find HTML file");
  EXPECT_EQ(r.filter, "HTML Files (*.htm,*.html)|*.htm;*.html");
  EXPECT_EQ(r.flags, unsigned(kFlagHideReadOnly | kFlagFileMustExist));
  EXPECT_EQ(r.kind, FileDialogRequest::Kind::Open);
}

// The model starts with an empty txtURL, so Ok is refused: the dialog stays Open, focus goes back
// to txtURL, exactly one exclamation prompt is shown and the document stays clean.
TEST(AddUrlModel, RefusesEmptyUrlAndKeepsDialogOpen) {
  Document doc;
  test::ScriptedPrompts prompts;
  AddUrlModel m(doc, prompts);
  EXPECT_EQ(m.Name(), "frmAddURL");
  EXPECT_FALSE(m.Ok());
  EXPECT_EQ(m.outcome(), AddUrlModel::Outcome::Open);
  EXPECT_EQ(m.focus_field(), "txtURL");
  ASSERT_EQ(prompts.log().size(), 1u);
  EXPECT_EQ(prompts.log()[0].title, "URL not entered");
  EXPECT_EQ(prompts.log()[0].text, "Please enter a URL");
  EXPECT_EQ(prompts.log()[0].message.icon, MessageIcon::Exclamation);
  EXPECT_FALSE(doc.image_dirty);
}

// cancel_flag is set first to show that a successful Ok clears it. The texts reach the document
// exactly as typed, spaces included.
TEST(AddUrlModel, OkHandsOverAsTypedAndSetsFlags) {
  Document doc;
  doc.cancel_flag = true;
  test::ScriptedPrompts prompts;
  AddUrlModel m(doc, prompts);
  m.txtURL = "   ";  // only the empty text is refused
  m.txtTarget = " _top ";
  EXPECT_TRUE(m.Ok());
  EXPECT_EQ(doc.region_URL, "   ");
  EXPECT_EQ(doc.region_target, " _top ");
  EXPECT_TRUE(doc.image_dirty);
  EXPECT_TRUE(doc.not_compiled);
  EXPECT_FALSE(doc.cancel_flag);
}

// Only the flag changes; the typed "x" never reaches region_URL, and the image is not marked
// dirty.
TEST(AddUrlModel, CancelSetsCancelFlagOnly) {
  Document doc;
  test::ScriptedPrompts prompts;
  AddUrlModel m(doc, prompts);
  m.txtURL = "x";
  m.Cancel();
  EXPECT_TRUE(doc.cancel_flag);
  EXPECT_FALSE(doc.image_dirty);
  EXPECT_EQ(doc.region_URL, "");
}

// A cancelled file dialog leaves the old text alone, and an answered one replaces it with the File
// URL built from the chosen path.
TEST(AddUrlModel, BrowseFillsUrlAndCancelledBrowseKeepsIt) {
  Document doc;
  test::ScriptedPrompts prompts;
  AddUrlModel m(doc, prompts);
  m.txtURL = "old";
  prompts.CancelFile();
  m.Browse();
  EXPECT_EQ(m.txtURL, "old");
  prompts.AnswerFile("/srv/www/a.html");
  m.Browse();
  EXPECT_EQ(m.txtURL, "File:///srv/www/a.html");
  // The second browse starts from the file chosen before.
  prompts.CancelFile();
  m.Browse();
  // The third request in the log carries the file chosen by the second browse as its starting
  // name.
  EXPECT_EQ(prompts.log().back().file.file_name, "/srv/www/a.html");
}

// Index 3 names a region and -1 names none; only the first enables the region fields and fills
// them from the document.
TEST(RightClickInfoModel, FillsRegionFieldsOnlyWithARegion) {
  Document doc;
  Settings settings;
  settings.default_server_format = 1;
  settings.default_script_path = "/cgi-bin/imagemap";
  doc.region_URL = "http://a";
  doc.region_target = "main";
  doc.props.map_name = "map";
  doc.props.default_URL = "http://d";
  RightClickInfoModel with(doc, settings, 3);
  EXPECT_EQ(with.Name(), "frmRightClickInfo");
  EXPECT_TRUE(with.region_fields_enabled());
  EXPECT_EQ(with.txtURL, "http://a");
  EXPECT_EQ(with.txtTarget, "main");
  EXPECT_EQ(with.txtMapName, "map");
  EXPECT_EQ(with.txtDefault, "http://d");
  EXPECT_EQ(with.txtScriptPath, "/cgi-bin/imagemap");
  EXPECT_EQ(with.optFormat, 1);
  EXPECT_TRUE(with.dialog_ready());
  EXPECT_FALSE(with.region_edited());

  doc.server_format = 0;
  // This model picks up the 0 just stored in doc.server_format.
  RightClickInfoModel without(doc, settings, -1);
  EXPECT_FALSE(without.region_fields_enabled());
  EXPECT_EQ(without.txtURL, "");
  EXPECT_EQ(without.txtTarget, "");
  EXPECT_EQ(without.optFormat, 0);
  // With the region fields disabled, typing into URL is ignored.
  without.Type(RightClickInfoModel::Field::URL, "typed");
  EXPECT_EQ(without.txtURL, "");
}

// marks_dirty is whether changing this field and pressing Ok should count as a region edit and set
// image_dirty.
struct EditCase {
  RightClickInfoModel::Field field;
  bool marks_dirty;
};

class RightClickEditTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(RightClickEditTest, OnlyRegionAndImagemapTextsMarkTheDocument) {
  Document doc;
  Settings settings;
  RightClickInfoModel m(doc, settings, 1);
  m.Type(GetParam().field, "changed");
  m.Ok();
  EXPECT_EQ(m.region_edited(), GetParam().marks_dirty);
  EXPECT_EQ(doc.image_dirty, GetParam().marks_dirty);
  EXPECT_FALSE(doc.cancel_flag);
}

// ScriptPath is stored in Settings, not in the document, so it alone leaves the document clean.
INSTANTIATE_TEST_SUITE_P(Fields, RightClickEditTest,
                         ::testing::Values(EditCase{RightClickInfoModel::Field::URL, true},
                                           EditCase{RightClickInfoModel::Field::Target, true},
                                           EditCase{RightClickInfoModel::Field::MapName, true},
                                           EditCase{RightClickInfoModel::Field::Default, true},
                                           EditCase{RightClickInfoModel::Field::ScriptPath, false}));

// The inner scopes destroy each model before the checks, so the stored values cannot depend on the
// model still being alive. With index -1, region_URL is never written.
TEST(RightClickInfoModel, OkStoresEverythingAndCancelNothing) {
  Document doc;
  Settings settings;
  {
    RightClickInfoModel m(doc, settings, -1);
    m.optFormat = 1;
    m.Type(RightClickInfoModel::Field::ScriptPath, "/s");
    m.Type(RightClickInfoModel::Field::MapName, "m");
    m.Type(RightClickInfoModel::Field::Default, "d");
    m.Ok();
  }
  EXPECT_EQ(doc.server_format, 1);
  EXPECT_EQ(settings.default_script_path, "/s");
  EXPECT_EQ(doc.props.map_name, "m");
  EXPECT_EQ(doc.props.default_URL, "d");
  EXPECT_EQ(doc.region_URL, "");
  {
    RightClickInfoModel m(doc, settings, -1);
    m.Type(RightClickInfoModel::Field::MapName, "other");
    m.Cancel();
  }
  EXPECT_TRUE(doc.cancel_flag);
  EXPECT_EQ(doc.props.map_name, "m");
}

// Typing the unchanged URL counts as no edit, so a format change alone stores server_format
// without marking the image dirty.
TEST(RightClickInfoModel, FormatChangeAloneDoesNotMarkDocument) {
  Document doc;
  Settings settings;
  RightClickInfoModel m(doc, settings, 2);
  m.optFormat = 1;
  m.Type(RightClickInfoModel::Field::URL, m.txtURL);  // no change
  m.Ok();
  EXPECT_FALSE(doc.image_dirty);
  EXPECT_EQ(doc.server_format, 1);
}

}  // namespace
}  // namespace zm
