// Preview in Browser: the page around the compiled text, the private folder
// it is written into, and the compile's refusals and checks before it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "core/compile/client_writer.h"
#include "core/compile/html5_compile.h"
#include "core/preview/browser_preview.h"
#include "core/preview/preview_page.h"
#include "core/frame/temp_folder.h"
#include "support/scripted_prompts.h"

namespace zm {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// Records the pages it is asked to open.
class RecordingBrowser : public BrowserPort {
 public:
  // Always reports success, so each Run that gets this far counts as an opened page.
  bool OpenPage(const std::string& path) override {
    opened.push_back(path);
    return true;
  }
  std::vector<std::string> opened;
};

// Takes pixel corners and stores them scaled by 15: Box(10, 20, 110, 70) gives left 150, top 300,
// width 1500 and height 750.
RegionRecord Box(int x1, int y1, int x2, int y2, const char* url, const char* alt) {
  RegionRecord r;
  r.kind = kKindRectangle;
  r.left = static_cast<std::int16_t>(x1 * 15), r.top = static_cast<std::int16_t>(y1 * 15);
  r.width = static_cast<std::int16_t>((x2 - x1) * 15), r.height = static_cast<std::int16_t>((y2 - y1) * 15);
  r.url = url;
  r.alt = alt;
  return r;
}

class Preview : public testing::Test {
 protected:
  // The picture lives in its own temporary folder, so the later checks can tell it apart from the
  // preview folder and see that it outlives that folder.
  void SetUp() override {
    picture = pictures.File("shop.gif");
    TempFolder::Write(picture, "GIF89a");
    doc.image_loaded = true;
    doc.image_path = picture;
    doc.props.map_name = "shop";
    doc.props.img_alt_description = "Our shop";
    doc.store.Append(Box(10, 20, 110, 70, "products.htm", "Products"));
    doc.store.Append(Box(120, 20, 200, 70, "contact.htm", "Contact us"));
  }
  // Every run passes a 640 x 480 image size; only the SVG test passes none.
  bool Run() { return PreviewInBrowser(doc, settings, prompts, folder, browser, PixelSize{640, 480}); }
  std::string Page() const { return TempFolder::Read(folder.path() + "/" + kPreviewPageName); }

  TempFolder pictures;
  std::string picture;
  Document doc;
  Settings settings;
  test::ScriptedPrompts prompts;
  // The folder's path stays empty until a preview is actually written.
  PreviewFolder folder;
  RecordingBrowser browser;
};

struct FormCase {
  const char* name;
  WebForm form;
};

class PreviewForm : public Preview, public testing::WithParamInterface<FormCase> {};

// The page holds what the compile of the Client Output form writes, and the
// picture beside it under the name the code uses.
TEST_P(PreviewForm, WritesTheCompiledFormBesideItsPictureAndOpensIt) {
  // The expected code is built separately: Classic through WriteClientSide with the picture's bare
  // name, the other forms through WriteWebForm. The page must be exactly PreviewPage wrapped
  // around that code, and the run must show no prompt.
  settings.client_output = GetParam().form;
  ASSERT_TRUE(Run()) << testing::PrintToString(prompts.Trail());
  EXPECT_TRUE(prompts.log().empty());
  const std::string page = folder.path() + "/" + kPreviewPageName;
  EXPECT_EQ(browser.opened, std::vector<std::string>{page});
  const std::string compiled = GetParam().form == WebForm::Classic
                                   ? WriteClientSide(doc.store, doc.props, "shop.gif").text
                                   : *WriteWebForm(GetParam().form, doc, PixelSize{640, 480});
  EXPECT_EQ(Page(), PreviewPage(GetParam().form, compiled, "shop.gif"));
  // The picture in the preview folder must be the same file as the original, not a copy of it.
  EXPECT_TRUE(fs::equivalent(folder.path() + "/shop.gif", picture));
  struct stat st {};
  ASSERT_EQ(stat(folder.path().c_str(), &st), 0);
  // Only the owner may read, write or enter the folder.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

INSTANTIATE_TEST_SUITE_P(ClientOutput, PreviewForm,
                         testing::Values(FormCase{"classic", WebForm::Classic}, FormCase{"html5", WebForm::Html5},
                                         FormCase{"svg", WebForm::SvgOverlay},
                                         FormCase{"html5_responsive", WebForm::Html5Responsive}),
                         [](const auto& info) { return std::string(info.param.name); });

// find equal to rfind means the code appears exactly once. The title escapes '&' and names the
// form, and each width gets a link, a :target CSS rule and a div with the same id.
TEST(PreviewPage, HoldsTheCodeOnceWithALinkForEachWidth) {
  const std::string code = "<img src=\"a.gif\" usemap=\"#m\">\n<map name=\"m\"></map>";
  const std::string page = PreviewPage(WebForm::Html5, code, "a&b.gif");
  EXPECT_EQ(page.find(code), page.rfind(code));
  EXPECT_NE(page.find(code), std::string::npos);
  EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_NE(page.find("<title>Preview of a&amp;b.gif (HTML5 map)</title>"), std::string::npos) << page;
  for (int w : kPreviewWidths) {
    const std::string id = "w" + std::to_string(w);
    EXPECT_NE(page.find("<a href=\"#" + id + "\">" + std::to_string(w) + " px wide</a>"), std::string::npos) << w;
    EXPECT_NE(page.find("#" + id + ":target .zm-preview-frame { width: " + std::to_string(w) + "px; }"),
              std::string::npos)
        << w;
    EXPECT_NE(page.find("<div id=\"" + id + "\">"), std::string::npos) << w;
  }
  EXPECT_NE(page.find("<a href=\"#natural\">Natural size</a>"), std::string::npos);
}

// The second run reuses the folder and rewrites the page, so the old URL is gone and the browser
// has been asked twice.
TEST_F(Preview, IsRewrittenEachTimeInTheSameFolder) {
  ASSERT_TRUE(Run());
  const std::string first_folder = folder.path();
  doc.store.region(1).url = "catalogue.htm";
  ASSERT_TRUE(Run());
  EXPECT_EQ(folder.path(), first_folder);
  EXPECT_NE(Page().find("catalogue.htm"), std::string::npos);
  EXPECT_EQ(Page().find("products.htm"), std::string::npos);
  EXPECT_EQ(browser.opened.size(), 2u);
}

// Destroying a PreviewFolder at the end of the scope removes its folder, while the picture it
// pointed at stays.
TEST_F(Preview, FolderGoesAtTheEndAndThePictureStays) {
  std::string path;
  {
    PreviewFolder own;
    ASSERT_TRUE(PreviewInBrowser(doc, settings, prompts, own, browser, PixelSize{640, 480}));
    path = own.path();
    ASSERT_TRUE(fs::exists(path));
  }
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(fs::exists(picture));
}

// What stops the compile stops the preview, with the same questions.
TEST_F(Preview, WithoutAnImageNothingIsWritten) {
  // The refusal comes before any folder is made, so the path is still empty.
  doc.image_loaded = false;
  EXPECT_FALSE(Run());
  EXPECT_EQ(prompts.Trail(), std::vector<std::string>{"message:No Map Defined"});
  EXPECT_TRUE(browser.opened.empty());
  EXPECT_TRUE(folder.path().empty());
}

// The message names both the region and the character.
TEST_F(Preview, AControlCharacterIsRefused) {
  doc.store.region(2).url = "contact.htm\nx";
  EXPECT_FALSE(Run());
  ASSERT_EQ(prompts.Trail(), std::vector<std::string>{"message:Preview in Browser"});
  EXPECT_NE(prompts.log()[0].text.find("Region 2's URL holds a line feed"), std::string::npos)
      << prompts.log()[0].text;
  EXPECT_TRUE(browser.opened.empty());
}

// Answering No stops the preview, and answering Yes to the same question lets it go on and open
// the page.
TEST_F(Preview, CheckerErrorsAskBeforeAnHtml5Preview) {
  settings.client_output = WebForm::Html5;
  doc.props.map_name.clear();  // E1
  prompts.AnswerMessage(MessageAnswer::No);
  EXPECT_FALSE(Run());
  ASSERT_EQ(prompts.Trail(), std::vector<std::string>{"message:Preview in Browser"});
  EXPECT_NE(prompts.log()[0].text.find("Preview anyway?"), std::string::npos);
  EXPECT_TRUE(browser.opened.empty());
  prompts.AnswerMessage(MessageAnswer::Yes);
  EXPECT_TRUE(Run());
  EXPECT_EQ(browser.opened.size(), 1u);
}

// With no image size given, the SVG overlay form is refused with one message.
TEST_F(Preview, TheSvgOverlayNeedsTheImageSize) {
  settings.client_output = WebForm::SvgOverlay;
  EXPECT_FALSE(PreviewInBrowser(doc, settings, prompts, folder, browser, std::nullopt));
  EXPECT_EQ(prompts.Trail(), std::vector<std::string>{"message:Preview in Browser"});
  EXPECT_TRUE(browser.opened.empty());
}

}  // namespace
}  // namespace zm
