// File > Import Image Map, driven by scripted answers over a fake view.
#include "core/import/import_command.h"

#include <gtest/gtest.h>

#include "core/compile/compile_dialogs.h"
#include "core/document/document_history.h"
#include "core/frame/temp_folder.h"
#include "support/scripted_prompts.h"

namespace zm {
namespace {

using test::ScriptedPrompts;
using test::TempFolder;
using Trail = std::vector<std::string>;

struct NullClipboard : Clipboard {
  void SetText(const std::string&) override {}
};

// Opening returns an empty result, and writing always reports success without touching the disk.
struct NoFiles : ProjectFilePort {
  Opening Open(const std::string&) override { return {}; }
  WriteResult Write(const std::string&, const Document&) override { return {true, {}}; }
};

// Records each view call in order so tests can compare the sequence. new_image empty stands for a
// cancelled image dialog; otherwise the chosen path becomes the document's image. size is what
// LoadedImagePixels reports, and leaving it unset skips the scaling question.
struct FakeView : DocumentViewPort {
  Document* doc = nullptr;
  std::vector<std::string> calls;
  std::string new_image;  // chosen in the image dialog; empty = cancelled
  std::optional<std::pair<int, int>> size;
  bool LoadNewImage() override { return LoadNewImageFrom("(settings)", ""); }
  bool LoadChosenImage(const std::string&) override { return false; }
  bool LoadNewImageFrom(const std::string& folder, const std::string& name) override {
    calls.push_back("LoadNewImageFrom " + folder + " '" + name + "'");
    if (new_image.empty()) return false;
    doc->image_path = new_image;
    return true;
  }
  std::optional<std::pair<int, int>> LoadedImagePixels() override { return size; }
  bool LoadImageFile(const std::string&) override { return true; }
  // A file counts as present only when TempFolder reads some content from it.
  bool FileExists(const std::string& path) override { return TempFolder::Read(path).size() > 0; }
  void ClearRegionDisplays() override { calls.push_back("ClearRegionDisplays"); }
  void RebuildRegionDisplay(int i) override { calls.push_back("Rebuild " + std::to_string(i)); }
  void ReplayPolygonPoint(std::int32_t x, std::int32_t y, bool closing) override {
    calls.push_back("Replay " + std::to_string(x) + "," + std::to_string(y) + (closing ? " close" : ""));
  }
  void ResetTool(int tool, bool) override { calls.push_back("ResetTool " + std::to_string(tool)); }
  void ShowDocument(bool) override { calls.push_back("ShowDocument"); }
  void SetCaption(const std::string& c) override { caption = c; }
  void ShutDown() override {}
  std::string caption = "Zonemark - old.zon";
};

const std::string kPage =
    "<map name=nav><area shape=rect coords=0,0,10,10 href=home.htm></map>\n"
    "<img src=\"pics/shop.gif\" usemap=\"#shop\" alt=\"Our shop\" width=200 height=100>\n"
    "<map name=shop>\n"
    "<area shape=rect coords=10,20,110,70 href=products.htm alt=Products>\n"
    "<area shape=poly coords=20,100,80,100,50,150 href=map.htm>\n"
    "<area shape=point coords=1,2,3,4 href=x.htm>\n"
    "</map>\n";

class ImportCommandTest : public ::testing::Test {
 protected:
  // The starting document has one rectangle, a loaded image at /old/old.gif and a script path, so
  // tests can see what an import replaces and what it keeps. shop.gif holds only a header and is
  // what the image dialog returns.
  ImportCommandTest()
      : compile_(doc_, settings_, prompts_, clipboard_, CompileWriters{}),
        commands_(doc_, settings_, prompts_, compile_, files_, view_),
        import_(doc_, settings_, prompts_, compile_, commands_, view_) {
    view_.doc = &doc_;
    settings_.format_prompt = 0;
    settings_.default_HTML_path = "/web";
    page_ = dir_.File("page.html");
    TempFolder::Write(page_, kPage);
    TempFolder::Write(dir_.File("shop.gif"), "GIF89a");
    view_.new_image = dir_.File("shop.gif");
    doc_.image_loaded = true;
    doc_.image_path = "/old/old.gif";
    RegionRecord old;
    old.kind = kKindRectangle;
    doc_.store.Append(old);
    doc_.props.script_path = "/cgi-bin/imagemap";
  }

  // Members are constructed in declaration order. Every reference handed to compile_, commands_
  // and import_ is to a member declared above them, so it already exists.
  TempFolder dir_;
  std::string page_;
  Document doc_;
  Settings settings_;
  ScriptedPrompts prompts_;
  NullClipboard clipboard_;
  CompileFlow compile_;
  NoFiles files_;
  FakeView view_;
  DocumentCommands commands_;
  ImportCommand import_;
};

// Both offers come first, because the document is uncompiled and has unsaved changes. The default
// choice is 1, the map the img shows. Coordinates are multiplied by 15: the left of 10 becomes
// 150, and the polygon corner (20,100) replays as 300,1500. The last corner is replayed again with
// the close flag. Regions 1 and 3 are rebuilt directly, and the polygon is built through replay.
// The new document has no project file, so the caption has no file name. The script path carries
// over from the old document.
TEST_F(ImportCommandTest, OffersFirstThenImportsTheChosenMapIntoANewDocument) {
  doc_.not_compiled = true;
  doc_.image_dirty = true;
  prompts_.AnswerMessage(MessageAnswer::No);  // compile?
  prompts_.AnswerMessage(MessageAnswer::No);  // save?
  prompts_.AnswerFile(page_);
  prompts_.AnswerChoice(1);
  import_.Run();
  EXPECT_EQ(prompts_.Trail(), (Trail{"message:Compile...", "message:Changes not saved...", "open:Import Image Map",
                                     "choose:Import Image Map", "report:Import Image Map"}));
  const FileDialogRequest& dialog = prompts_.log()[2].file;
  EXPECT_EQ(dialog.filter, kImportFilter);
  EXPECT_EQ(dialog.init_dir, "/web");
  ASSERT_EQ(prompts_.choices().size(), 1u);
  EXPECT_EQ(prompts_.choices()[0].items, (std::vector<std::string>{"nav (1 area)", "shop (3 areas)"}));
  EXPECT_EQ(prompts_.choices()[0].default_index, 1) << "the map the <img> shows";
  EXPECT_EQ(view_.calls, (Trail{"LoadNewImageFrom " + dir_.path() + " 'shop.gif'", "ClearRegionDisplays", "Rebuild 1",
                                "Replay 300,1500", "Replay 1200,1500", "Replay 750,2250", "Replay 750,2250 close",
                                "Rebuild 3", "ShowDocument", "ResetTool 1"}));

  ASSERT_EQ(doc_.store.count(), 3);
  EXPECT_EQ(doc_.store.region(1).alt, "Products");
  EXPECT_EQ(doc_.store.region(1).left, 150);
  EXPECT_EQ(doc_.props.map_name, "shop");
  EXPECT_EQ(doc_.props.img_alt_description, "Our shop");
  EXPECT_EQ(doc_.props.script_path, "/cgi-bin/imagemap");
  EXPECT_EQ(doc_.image_path, dir_.File("shop.gif"));
  EXPECT_EQ(view_.caption, "Zonemark");
  EXPECT_EQ(doc_.project_file_name, "");
  EXPECT_TRUE(doc_.image_loaded);
  EXPECT_TRUE(doc_.image_dirty);
  EXPECT_FALSE(doc_.not_compiled);

  const ReportRequest& report = prompts_.reports()[0];
  EXPECT_EQ(report.heading, "Imported 3 region(s) from 'page.html' (map shop (3 areas)):");
  EXPECT_EQ(report.lines, (std::vector<std::string>{
                              "line 2: imported: the image \"shop.gif\" and its attributes (alt, border, hspace, "
                              "vspace, align)",
                              "line 3: imported: the map shop (3 areas)", "line 4: imported: rectangle as region 1",
                              "line 5: imported: polygon as region 2",
                              "line 6: changed: unknown shape \"point\"; read as a rectangle, as browsers do",
                              "line 6: imported: rectangle as region 3"}));
}

// Three cancels: at the save offer, at the map choice, and at the image dialog. The nav map has no
// img, so the image dialog is offered an empty name. Each cancel leaves the region count, image
// path and caption as they were.
TEST_F(ImportCommandTest, CancelsKeepTheDocument) {
  const Document before = doc_;
  auto unchanged = [&] {
    EXPECT_EQ(doc_.store.count(), before.store.count());
    EXPECT_EQ(doc_.image_path, before.image_path);
    EXPECT_EQ(view_.caption, "Zonemark - old.zon");
  };
  doc_.image_dirty = true;
  prompts_.AnswerMessage(MessageAnswer::Cancel);
  import_.Run();
  EXPECT_EQ(prompts_.Trail(), (Trail{"message:Changes not saved..."}));
  unchanged();

  doc_.image_dirty = false;
  // A fresh ScriptedPrompts clears both the remaining answers and the log.
  prompts_ = ScriptedPrompts();
  prompts_.AnswerFile(page_);
  prompts_.AnswerChoice(std::nullopt);
  import_.Run();
  EXPECT_EQ(prompts_.Trail(), (Trail{"open:Import Image Map", "choose:Import Image Map"}));
  unchanged();

  prompts_ = ScriptedPrompts();
  prompts_.AnswerFile(page_);
  prompts_.AnswerChoice(0);
  view_.new_image.clear();  // the image dialog is cancelled
  import_.Run();
  EXPECT_EQ(view_.calls, (Trail{"LoadNewImageFrom " + dir_.path() + " ''"}));
  unchanged();
}

// A dropped file: the offers as ever, then no open dialog.
TEST_F(ImportCommandTest, AGivenFileSkipsOnlyTheOpenDialog) {
  // Cancelling the save offer stops the run before the page is read, so the document keeps its
  // single region.
  doc_.not_compiled = true;
  doc_.image_dirty = true;
  prompts_.AnswerMessage(MessageAnswer::No);
  prompts_.AnswerMessage(MessageAnswer::Cancel);
  import_.RunWith(page_);
  EXPECT_EQ(prompts_.Trail(), (Trail{"message:Compile...", "message:Changes not saved..."}));
  EXPECT_EQ(doc_.store.count(), 1);

  prompts_ = ScriptedPrompts();
  prompts_.AnswerMessage(MessageAnswer::No);
  prompts_.AnswerMessage(MessageAnswer::No);
  prompts_.AnswerChoice(0);
  import_.RunWith(page_);
  EXPECT_EQ(prompts_.Trail(), (Trail{"message:Compile...", "message:Changes not saved...", "choose:Import Image Map",
                                     "report:Import Image Map"}));
  EXPECT_EQ(doc_.props.map_name, "nav");
  // Exhausted shows that every scripted answer was used, so no extra prompt, such as an open
  // dialog, was asked.
  EXPECT_TRUE(prompts_.Exhausted());
}

// A page with no map ends in a message rather than a choice, and the document is unchanged.
TEST_F(ImportCommandTest, AFileWithoutAMapIsReported) {
  TempFolder::Write(page_, "<p>nothing here</p>");
  prompts_.AnswerFile(page_);
  import_.Run();
  ASSERT_EQ(prompts_.Trail(), (Trail{"open:Import Image Map", "message:Import Image Map"}));
  EXPECT_EQ(prompts_.log()[1].message.text, "'page.html' cannot be imported: the page holds no <map>.");
  EXPECT_EQ(doc_.store.count(), 1);
}

// Scaling from 200 x 100 to 400 x 300 gives factors 2 and 3, on top of the factor of 15. Area
// (10,20)-(110,70) becomes left 10*2*15 = 300, top 20*3*15 = 900, width 100*2*15 = 3000 and height
// 50*3*15 = 2250. The polygon corner (80,100) becomes 2400,4500 in both the region and its
// outline.
TEST_F(ImportCommandTest, RegionsScaleToAnImageOfAnotherSizeWhenAsked) {
  view_.size = std::make_pair(400, 300);  // the <img> says 200 x 100
  prompts_.AnswerFile(page_);
  prompts_.AnswerChoice(1);
  prompts_.AnswerMessage(MessageAnswer::Yes);
  import_.Run();
  ASSERT_EQ(prompts_.Trail(), (Trail{"open:Import Image Map", "choose:Import Image Map", "message:Import Image Map",
                                     "report:Import Image Map"}));
  EXPECT_EQ(prompts_.log()[2].message.text,
            "The image map was made for an image of 200 x 100 pixels; this image is 400 x 300 pixels. Do you want to "
            "scale the regions to fit it?");
  const RegionRecord& r = doc_.store.region(1);
  EXPECT_EQ((std::vector<int>{r.left, r.top, r.width, r.height}), (std::vector<int>{300, 900, 3000, 2250}));
  EXPECT_EQ(doc_.store.region(2).vertices[1], (VertexPoint{2400, 4500}));
  EXPECT_EQ(doc_.store.outline(2).vertices[1], (VertexPoint{2400, 4500}));
  EXPECT_EQ(prompts_.reports()[0].lines.back(), "changed: the regions were scaled from 200 x 100 to 400 x 300 pixels");

  // Answering No keeps them as the page has them.
  prompts_ = ScriptedPrompts();
  // The imported document has unsaved changes, so the next import first offers to save it.
  prompts_.AnswerMessage(MessageAnswer::No);  // save the imported document?
  prompts_.AnswerFile(page_);
  prompts_.AnswerChoice(1);
  prompts_.AnswerMessage(MessageAnswer::No);
  import_.Run();
  // Answering No gives an unscaled width of 100*15 = 1500.
  EXPECT_EQ(doc_.store.region(1).width, 1500);
}

// Doubling a left of 1500000000 goes past the box range, so that region is dropped with a note
// naming it. The remaining region becomes region 1 and scales normally: 10 becomes 20 and 100
// becomes 200.
TEST(ScaleRegions, DropsARegionThatWouldLeaveTheBoxRange) {
  RegionStore store;
  RegionRecord big;
  big.kind = kKindRectangle;
  big.left = 1500000000, big.top = 0, big.width = 100, big.height = 100;
  RegionRecord small = big;
  small.left = 10;
  store.Append(big);
  store.Append(small);
  ImportNotes notes;
  ScaleRegions(store, 2.0, 1.0, notes);
  ASSERT_EQ(store.count(), 1);
  EXPECT_EQ(store.region(1).left, 20);
  EXPECT_EQ(store.region(1).width, 200);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(NoteLine(notes[0]), "skipped: region 1: scaled beyond the largest image a project can hold");
}

struct CircleScale {
  const char* name;
  double sx, sy;
  std::vector<int> box;  // left, top, width, height
  std::vector<std::string> report;
};

class ScaledCircle : public ::testing::TestWithParam<CircleScale> {};

// The circle has centre (250,350) and radius 150. Its centre is scaled by each factor and its
// radius by the smaller one. With factors 2 and 1 the centre moves to (500,350) with radius 150,
// giving 350,200,300,300. With 0.5 and 3 it moves to (125,1050) with radius 75, giving
// 50,975,150,150. The note appears only when the factors differ.
TEST_P(ScaledCircle, StaysRoundAboutItsScaledCentre) {
  RegionStore store;
  RegionRecord c;
  c.kind = kKindCircle;
  c.left = 100, c.top = 200, c.width = 300, c.height = 300;  // centre 250, 350
  store.Append(c);
  ImportNotes notes;
  ScaleRegions(store, GetParam().sx, GetParam().sy, notes);
  const RegionRecord& r = store.region(1);
  EXPECT_EQ((std::vector<int>{r.left, r.top, r.width, r.height}), GetParam().box);
  std::vector<std::string> report;
  for (const ImportNote& n : notes) report.push_back(NoteLine(n));
  EXPECT_EQ(report, GetParam().report);
}

INSTANTIATE_TEST_SUITE_P(
    Factors, ScaledCircle,
    ::testing::Values(
        CircleScale{"Equal", 2.0, 2.0, {200, 400, 600, 600}, {}},
        CircleScale{"WiderTakesTheSmaller", 2.0, 1.0, {350, 200, 300, 300},
                    {"changed: circles keep their shape: their radius was scaled by the smaller of the two factors"}},
        CircleScale{"TallerTakesTheSmaller", 0.5, 3.0, {50, 975, 150, 150},
                    {"changed: circles keep their shape: their radius was scaled by the smaller of the two factors"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Undo reaches back to the imported document and no further; taking an edit
// back leaves it unsaved, as it has never been written. A cancelled import
// keeps the steps of the document in hand.
TEST_F(ImportCommandTest, UndoStartsFromTheImportedDocumentWhichStaysUnsaved) {
  // The history watches doc_, and the commands record into it. After Reset, one committed edit
  // makes undo available.
  DocumentHistory history(doc_);
  commands_.set_history(&history);
  history.Reset();
  doc_.store.region(1).url = "edited.htm";
  ASSERT_TRUE(history.Commit("Edit", 1));
  doc_.image_dirty = true;

  prompts_.AnswerMessage(MessageAnswer::No);  // save the edited document?
  prompts_.AnswerFile(page_);
  prompts_.AnswerChoice(std::nullopt);
  // Cancelling at the map choice leaves the document, and its undo steps, in place.
  import_.Run();
  EXPECT_TRUE(history.CanUndo());

  prompts_ = ScriptedPrompts();
  prompts_.AnswerMessage(MessageAnswer::No);
  prompts_.AnswerFile(page_);
  prompts_.AnswerChoice(1);
  // A completed import restarts the history, so nothing can be undone.
  import_.Run();
  ASSERT_EQ(doc_.store.count(), 3);
  EXPECT_FALSE(history.CanUndo());
  doc_.store.region(1).url = "other.htm";
  ASSERT_TRUE(history.Commit("Edit", 1));
  int select = 0;
  // Undoing the one edit made after the import brings back the imported link. After ApplyFlags the
  // document is still marked unsaved but not uncompiled, and the undo stops there.
  ASSERT_TRUE(history.Undo(&select));
  history.ApplyFlags();
  EXPECT_EQ(doc_.store.region(1).url, "products.htm");
  EXPECT_TRUE(doc_.image_dirty);
  EXPECT_FALSE(doc_.not_compiled);
  EXPECT_FALSE(history.CanUndo());
}

}  // namespace
}  // namespace zm
