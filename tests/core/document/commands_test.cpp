// The document commands, driven by scripted answers over fake file and view ports.
#include "core/document/commands.h"

#include <gtest/gtest.h>

#include <map>

#include "core/compile/compile_dialogs.h"
#include "core/document/json_project.h"
#include "core/frame/paths.h"
#include "core/frame/temp_folder.h"
#include "core/frame/recent_files.h"
#include "support/scripted_prompts.h"

namespace zm {
namespace {

using test::ScriptedPrompts;
using Trail = std::vector<std::string>;

// Discards every text it is handed, so anything the compile flow puts on the clipboard has no
// effect in these tests.
struct NullClipboard : Clipboard {
  void SetText(const std::string&) override {}
};

// Stands in for project file reading and writing: each call is logged in `calls` as "open <path>"
// or "write <path>", and the answers come from the scripted `openings` map and `write_result`.
struct FakeFiles : ProjectFilePort {
  std::map<std::string, Opening> openings;  // what Open finds; not valid by default
  WriteResult write_result{true, {}};
  std::vector<std::string> written;
  std::vector<std::string> calls;
  Opening Open(const std::string& path) override {
    calls.push_back("open " + path);
    // map::operator[] inserts and returns a default-constructed Opening for a path no test set up,
    // so an unscripted open gets whatever a default Opening holds.
    return openings[path];
  }
  WriteResult Write(const std::string& path, const Document&) override {
    calls.push_back("write " + path);
    // Only successful writes are recorded, so an empty `written` after a failing `write_result`
    // shows that nothing reached the disk.
    if (write_result.ok) written.push_back(path);
    return write_result;
  }
};

// Stands in for the document view: it logs each call in `calls` in order so tests can compare
// whole sequences, and it answers file and image questions from its maps; `doc` must point at the
// fixture's document before either image loader runs, since both write `doc->image_path`.
struct FakeView : DocumentViewPort {
  Document* doc = nullptr;
  std::vector<std::string> calls;
  std::map<std::string, bool> files;      // FileExists answers
  std::map<std::string, bool> loadable;   // LoadImageFile answers
  std::string new_image;                  // chosen by LoadNewImage; empty = cancelled
  std::string image_failure;              // why LoadImageFile failed
  std::string caption = "Zonemark";
  bool shut_down = false;
  // An empty `new_image` plays a cancelled image dialog; any other value becomes the document's
  // image path and counts as chosen.
  bool LoadNewImage() override {
    calls.push_back("LoadNewImage");
    if (new_image.empty()) return false;
    doc->image_path = new_image;
    return true;
  }
  bool LoadChosenImage(const std::string& path) override {
    calls.push_back("LoadChosenImage " + path);
    // count() is checked before operator[] so an unlisted path is not inserted and loads by
    // default; only a path set to false fails.
    if (loadable.count(path) && !loadable[path]) return false;
    doc->image_path = path;
    return true;
  }
  bool LoadImageFile(const std::string& path) override {
    calls.push_back("LoadImageFile " + path);
    // Unlike the two loaders above, this one only reports success and leaves the document's image
    // path alone.
    return loadable.count(path) ? loadable[path] : true;
  }
  std::string ImageFailureReason() override { return image_failure; }
  bool reader_missing = false;
  bool ImageReaderMissing() override { return reader_missing; }
  // operator[] yields false for a path never listed, so every file a test does not mark present
  // counts as missing.
  bool FileExists(const std::string& path) override { return files[path]; }
  void ClearRegionDisplays() override { calls.push_back("ClearRegionDisplays"); }
  // Logs the region number as given; OpenRebuildsEveryRegion shows these are the store's 1-based
  // numbers.
  void RebuildRegionDisplay(int i) override { calls.push_back("Rebuild " + std::to_string(i)); }
  void ReplayPolygonPoint(std::int32_t x, std::int32_t y, bool closing) override {
    calls.push_back("Replay " + std::to_string(x) + "," + std::to_string(y) + (closing ? " close" : ""));
  }
  void ResetTool(int tool, bool suppress) override {
    calls.push_back("ResetTool " + std::to_string(tool) + (suppress ? " quiet" : ""));
  }
  void ShowDocument(bool enable_delete) override {
    calls.push_back(std::string("ShowDocument") + (enable_delete ? " +delete" : ""));
  }
  void SetCaption(const std::string& c) override { caption = c; }
  void ShutDown() override {
    shut_down = true;
    calls.push_back("ShutDown");
  }
};

// A rectangle at top 300, left 150, 600 high and 900 wide, linking to a.htm, reused wherever the
// region's shape does not matter.
RegionRecord Rect() {
  RegionRecord r;
  r.kind = kKindRectangle;
  r.url = "a.htm";
  r.top = 300;
  r.left = 150;
  r.height = 600;
  r.width = 900;
  return r;
}

// Vertex j is (15j, 30j) for j from 0 to last_vertex, so Poly(2) holds (0,0), (15,30) and (30,60),
// the three points OpenRebuildsEveryRegion expects replayed, and Poly(0) has a single vertex.
RegionRecord Poly(int last_vertex) {
  RegionRecord r;
  r.kind = kKindPolygon;
  r.url = "p.htm";
  r.last_vertex = static_cast<std::int16_t>(last_vertex);
  for (int j = 0; j <= last_vertex; ++j) r.vertices[j] = {15 * j, 30 * j};
  return r;
}

// Members are built in declaration order, so doc_, settings_, prompts_ and clipboard_ exist before
// compile_ is given them, and files_ and view_ before commands_; moving a declaration below its
// user would hand out references to unbuilt objects.
class CommandsTest : public ::testing::Test {
 protected:
  CommandsTest()
      : compile_(doc_, settings_, prompts_, clipboard_, Writers()),
        commands_(doc_, settings_, prompts_, compile_, files_, view_) {
    view_.doc = &doc_;
    settings_.format_prompt = 0;
    // SaveUsesTheDialogAndSetsTheCaption expects this folder as the save dialog's starting
    // directory.
    settings_.default_zon_path = "/zon";
    // Every test starts with an image loaded, since Save does nothing without one
    // (SaveWithoutImageDoesNothing).
    doc_.image_loaded = true;
    doc_.image_path = "/pics/old.gif";
  }
  // Only the client-side writer is supplied, returning a fixed line.
  static CompileWriters Writers() {
    CompileWriters w;
    w.client_side = [](const Document&) { return std::string("x\r\n"); };
    return w;
  }
  // Answers frmMapName with Cancel (a compile offer answered Yes).
  void CancelMapName() {
    // The reference dynamic_cast throws std::bad_cast if the dialog shown is not a MapNameModel,
    // so an unexpected dialog fails the test instead of being answered.
    prompts_.AnswerDialog([](DialogModel& m) { dynamic_cast<MapNameModel&>(m).Cancel(); });
  }
  // A valid project at `path` with the given regions and an existing image.
  void Project(const std::string& path, std::vector<RegionRecord> regions, std::string image = "/zon/shop.gif") {
    // Both the project and its image are marked present so the open passes the view's existence
    // checks.
    view_.files[path] = true;
    view_.files[image] = true;
    ProjectFilePort::Opening& o = files_.openings[path];
    // Reset first so a path scripted again inside a loop keeps no flags, such as texts_dropped,
    // from an earlier call.
    o = {};
    o.verdict = ProjectVerdict::Sound;
    o.content.image_path = image;
    o.content.props.map_name = "shop";
    // Regions are appended in the order given and are numbered from 1 in the store.
    for (auto& r : regions) o.content.store.Append(r);
  }

  Document doc_;
  Settings settings_;
  ScriptedPrompts prompts_;
  NullClipboard clipboard_;
  CompileFlow compile_;
  FakeFiles files_;
  FakeView view_;
  DocumentCommands commands_;
};

// What the compilers name the image: a name picked here keeps its backslash.
TEST(FileTitle, OnlyWindowsPathsSplitAtBackslashes) {
  // The C++ literal holds one backslash; in a path that does not look like a Windows path it stays
  // part of the file title.
  EXPECT_EQ(FileTitleOf("/home/u/we\\ird.gif"), "we\\ird.gif");
  EXPECT_EQ(FileTitleOf("/home/u/shop.zon"), "shop.zon");
  EXPECT_EQ(FileTitleOf("C:\\web\\map.gif"), "map.gif");
}

TEST_F(CommandsTest, OfferSaveAsksOnlyWhenDirty) {
  // A clean document returns nullopt with no prompt at all; a dirty one asks once and returns the
  // user's answer.
  doc_.image_dirty = false;
  EXPECT_EQ(commands_.OfferSave(), std::nullopt);
  EXPECT_TRUE(prompts_.Trail().empty());

  doc_.image_dirty = true;
  prompts_.AnswerMessage(MessageAnswer::No);
  EXPECT_EQ(commands_.OfferSave(), MessageAnswer::No);
  ASSERT_EQ(prompts_.Trail(), (Trail{"message:Changes not saved..."}));
  const auto& m = prompts_.log()[0].message;
  EXPECT_EQ(m.text, "Do you want to save changes?");
  EXPECT_EQ(m.icon, MessageIcon::Question);
  EXPECT_EQ(m.buttons, MessageButtons::YesNoCancel);
}

// A Yes whose save dialog is cancelled still returns Yes, so the caller goes on; a Yes whose write
// fails returns Cancel, so the caller stops.
TEST_F(CommandsTest, OfferSaveAnswersYesWhenTheSaveDialogIsCancelledButCancelWhenTheSaveFails) {
  doc_.image_dirty = true;
  prompts_.AnswerMessage(MessageAnswer::Yes);
  prompts_.CancelFile();
  EXPECT_EQ(commands_.OfferSave(), MessageAnswer::Yes);
  EXPECT_TRUE(doc_.image_dirty);

  // The writer's failure text is shown word for word under the save title, and the dirty flag and
  // caption stay as they were.
  files_.write_result = {false, "The URL of region 2 is longer than 126 bytes."};
  prompts_.AnswerMessage(MessageAnswer::Yes);
  prompts_.AnswerFile("/zon/a.zon");
  EXPECT_EQ(commands_.OfferSave(), MessageAnswer::Cancel);
  EXPECT_EQ(prompts_.log().back().message.title, "Save Zonemark File");
  EXPECT_EQ(prompts_.log().back().message.text, "The URL of region 2 is longer than 126 bytes.");
  EXPECT_TRUE(doc_.image_dirty);
  EXPECT_EQ(view_.caption, "Zonemark");
}

TEST_F(CommandsTest, SaveUsesTheDialogAndSetsTheCaption) {
  // The dialog is seeded with the current project name, but only the file title of the chosen path
  // is stored back and shown in the caption.
  doc_.project_file_name = "old.zon";
  doc_.image_dirty = true;
  prompts_.AnswerFile("/zon/new.zon");
  EXPECT_TRUE(commands_.SaveCommand());
  ASSERT_EQ(prompts_.Trail(), (Trail{"save:Save Zonemark File"}));
  const auto& f = prompts_.log()[0].file;
  EXPECT_EQ(f.file_name, "old.zon");
  // Pairs of description and pattern joined by "|"; filter_index counts from 1, so 1 proposes the
  // .zon form.
  EXPECT_EQ(f.filter, "Zonemark Files (*.zon)|*.zon|Zonemark JSON Project (*.zon.json)|*.zon.json");
  EXPECT_EQ(f.filter_index, 1);
  EXPECT_EQ(f.default_ext, "zon");
  EXPECT_EQ(f.filter_exts, (std::vector<std::string>{"zon", "zon.json"}));
  EXPECT_EQ(f.init_dir, "/zon");
  // The save dialog adds the overwrite prompt to the flag the open dialog uses alone (see
  // OpenQuestionOrder).
  EXPECT_EQ(f.flags, unsigned(kFlagHideReadOnly | kFlagOverwritePrompt));
  EXPECT_EQ(files_.written, (std::vector<std::string>{"/zon/new.zon"}));
  EXPECT_EQ(doc_.project_file_name, "new.zon");
  EXPECT_EQ(view_.caption, "Zonemark - new.zon");
  EXPECT_FALSE(doc_.image_dirty);
}

// A JSON project's Save As starts on its own filter; the name decides the
// kind written either way.
TEST_F(CommandsTest, SaveAsOfAJsonProjectStartsOnTheJsonFilter) {
  doc_.project_file_name = "shop.zon.json";
  // The second argument is the filter index the scripted user leaves selected.
  prompts_.AnswerFile("/zon/shop.zon.json", 2);
  EXPECT_TRUE(commands_.SaveCommand());
  EXPECT_EQ(prompts_.log()[0].file.filter_index, 2);
  EXPECT_EQ(files_.written, (std::vector<std::string>{"/zon/shop.zon.json"}));
  EXPECT_EQ(view_.caption, "Zonemark - shop.zon.json");
}

TEST_F(CommandsTest, SaveWithoutImageDoesNothing) {
  doc_.image_loaded = false;
  EXPECT_FALSE(commands_.SaveCommand());
  EXPECT_TRUE(prompts_.Trail().empty());
}

// Create asks the compile offer first, then the save offer.
TEST_F(CommandsTest, CreateQuestionOrder) {
  // Each case scripts the answers in the order Create asks them and the prompt trail that results.
  struct Case {
    std::vector<MessageAnswer> answers;  // compile offer, save offer
    bool save_dialog_cancelled;
    Trail trail;
    bool image_dialog;
  };
  // Trace: compile No, save Cancel stops before the image dialog; compile Yes cancels the map-name
  // dialog and the save offer still follows; save Yes with a cancelled save dialog still reaches
  // the image dialog.
  const Case cases[] = {
      {{MessageAnswer::No, MessageAnswer::Cancel}, false, {"message:Compile...", "message:Changes not saved..."}, false},
      {{MessageAnswer::No, MessageAnswer::No}, false, {"message:Compile...", "message:Changes not saved..."}, true},
      {{MessageAnswer::Yes, MessageAnswer::No},
       false,
       {"message:Compile...", "dialog:frmMapName", "message:Changes not saved..."},
       true},
      {{MessageAnswer::No, MessageAnswer::Yes},
       true,
       {"message:Compile...", "message:Changes not saved...", "save:Save Zonemark File"},
       true},
  };
  for (const auto& c : cases) {
    // Assignment keeps the same object, the one given to compile_ and commands_ at construction,
    // so it is the one that receives the fresh script.
    prompts_ = ScriptedPrompts();
    view_.calls.clear();
    doc_.not_compiled = true;
    doc_.image_dirty = true;
    for (auto a : c.answers) prompts_.AnswerMessage(a);
    if (c.answers[0] == MessageAnswer::Yes) CancelMapName();
    if (c.save_dialog_cancelled) prompts_.CancelFile();
    // With no image chosen, Create ends at the image dialog, so the document stays dirty in every
    // case.
    view_.new_image.clear();  // the image dialog is cancelled
    commands_.CreateCommand();
    EXPECT_EQ(prompts_.Trail(), c.trail);
    // The image dialog counts as asked only if it was the first view call.
    bool asked_image = !view_.calls.empty() && view_.calls[0] == "LoadNewImage";
    EXPECT_EQ(asked_image, c.image_dialog);
    EXPECT_TRUE(doc_.image_dirty) << "nothing was created";
  }
}

// Create empties the regions and properties but carries script_path over, and resets server_format
// to -1.
TEST_F(CommandsTest, CreateClearsTheDocumentButKeepsScriptPath) {
  doc_.store.Append(Rect());
  doc_.props.map_name = "m";
  doc_.props.script_path = "/cgi-bin/imagemap";
  doc_.project_file_name = "a.zon";
  view_.new_image = "/pics/new.gif";
  view_.caption = "Zonemark - a.zon";
  commands_.CreateCommand();
  EXPECT_EQ(doc_.store.count(), 0);
  EXPECT_EQ(doc_.props.map_name, "");
  EXPECT_EQ(doc_.props.script_path, "/cgi-bin/imagemap");
  EXPECT_EQ(doc_.project_file_name, "");
  EXPECT_EQ(doc_.image_path, "/pics/new.gif");
  EXPECT_TRUE(doc_.image_loaded);
  EXPECT_EQ(doc_.server_format, -1);
  EXPECT_EQ(view_.caption, "Zonemark");
  // The view is cleared only after an image is chosen, and the tool is reset last.
  EXPECT_EQ(view_.calls, (Trail{"LoadNewImage", "ClearRegionDisplays", "ShowDocument +delete", "ResetTool 1 quiet"}));
}

// Open asks the save offer first, then the compile offer.
TEST_F(CommandsTest, OpenQuestionOrder) {
  // Open asks the save offer before the compile offer, the reverse of Create.
  struct Case {
    std::vector<MessageAnswer> answers;
    Trail trail;
  };
  const Case cases[] = {
      {{MessageAnswer::Cancel}, {"message:Changes not saved..."}},
      {{MessageAnswer::No, MessageAnswer::No},
       {"message:Changes not saved...", "message:Compile...", "open:Open Zonemark File"}},
      {{MessageAnswer::Yes, MessageAnswer::No},
       {"message:Changes not saved...", "save:Save Zonemark File", "message:Compile...", "open:Open Zonemark File"}},
  };
  for (const auto& c : cases) {
    prompts_ = ScriptedPrompts();
    doc_.not_compiled = true;
    doc_.image_dirty = true;
    for (auto a : c.answers) prompts_.AnswerMessage(a);
    // Cancellations are consumed in order: the save dialog's first, when the save offer got a Yes,
    // then the open dialog's.
    if (c.answers[0] == MessageAnswer::Yes) prompts_.CancelFile();  // the save dialog
    // Any trail longer than one prompt reaches the open dialog.
    if (c.trail.size() > 1) prompts_.CancelFile();                   // the open dialog
    commands_.OpenCommand();
    EXPECT_EQ(prompts_.Trail(), c.trail);
    // Every scripted answer must be used, so a prompt that was expected but never asked also
    // fails.
    EXPECT_TRUE(prompts_.Exhausted());
    EXPECT_TRUE(doc_.image_dirty);
  }
  // The open dialog from the last case: no proposed name, no overwrite flag and no filter
  // extensions, unlike the save dialog.
  const auto& f = prompts_.log().back().file;
  EXPECT_EQ(f.file_name, "");
  EXPECT_EQ(f.flags, unsigned(kFlagHideReadOnly));
  EXPECT_EQ(f.filter, "Zonemark Files (*.zon)|*.zon|Zonemark JSON Project (*.zon.json)|*.zon.json");
  EXPECT_EQ(f.filter_index, 1);
  EXPECT_TRUE(f.filter_exts.empty());
}

TEST_F(CommandsTest, OpenRebuildsEveryRegion) {
  // Region 4 gets kind 7, which matches no kind constant used here.
  RegionRecord unknown = Rect();
  unknown.kind = 7;
  RegionRecord circle = Rect();
  circle.kind = kKindCircle;
  // Regions 1 and 3 (rectangle and circle) are rebuilt whole, region 2's polygon is replayed point
  // by point with its last point closing, and region 4's unknown kind and region 5's one-vertex
  // polygon get no display, though all five stay in the store.
  Project("/zon/shop.zon", {Rect(), Poly(2), circle, unknown, Poly(0)});
  // A script path already set survives the open (checked below).
  doc_.props.script_path = "/s";
  prompts_.AnswerFile("/zon/shop.zon");
  commands_.OpenCommand();
  EXPECT_EQ(view_.calls, (Trail{"ClearRegionDisplays", "LoadImageFile /zon/shop.gif", "Rebuild 1", "Replay 0,0",
                                "Replay 15,30", "Replay 30,60 close", "Rebuild 3", "ShowDocument +delete",
                                "ResetTool 1 quiet"}));
  EXPECT_EQ(doc_.store.count(), 5) << "unknown kinds and short polygons are kept";
  // No region is selected after an open.
  EXPECT_EQ(doc_.current_region, -1);
  EXPECT_TRUE(doc_.image_loaded);
  EXPECT_FALSE(doc_.image_dirty);
  EXPECT_FALSE(doc_.not_compiled);
  EXPECT_EQ(doc_.project_file_name, "shop.zon");
  EXPECT_EQ(doc_.props.script_path, "/s");
  EXPECT_EQ(view_.caption, "Zonemark - shop.zon");
}

// With no regions, ShowDocument is called without enabling delete.
TEST_F(CommandsTest, OpenWithoutRegionsLeavesDeleteAlone) {
  Project("/zon/empty.zon", {});
  prompts_.AnswerFile("/zon/empty.zon");
  commands_.OpenCommand();
  EXPECT_EQ(view_.calls.back(), "ResetTool 1 quiet");
  EXPECT_EQ(view_.calls[view_.calls.size() - 2], "ShowDocument");
}

TEST_F(CommandsTest, OpenRejectsAFileThatIsNotAProjectAndKeepsTheDocument) {
  // exists plays the file's presence; first_item_unreadable adds the extra format message before
  // the final report.
  struct Case {
    bool exists;
    bool first_item_unreadable;
    Trail trail;
  };
  const Case cases[] = {
      {false, false, {"open:Open Zonemark File", "message:Opening Zonemark file."}},
      // A current file cut short or holding an implausible value is not shown in part.
      {true, false, {"open:Open Zonemark File", "message:Opening Zonemark file."}},
      {true, true, {"open:Open Zonemark File", "message:Invalid File Format >=(", "message:Opening Zonemark file."}},
  };
  doc_.store.Append(Rect());
  doc_.project_file_name = "mine.zon";
  view_.caption = "Zonemark - mine.zon";
  for (const auto& c : cases) {
    prompts_ = ScriptedPrompts();
    view_.files["/zon/bad.zon"] = c.exists;
    ProjectFilePort::Opening broken;
    broken.verdict = ProjectVerdict::NotValid;
    broken.first_item_unreadable = c.first_item_unreadable;
    // A region the failed read would have found; the kept document must not gain it.
    broken.content.store.Append(Rect());  // what a partial read would have found
    files_.openings["/zon/bad.zon"] = broken;
    prompts_.AnswerFile("/zon/bad.zon");
    commands_.OpenCommand();
    EXPECT_EQ(prompts_.Trail(), c.trail);
    const auto& last = prompts_.log().back().message;
    EXPECT_EQ(last.text, "This is not a valid Zonemark file.");
    EXPECT_EQ(last.icon, MessageIcon::Exclamation);
    if (c.first_item_unreadable) {
      EXPECT_EQ(prompts_.log()[1].message.text, "This is not a valid Zonemark file...");
    }
    // The document from before the failed open is kept whole, and the view is never called in any
    // case (checked after the loop).
    EXPECT_EQ(doc_.store.count(), 1);
    EXPECT_TRUE(doc_.image_loaded);
    EXPECT_EQ(doc_.project_file_name, "mine.zon");
    EXPECT_EQ(view_.caption, "Zonemark - mine.zon");
  }
  EXPECT_TRUE(view_.calls.empty());
}

// A missing image and an unloadable one both leave an empty document with no image.
TEST_F(CommandsTest, MissingOrUnloadableImageIsReportedAndLeavesTheDocumentEmpty) {
  struct Case {
    bool exists, loads;
    std::string text_start;
  };
  const Case cases[] = {
      {false, true, "The image file referenced by this zon file does not exist. Please make sure that 'shop.gif' "
                    "exists in the same directory as the .zon file you are opening."},
      {true, false, "The image file referenced by this zon file could not be loaded."},
  };
  for (const auto& c : cases) {
    prompts_ = ScriptedPrompts();
    Project("/zon/shop.zon", {Rect(), Rect()});
    view_.files["/zon/shop.gif"] = c.exists;
    view_.loadable["/zon/shop.gif"] = c.loads;
    view_.caption = "Zonemark";
    prompts_.AnswerFile("/zon/shop.zon");
    commands_.OpenCommand();
    EXPECT_EQ(prompts_.Trail(), (Trail{"open:Open Zonemark File", "message:Error loading image file 'shop.gif'."}));
    // rfind with position 0 is a starts-with check: it returns 0 only when the text begins with
    // text_start.
    EXPECT_EQ(prompts_.log()[1].message.text.rfind(c.text_start, 0), 0u) << prompts_.log()[1].message.text;
    EXPECT_EQ(doc_.store.count(), 0);
    EXPECT_FALSE(doc_.image_loaded);
    EXPECT_EQ(view_.caption, "Zonemark");
  }
}

// A missing image reader is not the file's fault: its reason is the whole message.
TEST_F(CommandsTest, UnloadableImageMessageSaysWhyOnASecondLine) {
  const std::string specified =
      "The image file referenced by this zon file could not be loaded. Please make sure that 'shop.gif' is an "
      "image Zonemark can read.";
  const std::string missing = "Zonemark's image reader (zonemark-decode) was not found on the PATH.";
  struct Case {
    std::string reason;
    bool reader_missing;
    std::string text;
  };
  const Case cases[] = {
      {"", false, specified},
      {"Loading the image was stopped.", false, specified + "\nLoading the image was stopped."},
      {missing, true, missing},
  };
  for (const Case& c : cases) {
    prompts_ = ScriptedPrompts();
    Project("/zon/shop.zon", {Rect()});
    view_.files["/zon/shop.gif"] = true;
    view_.loadable["/zon/shop.gif"] = false;
    view_.image_failure = c.reason;
    view_.reader_missing = c.reader_missing;
    // Opening by path skips the open dialog, so the error is the only prompt logged.
    commands_.OpenProjectFile("/zon/shop.zon");
    ASSERT_EQ(prompts_.log().size(), 1u);
    EXPECT_EQ(prompts_.log()[0].title, "Error loading image file 'shop.gif'.");
    EXPECT_EQ(prompts_.log()[0].message.text, c.text);
  }
}

// An open from the command line leaves the caption and the project name untouched.
TEST_F(CommandsTest, CommandLineProjectKeepsCaptionAndProjectName) {
  Project("/zon/my shop.zon", {Rect()});
  commands_.OpenProjectFile("/zon/my shop.zon");
  EXPECT_TRUE(prompts_.Trail().empty());
  EXPECT_EQ(view_.caption, "Zonemark");
  EXPECT_EQ(doc_.project_file_name, "");
  EXPECT_TRUE(doc_.image_loaded);
  EXPECT_EQ(doc_.store.count(), 1);
}

TEST_F(CommandsTest, CommandLineProjectThatCannotBeOpenedIsReported) {
  // Nothing is scripted for this path, so the open fails and only the report is shown.
  commands_.OpenProjectFile("\"/zon/quoted.zon\"");
  EXPECT_EQ(prompts_.Trail(), (Trail{"message:Opening Zonemark file."}));

  // A file cut short: reported, and no hidden regions stay behind.
  prompts_ = ScriptedPrompts();
  Project("/zon/cut.zon", {Rect()});
  // The same WrongEndItem verdict that OpenShowsAFileWithAWrongEndItem displays through the dialog
  // is refused here and leaves no regions or image.
  files_.openings["/zon/cut.zon"].verdict = ProjectVerdict::WrongEndItem;
  commands_.OpenProjectFile("/zon/cut.zon");
  EXPECT_EQ(prompts_.Trail(), (Trail{"message:Opening Zonemark file."}));
  EXPECT_EQ(doc_.store.count(), 0);
  EXPECT_FALSE(doc_.image_loaded);
}

// ConfirmExit returns true when the exit is called off; the view shuts down only when it is not.
TEST_F(CommandsTest, ExitOrder) {
  enum class SaveDialog { None, Cancelled, Confirmed };
  struct Case {
    std::vector<MessageAnswer> answers;  // save offer, then compile offer
    SaveDialog save_dialog;              // after a Yes to the save offer
    bool cancelled;
    Trail trail;
  };
  const Case cases[] = {
      {{MessageAnswer::Cancel}, SaveDialog::None, true, {"message:Changes not saved..."}},
      {{MessageAnswer::No, MessageAnswer::No},
       SaveDialog::None,
       false,
       {"message:Changes not saved...", "message:Compile..."}},
      // The user asked to save and cancelled the save dialog: nothing more
      // is asked and the program keeps running with the work.
      {{MessageAnswer::Yes}, SaveDialog::Cancelled, true, {"message:Changes not saved...", "save:Save Zonemark File"}},
      {{MessageAnswer::Yes, MessageAnswer::No},
       SaveDialog::Confirmed,
       false,
       {"message:Changes not saved...", "save:Save Zonemark File", "message:Compile..."}},
  };
  for (const auto& c : cases) {
    prompts_ = ScriptedPrompts();
    view_.shut_down = false;
    view_.caption = "Zonemark - shop.zon";
    doc_.image_dirty = true;
    doc_.not_compiled = true;
    for (auto a : c.answers) prompts_.AnswerMessage(a);
    if (c.save_dialog == SaveDialog::Cancelled) prompts_.CancelFile();
    if (c.save_dialog == SaveDialog::Confirmed) prompts_.AnswerFile("/zon/shop.zon");
    EXPECT_EQ(commands_.ConfirmExit(), c.cancelled);
    EXPECT_EQ(prompts_.Trail(), c.trail);
    EXPECT_TRUE(prompts_.Exhausted());
    EXPECT_EQ(view_.shut_down, !c.cancelled);
    // Only a confirmed save clears the dirty flag; the compile offer is answered No or not
    // reached, so not_compiled stays set.
    EXPECT_EQ(doc_.image_dirty, c.save_dialog != SaveDialog::Confirmed);
    EXPECT_TRUE(doc_.not_compiled);
    if (c.cancelled) {
      EXPECT_EQ(view_.caption, "Zonemark - shop.zon");
    }
  }
  // A later Exit after a Yes whose save dialog was cancelled asks afresh.
  prompts_ = ScriptedPrompts();
  // Two Nos answer the fresh save and compile offers, so this time the exit goes ahead.
  prompts_.AnswerMessage(MessageAnswer::No);
  prompts_.AnswerMessage(MessageAnswer::No);
  doc_.image_dirty = true;
  EXPECT_FALSE(commands_.ConfirmExit());
}

// Texts written for other records are dropped with one notice; the regions
// open as usual. A file's unknown trailer keys come along with the document.
TEST_F(CommandsTest, OpenReportsDroppedTextsOnceAndTakesExtensionKeys) {
  // texts_dropped gives one notice, and both regions still open.
  Project("/zon/stale.zon", {Rect(), Rect()});
  files_.openings["/zon/stale.zon"].texts_dropped = true;
  prompts_.AnswerFile("/zon/stale.zon");
  commands_.OpenCommand();
  ASSERT_EQ(prompts_.Trail(), (Trail{"open:Open Zonemark File", "message:Opening Zonemark file."}));
  EXPECT_EQ(prompts_.log()[1].message.text,
            "Alternative texts stored in this file belong to an older version of it and were not loaded.");
  EXPECT_EQ(doc_.store.count(), 2);
  EXPECT_TRUE(doc_.image_loaded);

  RegionRecord with_text = Rect();
  with_text.alt = "Products";
  Project("/zon/texts.zon", {with_text});
  // The raw trailer text is copied into the document unchanged.
  files_.openings["/zon/texts.zon"].content.extension_keys = R"({"future":1})";
  prompts_ = ScriptedPrompts();
  commands_.OpenProjectFile("/zon/texts.zon");
  EXPECT_TRUE(prompts_.Trail().empty());
  EXPECT_EQ(doc_.store.region(1).alt, "Products");
  EXPECT_EQ(doc_.extension_keys, R"({"future":1})");
}

// Damaged texts are reported once, and the document opens changed so that
// Exit offers to save it whole again.
TEST_F(CommandsTest, OpenReportsDamagedTextsAndOpensTheDocumentChanged) {
  // Damaged texts give one notice and leave the document dirty, so a later Exit offers to save.
  Project("/zon/cut.zon", {Rect(), Rect()});
  files_.openings["/zon/cut.zon"].texts_damaged = true;
  prompts_.AnswerFile("/zon/cut.zon");
  commands_.OpenCommand();
  ASSERT_EQ(prompts_.Trail(), (Trail{"open:Open Zonemark File", "message:Opening Zonemark file."}));
  EXPECT_EQ(prompts_.log()[1].message.text,
            "The alternative texts stored in this file are damaged and were not loaded.");
  EXPECT_EQ(doc_.store.count(), 2);
  EXPECT_TRUE(doc_.image_dirty);

  // Cleared so the command-line open can be seen setting it again.
  doc_.image_dirty = false;
  prompts_ = ScriptedPrompts();
  commands_.OpenProjectFile("/zon/cut.zon");
  EXPECT_EQ(prompts_.Trail(), (Trail{"message:Opening Zonemark file."}));
  EXPECT_TRUE(doc_.image_dirty);
}

// Neither Save As nor a map file may land on the imagemap's own picture or
// (for the map file) its project: refused by name, nothing written.
TEST_F(CommandsTest, SaveAndCompileNeverWriteOverThePictureOrTheProject) {
  // Real files let the test read back both and prove neither was overwritten.
  test::TempFolder t;
  const std::string project = t.File("shop.zon"), picture = t.File("shop.gif");
  test::TempFolder::Write(project, "project");
  test::TempFolder::Write(picture, "GIF89a");
  Project(project, {Rect()}, picture);
  commands_.OpenProjectFile(project);
  // project_path holds the full path of the opened project.
  ASSERT_EQ(commands_.project_path(), project);

  doc_.image_dirty = true;
  prompts_ = ScriptedPrompts();
  // The chosen name is the picture itself, so Save refuses with a message and writes nothing.
  prompts_.AnswerFile(picture);
  EXPECT_FALSE(commands_.SaveCommand());
  ASSERT_EQ(prompts_.Trail(), (Trail{"save:Save Zonemark File", "message:Save Zonemark File"}));
  EXPECT_EQ(prompts_.log()[1].message.text, "'shop.gif' is this imagemap's picture; choose another name.");
  EXPECT_TRUE(files_.written.empty());
  EXPECT_TRUE(doc_.image_dirty);

  // With this setting the compile shows frmServerSide, as the trail below checks.
  settings_.default_imgmap_format = 1;
  prompts_ = ScriptedPrompts();
  prompts_.AnswerDialog([this](DialogModel& m) {
    auto& d = dynamic_cast<ServerSideModel&>(m);
    d.default_url = "index.htm";
    // An ASSERT inside the lambda returns only from the lambda; the test still fails if OK is
    // refused.
    ASSERT_TRUE(d.PressOk(prompts_));
  });
  prompts_.AnswerFile(project);
  // The map file dialog is answered with the project's own path, so the compile stops with nothing
  // written.
  EXPECT_FALSE(compile_.CompileImagemap());
  ASSERT_EQ(prompts_.Trail(), (Trail{"dialog:frmServerSide", "save:Compile to Map File", "message:Compile to Map File"}));
  EXPECT_EQ(prompts_.log()[2].message.text,
            "'shop.zon' is this imagemap's project; choose another name. Nothing was compiled.");
  EXPECT_EQ(test::TempFolder::Read(project), "project");
  EXPECT_EQ(test::TempFolder::Read(picture), "GIF89a");
}

// Create and Open keep going after a Yes whose save dialog was cancelled:
// their own dialog follows, where the user can still stop.
TEST_F(CommandsTest, CreateAndOpenGoOnAfterACancelledSaveDialog) {
  // Yes to the save offer, then the save dialog cancelled, then the open dialog cancelled, in that
  // order.
  doc_.image_dirty = true;
  prompts_.AnswerMessage(MessageAnswer::Yes);
  prompts_.CancelFile();
  prompts_.CancelFile();  // the open dialog
  commands_.OpenCommand();
  EXPECT_EQ(prompts_.Trail(), (Trail{"message:Changes not saved...", "save:Save Zonemark File",
                                     "open:Open Zonemark File"}));
}

// An older layout on read-only media opens from memory: the user is told
// once why, with the system's reason, and Save asks for a name.
TEST_F(CommandsTest, OldLayoutThatCannotBeConvertedOpensReadOnly) {
  Project("/media/cd/old.zon", {Rect(), Rect()}, "/media/cd/shop.gif");
  // A set not_converted reason means the old layout could not be rewritten in place.
  files_.openings["/media/cd/old.zon"].not_converted = "Cannot create a file in '/media/cd': Read-only file system.";
  // The earlier project name is dropped, so Save proposes no name afterwards.
  doc_.project_file_name = "before.zon";
  prompts_.AnswerFile("/media/cd/old.zon");
  commands_.OpenCommand();
  ASSERT_EQ(prompts_.Trail(), (Trail{"open:Open Zonemark File", "message:Opening Zonemark file."}));
  const auto& m = prompts_.log()[1].message;
  EXPECT_NE(m.text.find("'old.zon'"), std::string::npos) << m.text;
  EXPECT_NE(m.text.find("Read-only file system"), std::string::npos) << m.text;
  EXPECT_NE(m.text.find("read-only"), std::string::npos) << m.text;
  EXPECT_EQ(m.icon, MessageIcon::Exclamation);
  EXPECT_EQ(doc_.store.count(), 2);
  EXPECT_TRUE(doc_.image_loaded);
  EXPECT_FALSE(doc_.image_dirty);
  EXPECT_EQ(doc_.project_file_name, "");
  // The caption marks the document as read-only.
  EXPECT_EQ(view_.caption, "Zonemark - old.zon (read-only)");
  EXPECT_TRUE(files_.written.empty());

  prompts_ = ScriptedPrompts();
  prompts_.CancelFile();
  commands_.SaveCommand();
  ASSERT_EQ(prompts_.Trail(), (Trail{"save:Save Zonemark File"}));
  EXPECT_EQ(prompts_.log()[0].file.file_name, "");

  // From the command line: the same single report.
  prompts_ = ScriptedPrompts();
  commands_.OpenProjectFile("/media/cd/old.zon");
  EXPECT_EQ(prompts_.Trail(), (Trail{"message:Opening Zonemark file."}));
  EXPECT_EQ(doc_.store.count(), 2);
}

// A file whose end item is wrong (all else read in full) is shown as far as read.
TEST_F(CommandsTest, OpenShowsAFileWithAWrongEndItem) {
  // Through the dialog a WrongEndItem file is shown as far as it was read, without any message.
  Project("/zon/end.zon", {Rect(), Rect()});
  files_.openings["/zon/end.zon"].verdict = ProjectVerdict::WrongEndItem;
  prompts_.AnswerFile("/zon/end.zon");
  commands_.OpenCommand();
  EXPECT_EQ(prompts_.Trail(), (Trail{"open:Open Zonemark File"}));
  EXPECT_EQ(doc_.store.count(), 2);
  EXPECT_EQ(view_.caption, "Zonemark - end.zon");
}

// The missing-image message names the file actually looked for.
TEST_F(CommandsTest, MissingImageMessageNamesThePathLookedFor) {
  struct Case {
    std::string image, name, tail;
  };
  // A name relative to the project's folder keeps the "same directory" advice; an absolute one
  // gets the short tail.
  const Case cases[] = {
      {"/zon/pics/shop.gif", "pics/shop.gif", "' exists in the same directory as the .zon file you are opening."},
      {"/srv/shop.gif", "/srv/shop.gif", "' exists."},
  };
  for (const auto& c : cases) {
    prompts_ = ScriptedPrompts();
    Project("/zon/shop.zon", {Rect()}, c.image);
    view_.files[c.image] = false;
    files_.openings["/zon/shop.zon"].image_name = c.name;
    prompts_.AnswerFile("/zon/shop.zon");
    commands_.OpenCommand();
    ASSERT_EQ(prompts_.log().size(), 2u);
    const auto& m = prompts_.log()[1].message;
    EXPECT_EQ(m.title, "Error loading image file '" + c.name + "'.");
    EXPECT_EQ(m.text, "The image file referenced by this zon file does not exist. Please make sure that '" + c.name +
                          c.tail);
    EXPECT_EQ(doc_.store.count(), 0);
  }
}

// A failing save keeps the program running, and the compile offer is never asked.
TEST_F(CommandsTest, ExitStaysWhenTheSaveFails) {
  doc_.image_dirty = true;
  doc_.not_compiled = true;
  files_.write_result = {false, "The disk is full."};
  prompts_.AnswerMessage(MessageAnswer::Yes);
  prompts_.AnswerFile("/zon/a.zon");
  EXPECT_TRUE(commands_.ConfirmExit());
  EXPECT_FALSE(view_.shut_down);
  EXPECT_EQ(prompts_.Trail(),
            (Trail{"message:Changes not saved...", "save:Save Zonemark File", "message:Save Zonemark File"}));
}

// The real project files on disk: a JSON project opens through Open and the
// command line as it is, never rewritten; a broken one is reported with the
// JSON path at fault; Save writes JSON for a name ending ".json".
class DiskCommandsTest : public ::testing::Test {
 protected:
  // Unlike CommandsTest, files go through the real disk reader and writer, and no compile writers
  // are supplied.
  DiskCommandsTest()
      : compile_(doc_, settings_, prompts_, clipboard_, CompileWriters{}),
        commands_(doc_, settings_, prompts_, compile_, files_, view_) {
    view_.doc = &doc_;
    settings_.format_prompt = 0;
    // The fixture is copied into a temporary folder so tests may overwrite it.
    project_ = dir_.File("shop.zon.json");
    text_ = test::TempFolder::Read(std::string(ZONEMARK_FIXTURES) + "/projects/shop.zon.json");
    test::TempFolder::Write(project_, text_);
    view_.files[project_] = true;
    // The picture only has to exist in the fake view's answers, not on disk.
    view_.files[dir_.File("shop.gif")] = true;
  }

  test::TempFolder dir_;
  std::string project_, text_;
  Document doc_;
  Settings settings_;
  ScriptedPrompts prompts_;
  NullClipboard clipboard_;
  CompileFlow compile_;
  DiskProjectFiles files_;
  FakeView view_;
  DocumentCommands commands_;
};

TEST_F(DiskCommandsTest, OpenAndCommandLineReadAJsonProjectAsItIs) {
  prompts_.AnswerFile(project_);
  commands_.OpenCommand();
  EXPECT_EQ(prompts_.Trail(), (Trail{"open:Open Zonemark File"}));
  ASSERT_EQ(doc_.store.count(), 2);
  EXPECT_EQ(doc_.store.region(1).alt, "Products");
  EXPECT_EQ(doc_.props.map_name, "shop");
  EXPECT_EQ(doc_.image_path, dir_.File("shop.gif"));
  EXPECT_EQ(view_.caption, "Zonemark - shop.zon.json");
  EXPECT_EQ(doc_.project_file_name, "shop.zon.json");

  Document fresh;
  // A fresh document, so the second open starts from nothing.
  doc_ = fresh;
  commands_.OpenProjectFile(project_);
  EXPECT_EQ(doc_.store.count(), 2);
  EXPECT_TRUE(doc_.image_loaded);
  EXPECT_EQ(test::TempFolder::Read(project_), text_) << "never rewritten on open";
}

TEST_F(DiskCommandsTest, ABrokenJsonProjectIsReportedWithThePathAtFault) {
  std::string broken = text_;
  const std::string top = "\"top\": 300";
  // The first "top": 300 becomes 3000000000, outside the 32-bit signed range the message names;
  // the report gives the JSON path regions[0].top and the 1-based region 1.
  broken.replace(broken.find(top), top.size(), "\"top\": 3000000000");
  test::TempFolder::Write(project_, broken);
  commands_.OpenProjectFile(project_);
  ASSERT_EQ(prompts_.Trail(), (Trail{"message:Opening Zonemark file."}));
  EXPECT_EQ(prompts_.log()[0].message.text,
            "This is not a valid Zonemark file.\n\n"
            "regions[0].top: expected a whole number from -2147483648 to 2147483647 (region 1)");
  EXPECT_FALSE(doc_.image_loaded);
}

TEST_F(DiskCommandsTest, SaveWritesJsonForAJsonName) {
  commands_.OpenProjectFile(project_);
  prompts_.AnswerFile(dir_.File("copy.zon.json"));
  ASSERT_TRUE(commands_.SaveCommand());
  // A JSON save of the unchanged document reproduces the fixture byte for byte.
  EXPECT_EQ(test::TempFolder::Read(dir_.File("copy.zon.json")), text_);
  prompts_.AnswerFile(dir_.File("copy.zon"));
  ASSERT_TRUE(commands_.SaveCommand());
  // A name without ".json" is written in the .zon form, whose first six bytes are compared with a
  // fixed header.
  EXPECT_EQ(test::TempFolder::Read(dir_.File("copy.zon")).substr(0, 6), std::string("\x04\x00" "1.22", 6));
}

TEST_F(DiskCommandsTest, SavingPastTheZonsLimitsWritesNothingAndOffersJson) {
  commands_.OpenProjectFile(project_);
  RegionRecord corners = doc_.store.region(1);
  corners.kind = kKindPolygon;
  corners.last_vertex = 332;
  // last_vertex 332 means 333 vertices, with y alternating between 0 and 150; the fixture's two
  // regions make this region 3.
  for (int j = 0; j <= 332; ++j) corners.vertices[j] = {j * 15, (j % 2) * 150};
  ASSERT_TRUE(doc_.store.Append(corners));
  prompts_.AnswerFile(dir_.File("big.zon"));
  // Yes to the JSON offer, then the JSON file name with filter index 2.
  prompts_.AnswerMessage(MessageAnswer::Yes);
  prompts_.AnswerFile(dir_.File("big.zon.json"), 2);
  ASSERT_TRUE(commands_.SaveCommand());
  EXPECT_EQ(prompts_.Trail(), (Trail{"save:Save Zonemark File", "message:Save Zonemark File", "save:Save Zonemark File"}));
  EXPECT_EQ(prompts_.log()[1].text,
            "Region 3 has 332 corners; a .zon file holds polygons of up to 100 corners.\n\n"
            "Nothing was written. Save the imagemap as a Zonemark JSON project instead?");
  EXPECT_EQ(prompts_.log()[1].message.buttons, MessageButtons::YesNo);
  // Both dialogs propose the JSON project type.
  EXPECT_EQ(prompts_.log()[0].file.filter_index, 2);
  EXPECT_EQ(prompts_.log()[2].file.filter_index, 2);
  EXPECT_FALSE(FileExists(dir_.File("big.zon")));
  // Reading the JSON back shows the polygon kept all of its vertices.
  JsonProjectRead back = ReadJsonProject(test::TempFolder::Read(dir_.File("big.zon.json")));
  ASSERT_TRUE(back.ok) << back.error;
  EXPECT_EQ(back.document.store.region(3).last_vertex, 332);
  // No keeps nothing and stops the command that asked.
  prompts_.AnswerFile(dir_.File("big.zon"));
  prompts_.AnswerMessage(MessageAnswer::No);
  EXPECT_FALSE(commands_.SaveCommand());
  EXPECT_FALSE(FileExists(dir_.File("big.zon")));
}

// The picture's alt and border, set in the properties dialogs, come back
// after a save in either form and a fresh open.
class PictureReopen : public DiskCommandsTest, public ::testing::WithParamInterface<const char*> {};

// Each form is saved, then reopened into an empty document to check the alt text and border width.
TEST_P(PictureReopen, KeepsAltAndBorder) {
  commands_.OpenProjectFile(project_);
  doc_.props.img_alt_description = "Our shop";
  doc_.props.img_border_width = "2";
  const std::string copy = dir_.File(std::string("copy") + GetParam());
  prompts_.AnswerFile(copy);
  ASSERT_TRUE(commands_.SaveCommand());
  // The copy is marked present so the fake view lets it open.
  view_.files[copy] = true;
  doc_ = Document{};
  commands_.OpenProjectFile(copy);
  ASSERT_TRUE(doc_.image_loaded);
  EXPECT_EQ(doc_.props.img_alt_description, "Our shop");
  EXPECT_EQ(doc_.props.img_border_width, "2");
}

// Names the cases by parameter: ".zon.json" has '.' at index 4, giving Json; ".zon" has length 4,
// so param[4] is the terminating null, giving Zon.
INSTANTIATE_TEST_SUITE_P(BothForms, PictureReopen, ::testing::Values(".zon.json", ".zon"),
                         [](const auto& info) { return std::string(info.param[4] == '.' ? "Json" : "Zon"); });

}  // namespace
}  // namespace zm
