#include "core/guidance/help_topics.h"

#include <algorithm>
#include <utility>

namespace zm {

namespace {

// Names that mean one thing wherever they appear: the windows themselves and
// controls only one window has.
const std::pair<std::string_view, const char*> kObjectPages[] = {
    {"frmMain", "index.html"},
    {"Toolbar1", "commands.html"},
    {"menuBar", "menus.html"},
    {"regionsPanel", "regions-panel.html"},
    {"tlbRegionShape", "tools.html"},
    {"tlbFront", "tool-order.html"},
    {"tlbBack", "tool-order.html"},
    {"tlbDelete", "tool-delete.html"},
    {"picMapImg", "tools.html"},
    {"picContainer", "tools.html"},
    {"frmAddURL", "url-dialog.html"},
    {"frmRightClickInfo", "properties-dialog.html"},
    {"frmFormatChoice", "compile.html"},
    {"frmMapName", "compile.html"},
    {"frmServerSide", "compile.html"},
    {"frmOptions", "options.html"},
    {"frmGuide", "guides.html"},
    {"frmChecker", "checker.html"},
    {"frmToolGuide", "guides.html"},
    {"lblTutorial", "tutorial.html"},
};

struct ControlPage {
  std::string_view window, control;
  const char* page;
};

// Controls whose names other windows reuse (the properties dialog has a
// txtURL too): they have a page of their own only in their own window.
const ControlPage kControlPages[] = {
    {"frmMain", "txtURL", "url-dialog.html"},
    {"frmMain", "imgFileSelect", "url-dialog.html"},
};

}  // namespace

std::string HelpPageForTopic(int topic) {
  switch (topic) {
    case kHelpTutorial:
      return "tutorial.html";
    default:
      return kHelpContentsPage;
  }
}

std::string HelpPageForObject(std::string_view object_name) {
  for (const auto& [name, page] : kObjectPages)
    if (name == object_name) return page;
  return {};
}

std::string HelpPageForControl(std::string_view window_name, std::string_view object_name) {
  const auto own = std::find_if(std::begin(kControlPages), std::end(kControlPages), [&](const ControlPage& c) {
    return c.window == window_name && c.control == object_name;
  });
  if (own != std::end(kControlPages)) return own->page;
  return HelpPageForObject(object_name);
}

std::string FindingHelpName(std::string_view code) {
  std::string name = "check-";
  for (char c : code) name += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return name;
}

std::string FindingHelpPage(std::string_view code) { return FindingHelpName(code) + ".html"; }

}  // namespace zm
