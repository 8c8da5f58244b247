// Compiling to HTML5 in the editor: the command, the question before areas
// that cannot work, the warning count, and the Compile button's client side
// with [General] Client Output=html5.
#include "core/compile/html5_compile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "core/compile/compile_dialogs.h"
#include "core/compile/compile_flow.h"
#include "core/compile/html5_writer.h"
#include "support/scripted_prompts.h"
#include "worked_example.h"

namespace zm {
namespace {

using test::ScriptedPrompts;
using Trail = std::vector<std::string>;

// Keeps every text set, in order, so tests can count the copies and compare the exact output.
struct RecordingClipboard : Clipboard {
  std::vector<std::string> texts;
  void SetText(const std::string& utf8) override { texts.push_back(utf8); }
};

// Every test starts with a loaded image and the worked example with alt text on all three regions
// and an empty target on region 2.
class Html5CompileTest : public ::testing::Test {
 protected:
  Html5CompileTest() {
    doc.image_loaded = true;
    doc.image_path = "/pics/shop.gif";
    doc.store = test::WorkedExampleStore();
    doc.store.region(1).alt = "Products";
    doc.store.region(2).alt = "Contact us";
    doc.store.region(3).alt = "Map";
    doc.store.region(2).target = "";
  }
  // Queues the answer to the next dialog: it fills in the name and the tag's alt text and presses
  // OK; the ASSERT inside the lambda only leaves the lambda if OK is refused.
  void MapNameOk(std::string name, std::string alt = "Our shop") {
    prompts.AnswerDialog([this, name, alt](DialogModel& m) {
      auto& d = dynamic_cast<MapNameModel&>(m);
      d.map_name = name;
      d.tag.alt_description = alt;
      ASSERT_TRUE(d.PressOk(prompts));
    });
  }
  // Reads the newest prompt, so the log must not be empty when it is called.
  const std::string& LastText() const { return prompts.log().back().text; }

  Document doc;
  ScriptedPrompts prompts;
  RecordingClipboard clipboard;
  const PixelSize size{640, 480};
};

// With no fault, the map name dialog is followed directly by the success message, with no question
// in between.
TEST_F(Html5CompileTest, CleanMapGoesToTheClipboard) {
  MapNameOk("shop");
  EXPECT_TRUE(CompileHtml5(doc, prompts, clipboard, size));
  EXPECT_EQ(prompts.Trail(), (Trail{"dialog:frmMapName", "message:ImageMap code compiled."}));
  EXPECT_NE(LastText().find("The checker found no warnings."), std::string::npos) << LastText();
  ASSERT_EQ(clipboard.texts.size(), 1u);
  // The clipboard gets exactly WriteHtml5's output, given the image's file name without its
  // directory.
  EXPECT_EQ(clipboard.texts[0], WriteHtml5(doc.store, doc.props, "shop.gif", size));
  EXPECT_TRUE(doc.image_dirty);  // the map name dialog's OK, as for the classic output
}

// The two warnings are region 3's empty alt and the empty alt description set in the map name
// dialog.
TEST_F(Html5CompileTest, WarningsAreCounted) {
  doc.store.region(3).alt = "";
  MapNameOk("shop", "");
  EXPECT_TRUE(CompileHtml5(doc, prompts, clipboard, size));
  EXPECT_NE(LastText().find("The checker found 2 warnings; Check Imagemap lists them."), std::string::npos)
      << LastText();
}

// Region 3 is a polygon, so zeroing its box width is not a fault, and region 2 is the area the
// question names.
TEST_F(Html5CompileTest, AreasThatCannotWorkAreNamedFirst) {
  doc.store.region(3).width = 0;  // a polygon's box means nothing
  // 7 twips across is less than one pixel at 15 twips per pixel.
  doc.store.region(2).width = doc.store.region(2).height = 7;  // radius 0
  // Prompts and clipboard are reset each pass, so each answer is judged on its own log and copies.
  for (MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
    prompts = ScriptedPrompts();
    clipboard.texts.clear();
    MapNameOk("shop");
    prompts.AnswerMessage(answer);
    EXPECT_EQ(CompileHtml5(doc, prompts, clipboard, size), answer == MessageAnswer::Yes);
    // Entry 0 of the log is the map name dialog; entry 1 is the question.
    const auto& q = prompts.log()[1];
    EXPECT_EQ(q.title, "Compile HTML5");
    EXPECT_EQ(q.text, "Some areas cannot be used in a browser (first: region 2, zero radius). Compile anyway?");
    EXPECT_EQ(q.message.buttons, MessageButtons::YesNo);
    EXPECT_EQ(clipboard.texts.size(), answer == MessageAnswer::Yes ? 1u : 0u);
    // Answering No both stops the compile and sets cancel_flag; Yes copies the HTML and leaves the
    // flag clear.
    EXPECT_EQ(doc.cancel_flag, answer == MessageAnswer::No);
  }
}

// Without an image, only the "No Map Defined" message appears, before any dialog.
TEST_F(Html5CompileTest, NoImageOrCancelCompilesNothing) {
  doc.image_loaded = false;
  EXPECT_FALSE(CompileHtml5(doc, prompts, clipboard, size));
  EXPECT_EQ(prompts.Trail(), (Trail{"message:No Map Defined"}));
  doc.image_loaded = true;
  prompts = ScriptedPrompts();
  // Cancelling the map name dialog also sets cancel_flag and copies nothing.
  prompts.AnswerDialog([](DialogModel& m) { dynamic_cast<MapNameModel&>(m).Cancel(); });
  EXPECT_FALSE(CompileHtml5(doc, prompts, clipboard, size));
  EXPECT_TRUE(doc.cancel_flag);
  EXPECT_TRUE(clipboard.texts.empty());
}

// The stub client_side writer returns a marker text, so the Classic setting is told apart from the
// web forms by its output alone.
TEST_F(Html5CompileTest, CompileButtonUsesTheFormTheSettingNames) {
  Settings settings;
  settings.format_prompt = 0;
  CompileWriters writers;
  writers.client_side = [](const Document&) { return std::string("CLASSIC\r\n"); };
  writers.image_size = [this] { return std::optional<PixelSize>(size); };
  for (WebForm form : {WebForm::Classic, WebForm::Html5, WebForm::SvgOverlay, WebForm::Html5Responsive}) {
    settings.client_output = form;
    clipboard.texts.clear();
    // Set before each pass to show that a client-side compile leaves it untouched.
    doc.not_compiled = true;
    // A new CompileFlow per pass, so each pass reads the client_output just set.
    CompileFlow flow(doc, settings, prompts, clipboard, writers);
    MapNameOk("shop");
    EXPECT_TRUE(flow.CompileImagemap());
    ASSERT_EQ(clipboard.texts.size(), 1u);
    EXPECT_EQ(clipboard.texts[0], form == WebForm::Classic ? "CLASSIC\r\n" : *WriteWebForm(form, doc, size))
        << WebFormName(form);
    EXPECT_TRUE(doc.not_compiled);  // a client-side compile leaves it set either way
  }
}

// ---- File > Compile Responsive... -------------------------------------------------------

class CompileResponsiveTest : public Html5CompileTest {
 protected:
  // Runs the command with the fixture's own settings and settings file, which persist across the
  // steps of a test.
  bool Run() { return CompileResponsive(doc, prompts, clipboard, size, settings, ini); }
  // A settings file that was never written cannot be opened and reads as the empty string, which
  // the first step expects.
  std::string Ini() const {
    std::ifstream in(ini);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Removing the file after each test keeps a remembered form from leaking into a later run with
  // the same name.
  void TearDown() override { std::remove(ini.c_str()); }

  Settings settings;
  // One file per test: ctest runs the tests of this suite side by side.
  std::string ini = ::testing::TempDir() + "responsive_form_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                    std::to_string(::getpid()) + ".ini";
};

// The form asked first, offered as remembered; a different choice is
// remembered in the settings file; then the map name and the clipboard.
TEST_F(CompileResponsiveTest, AsksTheFormAndRemembersAChange) {
  // choice is the index answered, form the resulting setting, offered the default index the
  // question must show, and ini_after the whole settings file afterwards.
  struct Step {
    int choice;
    WebForm form;
    int offered;
    const char* ini_after;
  };
  // Traced: choosing 0 on the default leaves the file empty; choosing 1 writes html5-responsive;
  // the third step is then offered 1; choosing 0 afterwards writes svg explicitly.
  const Step steps[] = {
      {0, WebForm::SvgOverlay, 0, ""},  // the default again: nothing written
      {1, WebForm::Html5Responsive, 0, "[General]\nResponsive Form=html5-responsive\n"},
      {1, WebForm::Html5Responsive, 1, "[General]\nResponsive Form=html5-responsive\n"},
      {0, WebForm::SvgOverlay, 1, "[General]\nResponsive Form=svg\n"},
  };
  // Only prompts and clipboard are reset; settings and the file carry each step's choice into the
  // next.
  for (const Step& s : steps) {
    prompts = ScriptedPrompts();
    clipboard.texts.clear();
    prompts.AnswerChoice(s.choice);
    MapNameOk("shop");
    EXPECT_TRUE(Run());
    ASSERT_EQ(prompts.choices().size(), 1u);
    const ChoiceRequest& asked = prompts.choices()[0];
    EXPECT_EQ(asked.title, "Compile Responsive");
    EXPECT_EQ(asked.text, kResponsiveQuestion);
    EXPECT_EQ(asked.items.size(), 2u);
    EXPECT_EQ(asked.default_index, s.offered);
    EXPECT_EQ(settings.responsive_form, s.form);
    EXPECT_EQ(Ini(), s.ini_after);
    ASSERT_EQ(clipboard.texts.size(), 1u);
    EXPECT_EQ(clipboard.texts[0], *WriteWebForm(s.form, doc, size));
    // The success message names the form chosen.
    EXPECT_NE(LastText().find(s.form == WebForm::SvgOverlay ? "Responsive HTML code (an SVG overlay) for your"
                                                            : "Responsive HTML5 code (a rescaling map) for your"),
              std::string::npos)
        << LastText();
  }
}

// Three exits: no image, where nothing is asked; Cancel on the choice; and Cancel on the map name
// dialog.
TEST_F(CompileResponsiveTest, CancelAnywhereCompilesNothing) {
  doc.image_loaded = false;
  EXPECT_FALSE(Run());
  EXPECT_EQ(prompts.Trail(), (Trail{"message:No Map Defined"}));
  EXPECT_TRUE(prompts.choices().empty());
  doc.image_loaded = true;

  prompts = ScriptedPrompts();
  // nullopt answers the choice with Cancel, so the map name dialog must never open.
  prompts.AnswerChoice(std::nullopt);
  EXPECT_FALSE(Run());
  EXPECT_TRUE(doc.cancel_flag);
  EXPECT_EQ(prompts.Trail(), (Trail{"choose:Compile Responsive"})) << "no map name dialog after the choice's Cancel";

  prompts = ScriptedPrompts();
  // The choice is stored before the map name dialog, so cancelling the dialog still leaves the new
  // form in the settings.
  prompts.AnswerChoice(1);
  prompts.AnswerDialog([](DialogModel& m) { dynamic_cast<MapNameModel&>(m).Cancel(); });
  EXPECT_FALSE(Run());
  EXPECT_TRUE(doc.cancel_flag);
  EXPECT_TRUE(clipboard.texts.empty());
  EXPECT_EQ(settings.responsive_form, WebForm::Html5Responsive) << "the choice made is kept";
}

// The question about unusable areas appears under the command's title, after both the choice and
// the map name dialog.
TEST_F(CompileResponsiveTest, AreasThatCannotWorkAreNamedUnderItsTitle) {
  doc.store.region(2).width = doc.store.region(2).height = 7;  // radius 0
  prompts.AnswerChoice(0);
  MapNameOk("shop");
  prompts.AnswerMessage(MessageAnswer::No);
  EXPECT_FALSE(Run());
  ASSERT_EQ(prompts.Trail(), (Trail{"choose:Compile Responsive", "dialog:frmMapName", "message:Compile Responsive"}));
  EXPECT_EQ(prompts.log()[2].text,
            "Some areas cannot be used in a browser (first: region 2, zero radius). Compile anyway?");
  EXPECT_TRUE(clipboard.texts.empty());
}

// The compile gate stops both menu commands as it stops Compile: a line
// feed in a URL would break the HTML, so nothing reaches the clipboard.
TEST_F(CompileResponsiveTest, AControlCharacterStopsCompileHtml5AndCompileResponsive) {
  // A line feed in region 3's URL; menu 0 runs Compile HTML5 and menu 1 runs Compile Responsive
  // with the first form chosen.
  doc.store.region(3).url = "map.htm\nx";
  const char* refusal =
      "Region 3's URL holds a line feed (0x0A), which would break the compiled HTML. Please change it and "
      "compile again.";
  for (int menu : {0, 1}) {
    prompts = ScriptedPrompts();
    // Cleared each pass so the check below shows that this pass's refusal set it.
    doc.cancel_flag = false;
    if (menu == 1) prompts.AnswerChoice(0);
    MapNameOk("shop");
    EXPECT_FALSE(menu == 0 ? CompileHtml5(doc, prompts, clipboard, size) : Run());
    // The refusal is the last prompt, shown with an exclamation icon, and nothing is copied.
    EXPECT_EQ(prompts.Trail().back(), "message:ImageMap code not compiled.");
    EXPECT_EQ(LastText(), refusal);
    EXPECT_EQ(prompts.log().back().message.icon, MessageIcon::Exclamation);
    EXPECT_TRUE(clipboard.texts.empty());
    EXPECT_TRUE(doc.cancel_flag);
  }
}

// The overlay is drawn in the image's own pixels: without its size there is
// nothing to write, and nothing is placed.
TEST_F(Html5CompileTest, SvgOverlayNeedsTheImageSize) {
  // Without the image size the SVG overlay gets no text at all, and DeliverWebForm reports that in
  // a message and returns false.
  EXPECT_EQ(WriteWebForm(WebForm::SvgOverlay, doc, std::nullopt), std::nullopt);
  doc.props.map_name = "shop";
  EXPECT_FALSE(DeliverWebForm(WebForm::SvgOverlay, doc, prompts, clipboard, std::nullopt));
  EXPECT_EQ(LastText(), "The size of the image is not known, so the SVG overlay cannot be written.");
  EXPECT_TRUE(clipboard.texts.empty());
  // The rescaling HTML5 form is still written when the size is not known.
  EXPECT_TRUE(WriteWebForm(WebForm::Html5Responsive, doc, std::nullopt).has_value());
}

}  // namespace
}  // namespace zm
