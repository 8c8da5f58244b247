// The compile command and the compile offer, driven by scripted answers.
#include "core/compile/compile_flow.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/compile/compile_dialogs.h"
#include "core/frame/paths.h"
#include "support/scripted_prompts.h"

namespace zm {
namespace {

namespace fs = std::filesystem;
using test::ScriptedPrompts;
using Trail = std::vector<std::string>;

// Records every text set, in order, so a test can check that nothing was copied or exactly which
// text was.
struct RecordingClipboard : Clipboard {
  std::vector<std::string> texts;
  void SetText(const std::string& utf8) override { texts.push_back(utf8); }
};

// Each fake writer returns a short tagged line built from the properties the dialog stored, so a
// test sees which writer ran and with what values. The map writers end with LF then CRLF, and the
// anchor writer is given the map file's name as its title (see the anchor expected in the
// server-side test).
CompileWriters FakeWriters() {
  CompileWriters w;
  w.client_side = [](const Document& d) { return "CLIENT " + d.props.map_name + "\r\n"; };
  w.ncsa_map = [](const Document& d) { return "NCSA " + d.props.default_URL + "\n\r\n"; };
  w.cern_map = [](const Document& d) { return "CERN " + d.props.default_URL + "\n\r\n"; };
  w.anchor = [](const Document& d, const std::string& title) {
    return "ANCHOR " + d.props.script_path + " " + title + "\r\n";
  };
  return w;
}

// Reads in binary so CRLF and Windows-1252 bytes are compared exactly as they were written.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class CompileFlowTest : public ::testing::Test {
 protected:
  // The folder name joins the process id and the test name, so separate runs and tests never share
  // a folder. It is removed before it is created, so leftovers from an aborted run cannot affect
  // the checks.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("zm-compile-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    doc_.image_loaded = true;
    doc_.image_path = "/pics/shop.gif";
    doc_.not_compiled = true;
    // format_prompt 0 skips the format choice dialog, and the default folder becomes the file
    // dialog's initial directory.
    settings_.format_prompt = 0;
    settings_.default_zon_path = dir_.string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A fresh flow over the fixture's members. The tests read doc_ afterwards to see the changes the
  // flow made.
  CompileFlow Flow() { return CompileFlow(doc_, settings_, prompts_, clipboard_, FakeWriters()); }

  // Presses OK on the client-side dialog with `name`.
  void ClientOk(std::string name) {
    // Queues the answer for the next dialog; PressOk must accept the name, or the answer fails the
    // test.
    prompts_.AnswerDialog([this, name](DialogModel& m) {
      auto& d = dynamic_cast<MapNameModel&>(m);
      d.map_name = name;
      ASSERT_TRUE(d.PressOk(prompts_));
    });
  }
  // Queues a server-side OK with the given default URL, format index and script path.
  void ServerOk(std::string url, int format, std::string script = "/cgi-bin/imagemap") {
    prompts_.AnswerDialog([this, url, format, script](DialogModel& m) {
      auto& d = dynamic_cast<ServerSideModel&>(m);
      d.default_url = url;
      d.server_format = format;
      d.script_path = script;
      ASSERT_TRUE(d.PressOk(prompts_));
    });
  }

  fs::path dir_;
  Document doc_;
  Settings settings_;
  ScriptedPrompts prompts_;
  RecordingClipboard clipboard_;
};

// Without an image only the "No Map Defined" message appears, even though format_prompt 1 would
// otherwise open the format choice.
TEST_F(CompileFlowTest, NoImageShowsNoMapDefinedAndNothingElse) {
  doc_.image_loaded = false;
  settings_.format_prompt = 1;
  auto flow = Flow();
  EXPECT_FALSE(flow.CompileImagemap());
  EXPECT_EQ(prompts_.Trail(), (Trail{"message:No Map Defined"}));
  const auto& m = prompts_.log()[0].message;
  EXPECT_EQ(m.text, "Please create a map to compile...");
  EXPECT_EQ(m.icon, MessageIcon::Exclamation);
  EXPECT_EQ(m.buttons, MessageButtons::Ok);
  EXPECT_TRUE(clipboard_.texts.empty());
}

TEST_F(CompileFlowTest, FormatPromptDecidesWhichDialogOpens) {
  struct Case {
    std::int16_t format_prompt, default_format;
    int chosen;  // the format picked in frmFormatChoice
    Trail trail;
  };
  // With format_prompt 0, default_imgmap_format picks the dialog directly (0 for map name, 1 for
  // server side). With 1, the choice dialog opens preselected to that default, and the chosen
  // format decides.
  const Case cases[] = {
      {0, 0, -1, {"dialog:frmMapName"}},
      {0, 1, -1, {"dialog:frmServerSide"}},
      {1, 0, 0, {"dialog:frmFormatChoice", "dialog:frmMapName"}},
      {1, 0, 1, {"dialog:frmFormatChoice", "dialog:frmServerSide"}},
      {1, 1, 0, {"dialog:frmFormatChoice", "dialog:frmMapName"}},
  };
  for (const auto& c : cases) {
    ScriptedPrompts prompts;
    settings_.format_prompt = c.format_prompt;
    settings_.default_imgmap_format = c.default_format;
    if (c.format_prompt == 1) {
      prompts.AnswerDialog([&](DialogModel& m) {
        auto& d = dynamic_cast<FormatChoiceModel&>(m);
        EXPECT_EQ(d.format, c.default_format) << "preselected from default_imgmap_format";
        d.format = c.chosen;
        d.Ok();
      });
    }
    // Cancels whichever of the two dialogs opens, so every case ends cancelled with cancel_flag
    // set.
    prompts.AnswerDialog([](DialogModel& m) {
      if (auto* d = dynamic_cast<MapNameModel*>(&m)) d->Cancel();
      if (auto* d = dynamic_cast<ServerSideModel*>(&m)) d->Cancel();
    });
    CompileFlow flow(doc_, settings_, prompts, clipboard_, FakeWriters());
    EXPECT_FALSE(flow.CompileImagemap());
    EXPECT_EQ(prompts.Trail(), c.trail) << c.format_prompt << c.default_format << c.chosen;
    // Exhausted means every queued answer was used; none was left over for a dialog that never
    // opened.
    EXPECT_TRUE(prompts.Exhausted());
    EXPECT_TRUE(doc_.cancel_flag);
  }
}

TEST_F(CompileFlowTest, ClosingTheFormatChoiceStopsTheCompile) {
  settings_.format_prompt = 1;
  prompts_.AnswerDialog([](DialogModel& m) { dynamic_cast<FormatChoiceModel&>(m).Cancel(); });
  auto flow = Flow();
  EXPECT_FALSE(flow.CompileImagemap());
  EXPECT_EQ(prompts_.Trail(), (Trail{"dialog:frmFormatChoice"}));
  EXPECT_TRUE(clipboard_.texts.empty());
}

// The client-side path copies the client writer's text and marks the image dirty, but leaves
// not_compiled set.
TEST_F(CompileFlowTest, ClientSidePutsTextOnClipboardAndKeepsNotCompiled) {
  ClientOk("shop");
  auto flow = Flow();
  EXPECT_TRUE(flow.CompileImagemap());
  EXPECT_EQ(prompts_.Trail(), (Trail{"dialog:frmMapName", "message:ImageMap code compiled."}));
  const auto& m = prompts_.log()[1].message;
  EXPECT_EQ(m.text,
            "Code for your imagemap has been placed in the clipboard. Please use the Paste function in your editor to "
            "add this code to your HTML document. Make sure a copy of the GIF image is available on your server.");
  EXPECT_EQ(m.icon, MessageIcon::Information);
  EXPECT_EQ(clipboard_.texts, (std::vector<std::string>{"CLIENT shop\r\n"}));
  EXPECT_TRUE(doc_.not_compiled);
  EXPECT_TRUE(doc_.image_dirty);
  EXPECT_FALSE(doc_.cancel_flag);
  EXPECT_EQ(flow.imgmap_format(), 0);
}

// An empty name is refused with a message, and the dialog stays open with focus back on
// txtMapName. A single space is accepted and stored as typed.
TEST_F(CompileFlowTest, MapNameDialogRefusesAnEmptyNameButTakesSpaces) {
  doc_.props.map_name = "old";
  prompts_.AnswerDialog([this](DialogModel& m) {
    auto& d = dynamic_cast<MapNameModel&>(m);
    EXPECT_EQ(d.map_name, "old");
    d.map_name.clear();
    EXPECT_FALSE(d.PressOk(prompts_));
    EXPECT_EQ(d.focus, "txtMapName");
    EXPECT_EQ(d.outcome, DialogOutcome::Open);
    d.map_name = " ";
    EXPECT_TRUE(d.PressOk(prompts_));
  });
  auto flow = Flow();
  EXPECT_TRUE(flow.CompileImagemap());
  EXPECT_EQ(prompts_.Trail(), (Trail{"dialog:frmMapName", "message:Map Name", "message:ImageMap code compiled."}));
  EXPECT_EQ(prompts_.log()[1].message.text, "Please enter a Map Name");
  EXPECT_EQ(prompts_.log()[1].message.icon, MessageIcon::None);
  EXPECT_EQ(doc_.props.map_name, " ");
}

// Load fills the dialog from the document's properties. After Cancel, Ok() returns false. Store
// still writes all six fields, taking tag values in the order alt, border, horizontal space,
// vertical space, alignment, and marks the image dirty.
TEST_F(CompileFlowTest, MapNameDialogStoresAllSixFieldsOnlyOnOk) {
  MapNameModel d;
  doc_.props.img_alt_description = "Our shop";
  doc_.props.img_alignment = "weird";
  d.Load(doc_);
  EXPECT_EQ(d.tag.alt_description, "Our shop");
  EXPECT_EQ(d.tag.alignment, "weird");
  EXPECT_EQ(d.focus, "txtMapName");
  d.map_name = "m";
  d.tag = {"alt", "1", "2", "3", "left"};
  Document untouched = doc_;
  d.Cancel();
  EXPECT_EQ(d.outcome, DialogOutcome::Cancel);
  ASSERT_FALSE(d.Ok());
  d.Store(doc_);
  EXPECT_EQ(doc_.props.map_name, "m");
  EXPECT_EQ(doc_.props.img_alt_description, "alt");
  EXPECT_EQ(doc_.props.img_border_width, "1");
  EXPECT_EQ(doc_.props.img_horz_space, "2");
  EXPECT_EQ(doc_.props.img_vert_space, "3");
  EXPECT_EQ(doc_.props.img_alignment, "left");
  EXPECT_TRUE(doc_.image_dirty);
}

// Cancelling the map name dialog leaves image_dirty false, copies nothing, and opens nothing else.
TEST_F(CompileFlowTest, ClientCancelLeavesEverything) {
  doc_.image_dirty = false;
  prompts_.AnswerDialog([](DialogModel& m) { dynamic_cast<MapNameModel&>(m).Cancel(); });
  auto flow = Flow();
  EXPECT_FALSE(flow.CompileImagemap());
  EXPECT_TRUE(clipboard_.texts.empty());
  EXPECT_FALSE(doc_.image_dirty);
  EXPECT_TRUE(doc_.not_compiled);
  EXPECT_EQ(prompts_.Trail(), (Trail{"dialog:frmMapName"}));
}

TEST_F(CompileFlowTest, ServerSideDialogPreselectsAndFallsBack) {
  struct Case {
    int server_format;
    std::int16_t default_server_format;
    std::string script_path, default_script;
    int expect_format;
    std::string expect_script;
  };
  // A server_format of -1 falls back to default_server_format, and an empty script path falls back
  // to the settings' default script path. When the document has its own values, they are kept even
  // if the settings differ.
  const Case cases[] = {
      {-1, 1, "", "/cgi-bin/def", 1, "/cgi-bin/def"},
      {-1, 0, "", "", 0, ""},
      {0, 1, "/mine", "/cgi-bin/def", 0, "/mine"},
      {1, 0, "/mine", "", 1, "/mine"},
  };
  for (const auto& c : cases) {
    doc_.server_format = c.server_format;
    doc_.props.script_path = c.script_path;
    doc_.props.default_URL = "index.htm";
    settings_.default_server_format = c.default_server_format;
    settings_.default_script_path = c.default_script;
    ServerSideModel d;
    d.Load(doc_, settings_);
    EXPECT_EQ(d.server_format, c.expect_format);
    EXPECT_EQ(d.script_path, c.expect_script);
    EXPECT_EQ(d.default_url, "index.htm");
    EXPECT_EQ(d.focus, "txtDefault");
  }
}

// For each format the flow goes server-side dialog, then the save dialog, then the success
// message. The map file holds the writer's text, and the clipboard holds the anchor built from the
// script path and the map file's name. The first sentence of the message depends on the format. On
// success not_compiled is cleared, and the chosen format and script path are stored.
TEST_F(CompileFlowTest, ServerSideWritesMapFileAndAnchor) {
  struct Case {
    int format;
    std::string file_text, first_sentence;
  };
  const Case cases[] = {
      {0, "NCSA index.htm\n\r\n", "HTML code for your imagemap has been placed in the clipboard. "},
      {1, "CERN index.htm\n\r\n", "The HTML code for your imagemap has been placed in the clipboard. "},
  };
  settings_.default_imgmap_format = 1;
  for (const auto& c : cases) {
    ScriptedPrompts prompts;
    RecordingClipboard clipboard;
    doc_.not_compiled = true;
    doc_.image_dirty = false;
    prompts.AnswerDialog([&](DialogModel& m) {
      auto& d = dynamic_cast<ServerSideModel&>(m);
      d.default_url = "index.htm";
      d.server_format = c.format;
      d.script_path = "/cgi-bin/imagemap";
      ASSERT_TRUE(d.PressOk(prompts));
    });
    fs::path map = dir_ / "shop.map";
    prompts.AnswerFile(map.string());
    CompileFlow flow(doc_, settings_, prompts, clipboard, FakeWriters());
    EXPECT_TRUE(flow.CompileImagemap());
    EXPECT_EQ(prompts.Trail(),
              (Trail{"dialog:frmServerSide", "save:Compile to Map File", "message:ImageMap code compiled."}));
    const auto& f = prompts.log()[1].file;
    EXPECT_EQ(f.filter, "Map Files (*.map)|*.map");
    EXPECT_EQ(f.init_dir, dir_.string());
    EXPECT_EQ(f.filter_index, 1);
    EXPECT_EQ(f.default_ext, "map");
    EXPECT_EQ(f.file_name, "");
    EXPECT_TRUE(f.flags & kFlagOverwritePrompt);
    EXPECT_TRUE(f.flags & kFlagHideReadOnly);
    EXPECT_EQ(ReadAll(map), c.file_text);
    EXPECT_EQ(clipboard.texts, (std::vector<std::string>{"ANCHOR /cgi-bin/imagemap shop.map\r\n"}));
    const auto& m = prompts.log()[2].message;
    EXPECT_EQ(m.text, c.first_sentence +
                          "Please use the Paste function in your editor to add this code to your HTML document. "
                          "The imagemap file shop.map has been generated successfully.");
    EXPECT_EQ(m.icon, MessageIcon::Information);
    EXPECT_FALSE(doc_.not_compiled);
    EXPECT_TRUE(doc_.image_dirty);
    EXPECT_EQ(doc_.server_format, c.format);
    EXPECT_EQ(doc_.props.script_path, "/cgi-bin/imagemap");
  }
}

// An empty default URL is refused with a message and focus goes back to txtDefault; the later
// Cancel leaves the image clean.
TEST_F(CompileFlowTest, ServerSideDialogRefusesAnEmptyDefaultUrl) {
  settings_.default_imgmap_format = 1;
  prompts_.AnswerDialog([this](DialogModel& m) {
    auto& d = dynamic_cast<ServerSideModel&>(m);
    d.default_url.clear();
    EXPECT_FALSE(d.PressOk(prompts_));
    EXPECT_EQ(d.focus, "txtDefault");
    d.Cancel();
  });
  auto flow = Flow();
  EXPECT_FALSE(flow.CompileImagemap());
  EXPECT_EQ(prompts_.Trail(), (Trail{"dialog:frmServerSide", "message:Default URL"}));
  EXPECT_EQ(prompts_.log()[1].message.text, "Please enter a Default URL");
  EXPECT_FALSE(doc_.image_dirty);
}

// Cancelling the save dialog sets cancel_flag, keeps not_compiled, and copies nothing, since the
// anchor is only copied after a successful write.
TEST_F(CompileFlowTest, CancelledMapDialogWritesNothing) {
  settings_.default_imgmap_format = 1;
  ServerOk("index.htm", 0);
  prompts_.CancelFile();
  auto flow = Flow();
  EXPECT_FALSE(flow.CompileImagemap());
  EXPECT_TRUE(doc_.cancel_flag);
  EXPECT_TRUE(doc_.not_compiled);
  EXPECT_TRUE(clipboard_.texts.empty());
  EXPECT_EQ(prompts_.Trail(), (Trail{"dialog:frmServerSide", "save:Compile to Map File"}));
}

// The parent folder does not exist, so the write fails. The message names the path, the compile
// counts as cancelled, and no file is created.
TEST_F(CompileFlowTest, UnwritableMapFileIsReportedAndCountsAsNotDone) {
  settings_.default_imgmap_format = 1;
  ServerOk("index.htm", 0);
  fs::path map = dir_ / "missing-folder" / "shop.map";
  prompts_.AnswerFile(map.string());
  auto flow = Flow();
  EXPECT_FALSE(flow.CompileImagemap());
  EXPECT_EQ(prompts_.Trail(),
            (Trail{"dialog:frmServerSide", "save:Compile to Map File", "message:Compile to Map File"}));
  const auto& m = prompts_.log()[2].message;
  EXPECT_NE(m.text.find(map.string()), std::string::npos);
  EXPECT_NE(m.text.find("could not be written"), std::string::npos);
  EXPECT_EQ(m.icon, MessageIcon::Exclamation);
  EXPECT_TRUE(doc_.not_compiled);
  EXPECT_TRUE(doc_.cancel_flag);
  EXPECT_TRUE(clipboard_.texts.empty());
  EXPECT_FALSE(fs::exists(map));
}

// The imagemap's own files are never a map file: the overwrite question
// has been answered by then, so the compile refuses by name and writes nothing.
TEST_F(CompileFlowTest, AMapFileIsNeverWrittenOverTheProjectOrThePicture) {
  settings_.default_imgmap_format = 1;
  const fs::path project = dir_ / "shop.zon", picture = dir_ / "shop.gif";
  std::ofstream(project) << "project";
  std::ofstream(picture) << "GIF89a";
  // A symlink named link.map that points to the picture is refused as the picture, the third case
  // below.
  fs::create_symlink("shop.gif", dir_ / "link.map");
  doc_.image_path = picture.string();
  struct Case {
    fs::path chosen;
    std::string text;
  };
  const Case cases[] = {
      {project, "'shop.zon' is this imagemap's project; choose another name. Nothing was compiled."},
      {picture, "'shop.gif' is this imagemap's picture; choose another name. Nothing was compiled."},
      {dir_ / "link.map", "'link.map' is this imagemap's picture; choose another name. Nothing was compiled."},
  };
  for (const Case& c : cases) {
    ScriptedPrompts prompts;
    prompts.AnswerDialog([&](DialogModel& m) {
      auto& d = dynamic_cast<ServerSideModel&>(m);
      d.default_url = "index.htm";
      ASSERT_TRUE(d.PressOk(prompts));
    });
    prompts.AnswerFile(c.chosen.string());
    doc_.not_compiled = true;
    doc_.cancel_flag = false;
    CompileFlow flow(doc_, settings_, prompts, clipboard_, FakeWriters());
    // Supplies the project's path so the flow can tell that the chosen map file would be the
    // project itself.
    flow.set_project_path([&] { return project.string(); });
    EXPECT_FALSE(flow.CompileImagemap());
    EXPECT_EQ(prompts.Trail(), (Trail{"dialog:frmServerSide", "save:Compile to Map File", "message:Compile to Map File"}));
    EXPECT_EQ(prompts.log()[2].message.text, c.text);
    EXPECT_TRUE(doc_.not_compiled);
    EXPECT_TRUE(doc_.cancel_flag);
  }
  EXPECT_EQ(ReadAll(project), "project");
  EXPECT_EQ(ReadAll(picture), "GIF89a");
  EXPECT_TRUE(clipboard_.texts.empty());
}

TEST_F(CompileFlowTest, FullDiskIsReportedThroughTheWriter) {
  settings_.default_imgmap_format = 1;
  ServerOk("index.htm", 1);
  prompts_.AnswerFile((dir_ / "x.map").string());
  auto flow = Flow();
  // Replaces the real file write; the writer's error text must appear in the last message, and
  // nothing is copied.
  flow.set_file_writer([](const std::string&, const std::string&) {
    return FileWriteOutcome{false, "No space left on device"};
  });
  EXPECT_FALSE(flow.CompileImagemap());
  EXPECT_NE(prompts_.log().back().message.text.find("No space left on device"), std::string::npos);
  EXPECT_TRUE(doc_.not_compiled);
  EXPECT_TRUE(clipboard_.texts.empty());
}

TEST_F(CompileFlowTest, MapTextIsWrittenAsWindows1252AndRefusedWhenItCannotBe) {
  settings_.default_imgmap_format = 1;
  // Two compiles on one flow use the queued answers in order. The first writes é as byte 0xE9; the
  // second has no Windows-1252 byte for its URL, so no b.map is created.
  ServerOk("caf\xC3\xA9.htm", 0);  // é
  prompts_.AnswerFile((dir_ / "a.map").string());
  ServerOk("\xE2\x98\x83.htm", 0);  // a snowman has no Windows-1252 byte
  prompts_.AnswerFile((dir_ / "b.map").string());
  auto flow = Flow();
  EXPECT_TRUE(flow.CompileImagemap());
  EXPECT_EQ(ReadAll(dir_ / "a.map"), "NCSA caf\xE9.htm\n\r\n");
  // The first compile cleared not_compiled, so it is set again before the second run.
  doc_.not_compiled = true;
  EXPECT_FALSE(flow.CompileImagemap());
  EXPECT_FALSE(fs::exists(dir_ / "b.map"));
  EXPECT_EQ(prompts_.log().back().message.title, "Compile to Map File");
  EXPECT_TRUE(doc_.not_compiled);
}

// A URL with a line break would split the HTML or a map line: the compile
// stops with a message naming the region, before anything is copied or written.
TEST_F(CompileFlowTest, AControlCharacterInAUrlStopsTheCompile) {
  RegionRecord r;
  r.kind = kKindRectangle;
  r.width = r.height = 150;
  r.url = "fine.htm";
  doc_.store.Append(r);
  // The second region's URL holds CRLF followed by a complete forged map line; it must stop the
  // compile rather than be written.
  r.url = "evil.htm\r\ncircle  http://elsewhere/  0,0 99,99";
  doc_.store.Append(r);
  const std::string text =
      "Region 2's URL holds a carriage return (0x0D), which would break the compiled %s. "
      "Please change it and compile again.";
  for (int format : {0, 1}) {
    settings_.default_imgmap_format = static_cast<std::int16_t>(format);
    // The fixture's prompts carry over between the two formats, so only trail entries after this
    // length belong to the current round.
    const std::size_t before = prompts_.Trail().size();
    if (format == 0) ClientOk("n");
    else ServerOk("index.htm", 0);
    auto flow = Flow();
    EXPECT_FALSE(flow.CompileImagemap());
    const Trail trail = prompts_.Trail();
    EXPECT_EQ(Trail(trail.begin() + static_cast<long>(before), trail.end()),
              (Trail{format == 0 ? "dialog:frmMapName" : "dialog:frmServerSide", "message:ImageMap code not compiled."}));
    const auto& m = prompts_.log().back().message;
    char expected[300];
    // The message template is filled with "HTML" for the client-side format and "map file" for the
    // server-side one.
    std::snprintf(expected, sizeof expected, text.c_str(), format == 0 ? "HTML" : "map file");
    EXPECT_EQ(m.text, expected);
    EXPECT_EQ(m.icon, MessageIcon::Exclamation);
    EXPECT_TRUE(clipboard_.texts.empty());
    EXPECT_FALSE(fs::exists(dir_ / "x.map"));
    EXPECT_TRUE(doc_.not_compiled);
    EXPECT_TRUE(doc_.cancel_flag);
  }
}

TEST_F(CompileFlowTest, OfferCompileAsksOnlyWhenNotCompiled) {
  struct Case {
    bool not_compiled;
    std::optional<MessageAnswer> answer;
    Trail trail;
  };
  // With not_compiled false nothing is asked and the result is empty. No asks only the question,
  // and Yes goes on to run the compile.
  const Case cases[] = {
      {false, std::nullopt, {}},
      {true, MessageAnswer::No, {"message:Compile..."}},
      {true, MessageAnswer::Yes, {"message:Compile...", "dialog:frmMapName", "message:ImageMap code compiled."}},
  };
  for (const auto& c : cases) {
    ScriptedPrompts prompts;
    RecordingClipboard clipboard;
    doc_.not_compiled = c.not_compiled;
    if (c.answer) prompts.AnswerMessage(*c.answer);
    if (c.answer == MessageAnswer::Yes) {
      prompts.AnswerDialog([&](DialogModel& m) {
        auto& d = dynamic_cast<MapNameModel&>(m);
        d.map_name = "n";
        d.Ok();
      });
    }
    CompileFlow flow(doc_, settings_, prompts, clipboard, FakeWriters());
    EXPECT_EQ(flow.OfferCompile(), c.answer);
    EXPECT_EQ(prompts.Trail(), c.trail);
    if (c.answer) {
      const auto& m = prompts.log()[0].message;
      EXPECT_EQ(m.text, "Do you want to compile this image map?");
      EXPECT_EQ(m.buttons, MessageButtons::YesNo);
      EXPECT_EQ(m.icon, MessageIcon::None);
    }
  }
}

// A 5000-byte file is replaced whole by the shorter text, and no temporary file is left beside it.
TEST_F(CompileFlowTest, AtomicWriteReplacesWholeOrLeavesAsItWas) {
  fs::path p = dir_ / "m.map";
  { std::ofstream(p) << std::string(5000, 'x'); }
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(p.string(), "short\n", &error)) << error;
  EXPECT_EQ(ReadAll(p), "short\n");
  // Nothing but the target is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);

  // A target that cannot be replaced keeps what it holds.
  fs::path blocked = dir_ / "blocked.map";
  // A directory at the target path cannot be replaced: the call returns false with an error, the
  // directory and its contents stay, and the folder still holds just m.map and blocked.map.
  fs::create_directories(blocked / "inside");
  error.clear();
  EXPECT_FALSE(WriteFileAtomically(blocked.string(), "new", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(fs::is_directory(blocked / "inside"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);

  // An empty path fails even when no error string is passed.
  EXPECT_FALSE(WriteFileAtomically("", "x"));
}

}  // namespace
}  // namespace zm
