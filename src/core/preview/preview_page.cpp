#include "core/preview/preview_page.h"

#include "core/compile/html_text.h"

namespace zm {
namespace {

const char* FormTitle(WebForm form) {
  switch (form) {
    case WebForm::Html5: return "HTML5 map";
    case WebForm::SvgOverlay: return "SVG overlay";
    case WebForm::Html5Responsive: return "rescaling map";
    default: return "classic map";
  }
}

std::string Width(int w) { return std::to_string(w); }

}  // namespace

std::string PreviewPage(WebForm form, const std::string& compiled, const std::string& image_name) {
  std::string css =
      "body { font-family: sans-serif; margin: 16px; }\n"
      "nav a { margin-right: 1em; }\n"
      "p.note { color: #444; font-size: small; }\n"
      // The page's column: as wide as the picture, or the width chosen.
      ".zm-preview-frame { width: max-content; outline: 1px dashed #999; }\n";
  // Each width is an element around the frame, so the one the address names
  // (:target) sets the frame's width; without one the picture keeps its size.
  std::string open, close, links;
  for (int w : kPreviewWidths) {
    css += "#w" + Width(w) + ":target .zm-preview-frame { width: " + Width(w) + "px; }\n";
    open += "<div id=\"w" + Width(w) + "\">";
    close += "</div>";
    links += "<a href=\"#w" + Width(w) + "\">" + Width(w) + " px wide</a>\n";
  }
  links += "<a href=\"#natural\">Natural size</a>\n";
  const std::string title = "Preview of " + image_name + " (" + FormTitle(form) + ")";
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<title>" + EscapeAttribute(title) + "</title>\n<style>\n" + css + "</style>\n</head>\n<body>\n"
         "<nav aria-label=\"Page width\">\n" + links + "</nav>\n"
         "<p class=\"note\">" + EscapeAttribute(title) +
         ", in a page as wide as the link chosen: the picture keeps the size the map's own code gives it.</p>\n"
         "<div id=\"natural\">" + open + "<div class=\"zm-preview-frame\">\n" + compiled + "\n</div>" + close +
         "</div>\n</body>\n</html>\n";
}

}  // namespace zm
