// Compiling to HTML5 in the editor: the command, the question before areas
// that cannot work, the warning count, and the Compile button's client side
// with [General] Client Output=html5.
#include "core/compile/html5_compile.h"

#include <gtest/gtest.h>

#include "core/compile/compile_dialogs.h"
#include "core/compile/compile_flow.h"
#include "core/compile/html5_writer.h"
#include "support/scripted_prompts.h"
#include "worked_example.h"

namespace zm {
namespace {

using test::ScriptedPrompts;
using Trail = std::vector<std::string>;

struct RecordingClipboard : Clipboard {
  std::vector<std::string> texts;
  void SetText(const std::string& utf8) override { texts.push_back(utf8); }
};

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
  void MapNameOk(std::string name, std::string alt = "Our shop") {
    prompts.AnswerDialog([this, name, alt](DialogModel& m) {
      auto& d = dynamic_cast<MapNameModel&>(m);
      d.map_name = name;
      d.tag.alt_description = alt;
      ASSERT_TRUE(d.PressOk(prompts));
    });
  }
  const std::string& LastText() const { return prompts.log().back().text; }

  Document doc;
  ScriptedPrompts prompts;
  RecordingClipboard clipboard;
  const PixelSize size{640, 480};
};

TEST_F(Html5CompileTest, CleanMapGoesToTheClipboard) {
  MapNameOk("shop");
  EXPECT_TRUE(CompileHtml5(doc, prompts, clipboard, size));
  EXPECT_EQ(prompts.Trail(), (Trail{"dialog:frmMapName", "message:ImageMap code compiled."}));
  EXPECT_NE(LastText().find("The checker found no warnings."), std::string::npos) << LastText();
  ASSERT_EQ(clipboard.texts.size(), 1u);
  EXPECT_EQ(clipboard.texts[0], WriteHtml5(doc.store, doc.props, "shop.gif", size));
  EXPECT_TRUE(doc.image_dirty);  // the map name dialog's OK, as for the classic output
}

TEST_F(Html5CompileTest, WarningsAreCounted) {
  doc.store.region(3).alt = "";
  MapNameOk("shop", "");
  EXPECT_TRUE(CompileHtml5(doc, prompts, clipboard, size));
  EXPECT_NE(LastText().find("The checker found 2 warnings; Check Imagemap lists them."), std::string::npos)
      << LastText();
}

TEST_F(Html5CompileTest, AreasThatCannotWorkAreNamedFirst) {
  doc.store.region(3).width = 0;  // a polygon's box means nothing
  doc.store.region(2).width = doc.store.region(2).height = 7;  // radius 0
  for (MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
    prompts = ScriptedPrompts();
    clipboard.texts.clear();
    MapNameOk("shop");
    prompts.AnswerMessage(answer);
    EXPECT_EQ(CompileHtml5(doc, prompts, clipboard, size), answer == MessageAnswer::Yes);
    const auto& q = prompts.log()[1];
    EXPECT_EQ(q.title, "Compile HTML5");
    EXPECT_EQ(q.text, "Some areas cannot be used in a browser (first: region 2, zero radius). Compile anyway?");
    EXPECT_EQ(q.message.buttons, MessageButtons::YesNo);
    EXPECT_EQ(clipboard.texts.size(), answer == MessageAnswer::Yes ? 1u : 0u);
    EXPECT_EQ(doc.cancel_flag, answer == MessageAnswer::No);
  }
}

TEST_F(Html5CompileTest, NoImageOrCancelCompilesNothing) {
  doc.image_loaded = false;
  EXPECT_FALSE(CompileHtml5(doc, prompts, clipboard, size));
  EXPECT_EQ(prompts.Trail(), (Trail{"message:No Map Defined"}));
  doc.image_loaded = true;
  prompts = ScriptedPrompts();
  prompts.AnswerDialog([](DialogModel& m) { dynamic_cast<MapNameModel&>(m).Cancel(); });
  EXPECT_FALSE(CompileHtml5(doc, prompts, clipboard, size));
  EXPECT_TRUE(doc.cancel_flag);
  EXPECT_TRUE(clipboard.texts.empty());
}

TEST_F(Html5CompileTest, CompileButtonUsesHtml5WhenTheSettingSaysSo) {
  Settings settings;
  settings.format_prompt = 0;
  CompileWriters writers;
  writers.client_side = [](const Document&) { return std::string("CLASSIC\r\n"); };
  writers.image_size = [this] { return std::optional<PixelSize>(size); };
  for (bool html5 : {false, true}) {
    settings.client_output_html5 = html5;
    clipboard.texts.clear();
    doc.not_compiled = true;
    CompileFlow flow(doc, settings, prompts, clipboard, writers);
    MapNameOk("shop");
    EXPECT_TRUE(flow.CompileImagemap());
    ASSERT_EQ(clipboard.texts.size(), 1u);
    EXPECT_EQ(clipboard.texts[0], html5 ? WriteHtml5(doc.store, doc.props, "shop.gif", size) : "CLASSIC\r\n");
    EXPECT_TRUE(doc.not_compiled);  // a client-side compile leaves it set either way
  }
}

}  // namespace
}  // namespace zm
