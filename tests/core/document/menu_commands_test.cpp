// The commands the menu bar and the window add: Save to the current project
// file, Open Recent, and Open or Create with a dropped file; the recent list
// they keep.
#include <gtest/gtest.h>

#include <map>

#include "core/compile/compile_dialogs.h"
#include "core/document/commands.h"
#include "../frame/temp_folder.h"
#include "core/frame/recent_files.h"
#include "core/frame/settings_store.h"
#include "support/scripted_prompts.h"

namespace zm {
namespace {

using test::ScriptedPrompts;
using Trail = std::vector<std::string>;
using Paths = std::vector<std::string>;

// Copying to the clipboard is not under test, so text is dropped.
struct NullClipboard : Clipboard {
  void SetText(const std::string&) override {}
};

// Project reads and writes held in memory: an unknown path yields a default Opening through the
// map's operator[], and written records a path only when the set result is a success.
struct FakeFiles : ProjectFilePort {
  std::map<std::string, Opening> openings;
  WriteResult write_result{true, {}};
  std::vector<std::string> written;
  Opening Open(const std::string& path) override { return openings[path]; }
  WriteResult Write(const std::string& path, const Document&) override {
    if (write_result.ok) written.push_back(path);
    return write_result;
  }
};

// Stands in for the window; doc must be set before LoadChosenImage runs, which Env does in its
// constructor.
struct FakeView : DocumentViewPort {
  Document* doc = nullptr;
  std::vector<std::string> calls;
  std::map<std::string, bool> files;
  std::string caption = "Zonemark";
  bool LoadNewImage() override {
    calls.push_back("LoadNewImage");
    // Returning false makes every call to the image dialog act as if the user cancelled it.
    return false;  // the image dialog is cancelled
  }
  bool LoadChosenImage(const std::string& path) override {
    calls.push_back("LoadChosenImage " + path);
    doc->image_path = path;
    return true;
  }
  bool LoadImageFile(const std::string&) override { return true; }
  // operator[] gives false for any path never marked, so unmarked files count as missing.
  bool FileExists(const std::string& path) override { return files[path]; }
  void ClearRegionDisplays() override {}
  void RebuildRegionDisplay(int) override {}
  void ReplayPolygonPoint(std::int32_t, std::int32_t, bool) override {}
  void ResetTool(int, bool) override {}
  void ShowDocument(bool) override {}
  void SetCaption(const std::string& c) override { caption = c; }
  void ShutDown() override { calls.push_back("ShutDown"); }
};

// The [Recent Files] section as the list writes it.
struct FakeIni {
  std::map<std::string, std::string> keys;
  int writes = 0;  // of the whole file
  // The reader and writer capture this, so the FakeIni must outlive the list and not move after
  // Make.
  RecentFiles Make() {
    return RecentFiles([this](const std::string& section, const std::string& key) {
                         // Keys of any other section, and keys never written, read as empty.
                         return section == kRecentFilesSection && keys.count(key) ? keys[key] : std::string();
                       },
                       [this](const std::vector<SettingWrite>& values) {
                         for (const SettingWrite& v : values) {
                           EXPECT_EQ(v.section, kRecentFilesSection);
                           if (v.remove)
                             keys.erase(v.key);
                           else
                             keys[v.key] = v.value;
                         }
                         // Counted once per batch, so one call with many values is one write of
                         // the whole file.
                         ++writes;
                       });
  }
};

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

// One editor's commands over fakes (not copyable: the recent list points into it).
struct Env {
  // The initializers follow the members' declaration order, so doc_, settings_, prompts_ and the
  // other ports exist before compile_ and commands_ take them, and ini_ exists before recent_ is
  // made from it.
  Env()
      : compile_(doc_, settings_, prompts_, clipboard_, CompileWriters{}),
        commands_(doc_, settings_, prompts_, compile_, files_, view_),
        recent_(ini_.Make()) {
    view_.doc = &doc_;
    settings_.format_prompt = 0;
    settings_.default_zon_path = "/zon";
    // A loaded image is needed, since Save with no image does nothing.
    doc_.image_loaded = true;
    doc_.image_path = "/pics/old.gif";
    commands_.SetRecentFiles(&recent_);
  }
  // A copy's recent_ would still write through the original's ini_, so copying is deleted.
  Env(const Env&) = delete;
  // Marks the project and its image as existing and sets a sound opening holding one rectangle.
  void Project(const std::string& path, std::string image = "/zon/shop.gif") {
    view_.files[path] = true;
    view_.files[image] = true;
    ProjectFilePort::Opening& o = files_.openings[path];
    // Reset first so an earlier call's settings for the same path, such as not_converted, do not
    // carry over.
    o = {};
    o.verdict = ProjectVerdict::Sound;
    o.content.image_path = image;
    o.content.store.Append(Rect());
  }

  Document doc_;
  Settings settings_;
  ScriptedPrompts prompts_;
  NullClipboard clipboard_;
  CompileFlow compile_;
  FakeFiles files_;
  FakeView view_;
  DocumentCommands commands_;
  FakeIni ini_;
  RecentFiles recent_;
};

// The fixture inherits Env so tests reach its members directly; the table tests build their own
// Env per case.
class MenuCommandsTest : public ::testing::Test, public Env {};

// Save writes the file the document came from or went to last, without a
// dialog; until there is one it is Save As.
TEST_F(MenuCommandsTest, SaveGoesStraightToTheCurrentProjectFile) {
  struct Case {
    const char* name;
    std::function<void(Env&)> arrange;
    Trail trail;               // questions Save asks
    std::string written;       // where it writes ("" = nowhere)
    std::string caption;
  };
  // Each case arranges a fresh Env, then Save runs once; an empty written means Save wrote nothing
  // and must return false.
  const Case cases[] = {
      {"new imagemap: the save dialog", [](Env& t) { t.prompts_.AnswerFile("/zon/new.zon"); },
       {"save:Save Zonemark File"}, "/zon/new.zon", "Zonemark - new.zon"},
      {"new imagemap, dialog cancelled", [](Env& t) { t.prompts_.CancelFile(); },
       {"save:Save Zonemark File"}, "", "Zonemark"},
      {"opened project",
       [](Env& t) {
         t.Project("/zon/shop.zon");
         t.prompts_.AnswerFile("/zon/shop.zon");
         t.commands_.OpenCommand();
         // Resetting the prompts drops Open's questions, so the trail holds only what Save asks.
         t.prompts_ = ScriptedPrompts();
       },
       {}, "/zon/shop.zon", "Zonemark - shop.zon"},
      {"project from the command line",
       [](Env& t) {
         t.Project("/zon/cmd.zon");
         t.commands_.OpenProjectFile("/zon/cmd.zon");
       },
       {}, "/zon/cmd.zon", "Zonemark - cmd.zon"},
      {"saved once under a name",
       [](Env& t) {
         t.prompts_.AnswerFile("/zon/first.zon");
         t.commands_.SaveCommand();
         t.prompts_ = ScriptedPrompts();
         // Cleared so only the write of the Save under test is counted.
         t.files_.written.clear();
       },
       {}, "/zon/first.zon", "Zonemark - first.zon"},
      {"read-only project (old layout not converted): asks",
       [](Env& t) {
         t.Project("/zon/old.zon");
         // A project whose old layout could not be converted is read-only, so Save asks for a new
         // name instead of overwriting it.
         t.files_.openings["/zon/old.zon"].not_converted = "read-only folder";
         t.prompts_.AnswerFile("/zon/old.zon");
         // Answers the message Open shows about the project before opening it.
         t.prompts_.AnswerMessage(MessageAnswer::Ok);
         t.commands_.OpenCommand();
         t.prompts_ = ScriptedPrompts();
         t.prompts_.AnswerFile("/zon/copy.zon");
       },
       {"save:Save Zonemark File"}, "/zon/copy.zon", "Zonemark - copy.zon"},
      {"after Create the file is forgotten",
       [](Env& t) {
         t.prompts_.AnswerFile("/zon/first.zon");
         t.commands_.SaveCommand();
         // Creating a new imagemap forgets the project file, so the next Save asks again and
         // cancelling writes nothing.
         t.commands_.CreateWithImage("/pics/new.gif");
         t.prompts_ = ScriptedPrompts();
         t.files_.written.clear();
         t.prompts_.CancelFile();
       },
       {"save:Save Zonemark File"}, "", "Zonemark"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Env t;
    c.arrange(t);
    // Set before Save so a success can be seen clearing it and a failure or cancel leaving it.
    t.doc_.image_dirty = true;
    const bool saved = t.commands_.SaveToProjectFile();
    EXPECT_EQ(t.prompts_.Trail(), c.trail);
    EXPECT_EQ(saved, !c.written.empty());
    EXPECT_EQ(t.files_.written, c.written.empty() ? Paths{} : Paths{c.written});
    EXPECT_EQ(t.doc_.image_dirty, c.written.empty());
    EXPECT_EQ(t.view_.caption, c.caption);
    if (saved) {
      EXPECT_EQ(t.commands_.project_path(), c.written);
    }
  }
}

TEST_F(MenuCommandsTest, SaveThatFailsKeepsTheChangedFlagAndSaysWhy) {
  Project("/zon/shop.zon");
  prompts_.AnswerFile("/zon/shop.zon");
  commands_.OpenCommand();
  prompts_ = ScriptedPrompts();
  doc_.image_dirty = true;
  // A failed write returns its reason, which Save shows as a message.
  files_.write_result = {false, "The disk is full."};
  EXPECT_FALSE(commands_.SaveToProjectFile());
  EXPECT_EQ(prompts_.Trail(), (Trail{"message:Save Zonemark File"}));
  EXPECT_EQ(prompts_.log()[0].message.text, "The disk is full.");
  EXPECT_TRUE(doc_.image_dirty);
}

TEST_F(MenuCommandsTest, SaveWithoutImageDoesNothing) {
  // With no image Save returns false before asking anything.
  doc_.image_loaded = false;
  EXPECT_FALSE(commands_.SaveToProjectFile());
  EXPECT_TRUE(prompts_.Trail().empty());
}

// A path from the recent list or a drop runs Open's questions, in Open's
// order, and Open's steps.
TEST_F(MenuCommandsTest, OpenWithAPathAsksOpensQuestionsInOrder) {
  struct Case {
    std::vector<MessageAnswer> answers;  // save offer, compile offer
    Trail trail;
    bool opened;
  };
  // Cancel at the save offer stops before the compile offer and opens nothing; answering No to
  // both goes on to open.
  const Case cases[] = {
      {{MessageAnswer::Cancel}, {"message:Changes not saved..."}, false},
      {{MessageAnswer::No, MessageAnswer::No}, {"message:Changes not saved...", "message:Compile..."}, true},
  };
  for (const Case& c : cases) {
    Env t;
    t.Project("/zon/shop.zon");
    t.doc_.image_dirty = true;
    t.doc_.not_compiled = true;
    for (auto a : c.answers) t.prompts_.AnswerMessage(a);
    t.commands_.OpenPathCommand("/zon/shop.zon");
    EXPECT_EQ(t.prompts_.Trail(), c.trail);
    EXPECT_EQ(t.view_.caption, c.opened ? "Zonemark - shop.zon" : "Zonemark");
    EXPECT_EQ(t.doc_.project_file_name, c.opened ? "shop.zon" : "");
    EXPECT_EQ(t.doc_.store.count(), c.opened ? 1 : 0);
    EXPECT_EQ(t.recent_.paths(), c.opened ? Paths{"/zon/shop.zon"} : Paths{});
  }
}

TEST_F(MenuCommandsTest, OpenRecentOfAMissingFileSaysSoAndTakesItOffTheList) {
  Project("/zon/a.zon");
  Project("/zon/b.zon");
  commands_.OpenPathCommand("/zon/a.zon");
  commands_.OpenPathCommand("/zon/b.zon");
  ASSERT_EQ(recent_.paths(), (Paths{"/zon/b.zon", "/zon/a.zon"}));
  view_.files["/zon/a.zon"] = false;  // deleted since
  // Marks changes so that a question would appear if Open Recent asked before checking the file.
  doc_.image_dirty = true;            // nothing is asked for a file that is not there
  commands_.OpenRecentCommand("/zon/a.zon");
  ASSERT_EQ(prompts_.Trail(), (Trail{"message:Open Recent"}));
  EXPECT_EQ(prompts_.log()[0].message.text,
            "The file '/zon/a.zon' could not be found. It has been removed from the list of recent files.");
  EXPECT_EQ(recent_.paths(), (Paths{"/zon/b.zon"}));
  EXPECT_EQ(ini_.keys["File1"], "/zon/b.zon");
  // The writer erased File2, so operator[] finds no key and gives an empty string.
  EXPECT_EQ(ini_.keys["File2"], "");
  EXPECT_EQ(view_.caption, "Zonemark - b.zon") << "the open document stays";
}

TEST_F(MenuCommandsTest, OpenRecentOfAnExistingFileOpensIt) {
  Project("/zon/a.zon");
  commands_.OpenRecentCommand("/zon/a.zon");
  EXPECT_TRUE(prompts_.Trail().empty());
  EXPECT_EQ(view_.caption, "Zonemark - a.zon");
  EXPECT_EQ(commands_.project_path(), "/zon/a.zon");
}

TEST_F(MenuCommandsTest, OpenedAndSavedFilesJoinTheListNewestFirst) {
  Project("/zon/a.zon");
  Project("/zon/b.zon");
  commands_.OpenPathCommand("/zon/a.zon");
  prompts_.AnswerFile("/zon/saved.zon");
  commands_.SaveCommand();
  commands_.OpenProjectFile("/zon/b.zon");
  commands_.OpenPathCommand("/zon/a.zon");
  EXPECT_EQ(recent_.paths(), (Paths{"/zon/a.zon", "/zon/b.zon", "/zon/saved.zon"}));
  // A file that is not a project, or whose image is missing, does not join.
  view_.files["/zon/bad.zon"] = true;
  commands_.OpenPathCommand("/zon/bad.zon");
  Project("/zon/noimage.zon", "/zon/gone.gif");
  view_.files["/zon/gone.gif"] = false;
  commands_.OpenPathCommand("/zon/noimage.zon");
  // Neither failed open joins the list, which still holds its three paths.
  EXPECT_EQ(recent_.paths().size(), 3u);
}

// A dropped image takes the place of the image dialog, after Create's questions.
TEST_F(MenuCommandsTest, CreateWithAnImageAsksCreatesQuestionsFirst) {
  doc_.image_dirty = true;
  doc_.not_compiled = true;
  doc_.store.Append(Rect());
  // Create asks about compiling first, then about saving, the reverse of Open's order.
  prompts_.AnswerMessage(MessageAnswer::No);  // compile
  prompts_.AnswerMessage(MessageAnswer::No);  // save
  commands_.CreateWithImage("/pics/dropped.gif");
  EXPECT_EQ(prompts_.Trail(), (Trail{"message:Compile...", "message:Changes not saved..."}));
  // The dropped image goes to LoadChosenImage, so the image dialog is never shown.
  EXPECT_EQ(view_.calls, (Trail{"LoadChosenImage /pics/dropped.gif"}));
  EXPECT_EQ(doc_.image_path, "/pics/dropped.gif");
  EXPECT_EQ(doc_.store.count(), 0);
  EXPECT_FALSE(doc_.image_dirty);

  prompts_ = ScriptedPrompts();
  view_.calls.clear();
  doc_.image_dirty = true;
  // Cancel at the save question stops Create before any image is loaded.
  prompts_.AnswerMessage(MessageAnswer::Cancel);  // save
  commands_.CreateWithImage("/pics/other.gif");
  EXPECT_TRUE(view_.calls.empty()) << "Cancel stops before the image";
}

TEST(RecentList, NewestFirstWithoutRepeatsAtMostEight) {
  struct Case {
    const char* name;
    Paths list;
    std::string added;
    Paths expected;
  };
  const Case cases[] = {
      {"empty", {}, "/a", {"/a"}},
      {"new goes first", {"/a", "/b"}, "/c", {"/c", "/a", "/b"}},
      {"a repeat moves up", {"/a", "/b", "/c"}, "/c", {"/c", "/a", "/b"}},
      {"first stays first", {"/a", "/b"}, "/a", {"/a", "/b"}},
      {"the ninth falls off",
       {"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"},
       "/9",
       {"/9", "/1", "/2", "/3", "/4", "/5", "/6", "/7"}},
      {"case counts", {"/A.zon"}, "/a.zon", {"/a.zon", "/A.zon"}},
  };
  // RecentListWith is a pure function of the list and the new path, so each case needs no
  // settings.
  for (const Case& c : cases) EXPECT_EQ(RecentListWith(c.list, c.added), c.expected) << c.name;
}

TEST(RecentList, ReadsSkipsGapsRepeatsAndWhatCannotComeBackWhole) {
  FakeIni ini;
  ini.keys = {{"File1", "/z/a.zon"}, {"File2", ""}, {"File3", "/z/b.zon"}, {"File4", "/z/a.zon"},
              {"File9", "/z/ninth.zon"}};
  RecentFiles recent = ini.Make();
  EXPECT_EQ(recent.paths(), (Paths{"/z/a.zon", "/z/b.zon"}));
  EXPECT_EQ(ini.writes, 0) << "reading writes nothing";

  recent.Add("/z/a.zon");
  // Adding the path already first leaves the list unchanged, so nothing is written.
  EXPECT_EQ(ini.writes, 0) << "an unchanged list is not written";
  recent.Add("/z/c.zon");
  EXPECT_EQ(ini.keys["File1"], "/z/c.zon");
  EXPECT_EQ(ini.keys["File2"], "/z/a.zon");
  EXPECT_EQ(ini.keys["File3"], "/z/b.zon");
  // The write renumbers the keys in list order and clears those past its end, including the old
  // repeat.
  EXPECT_EQ(ini.keys["File4"], "") << "the old repeat is cleared";
  EXPECT_EQ(ini.keys["File8"], "");

  for (const std::string& bad : {std::string(300, 'x'), std::string("/z/two\nlines.zon"), std::string("/z/end ")}) {
    // A path of 301 characters, one holding a line break and one ending in a space are not stored,
    // so the first entry stays.
    recent.Add("/" + bad);
    EXPECT_EQ(recent.paths().front(), "/z/c.zon") << "not storable: " << bad.substr(0, 20);
  }
  // Remove reports whether the path was on the list.
  EXPECT_FALSE(recent.Remove("/z/none.zon"));
  EXPECT_TRUE(recent.Remove("/z/a.zon"));
  EXPECT_EQ(recent.paths(), (Paths{"/z/c.zon", "/z/b.zon"}));
}

// Each change of the list is one write of the settings file, of the files
// there are: a kill between two writes cannot lose an entry, and no empty
// keys are left (an older file's empty ones go too).
TEST(RecentList, EachChangeIsOneWriteOfTheFilesThereAre) {
  test::TempFolder folder;
  const std::string ini = folder.File("Zonemark.ini");
  // The list holds two files followed by six empty keys, between two other sections that must stay
  // unchanged.
  test::TempFolder::Write(ini, "[General]\nTool Tips= 1\n[Recent Files]\nFile1=/z/a.zon\nFile2=/z/b.zon\n"
                               "File3=\nFile4=\nFile5=\nFile6=\nFile7=\nFile8=\n[Window]\nLeft=3\n");
  int writes = 0;
  RecentFiles recent([&](const std::string& section, const std::string& key) { return ReadSetting(ini, section, key); },
                     [&](const std::vector<SettingWrite>& values) {
                       ++writes;
                       WriteSettings(ini, values);
                     });
  recent.Add("/z/c.zon");
  EXPECT_EQ(writes, 1);
  // One write leaves only the three files there are and drops the old empty keys.
  EXPECT_EQ(test::TempFolder::Read(ini),
            "[General]\nTool Tips= 1\n[Recent Files]\nFile1=/z/c.zon\nFile2=/z/a.zon\nFile3=/z/b.zon\n"
            "[Window]\nLeft=3\n");
  EXPECT_TRUE(recent.Remove("/z/a.zon"));
  EXPECT_EQ(writes, 2);
  EXPECT_EQ(test::TempFolder::Read(ini),
            "[General]\nTool Tips= 1\n[Recent Files]\nFile1=/z/c.zon\nFile2=/z/b.zon\n[Window]\nLeft=3\n");
}

TEST(RecentList, ARelativePathIsKeptAsTheFullPathItNames) {
  FakeIni ini;
  RecentFiles recent = ini.Make();
  // Adding a relative name stores the absolute path it names, which starts with '/' and ends in
  // /shop.zon.
  recent.Add("shop.zon");
  ASSERT_EQ(recent.paths().size(), 1u);
  EXPECT_EQ(recent.paths()[0].front(), '/');
  EXPECT_NE(recent.paths()[0].find("/shop.zon"), std::string::npos);
}

}  // namespace
}  // namespace zm
