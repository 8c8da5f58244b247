/*
 * Checks the anchor snippet writer's whole CRLF text for the worked example: credit and address
 * comments, the instruction comments, an anchor whose HREF joins the script path to the map file
 * name, and the image tag with its set attributes. With default properties the HREF is the map
 * file name alone and the tag keeps only BORDER=0 and ISMAP.
 */
#include <gtest/gtest.h>

#include "core/compile/anchor_snippet.h"
#include "worked_example.h"

namespace zm {
namespace {

TEST(AnchorSnippet, WorkedExampleWholeText) {
  CompileText out = WriteAnchorSnippet(test::WorkedExampleProps(), "shop.gif", "shop.map");
  EXPECT_EQ(out.text,
            HtmlCreditComment() + "\r\n" + HtmlAddressComment() + "\r\n" +
                "<!-- Please enter the path to your map server script and your full map file path name. -->\r\n"
                "<!-- e.g <A HREF=\"/cgi-bin/htimage/~pellwick/test.map\"> -->\r\n"
                "<!-- where '/cgi-bin/htimage' is the script path and '/~pellwick/test.map' is the map file "
                "path -->\r\n"
                "\r\n"
                "<A HREF=\"/cgi-bin/imagemap/shop.map\">\r\n"
                "<IMG SRC=\"shop.gif\" ALT=\"Our shop\" HSPACE=5 BORDER=0 ALIGN=left ISMAP>\r\n"
                "</A>\r\n");
}

TEST(AnchorSnippet, EmptyScriptPathGivesTheTitleAlone) {
  ImagemapProperties p;
  std::string text = WriteAnchorSnippet(p, "a.gif", "a.map").text;
  EXPECT_NE(text.find("\r\n<A HREF=\"a.map\">\r\n<IMG SRC=\"a.gif\" BORDER=0 ISMAP>\r\n</A>\r\n"),
            std::string::npos);
}

}  // namespace
}  // namespace zm
