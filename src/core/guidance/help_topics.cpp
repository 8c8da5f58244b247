#include "core/guidance/help_topics.h"

#include <utility>

namespace zm {

namespace {

const std::pair<std::string_view, const char*> kObjectPages[] = {
    {"frmMain", "index.html"},
    {"Toolbar1", "commands.html"},
    {"tlbRegionShape", "tools.html"},
    {"tlbFront", "tool-order.html"},
    {"tlbBack", "tool-order.html"},
    {"tlbDelete", "tool-delete.html"},
    {"picMapImg", "tools.html"},
    {"picContainer", "tools.html"},
    {"txtURL", "url-dialog.html"},
    {"imgFileSelect", "url-dialog.html"},
    {"frmAddURL", "url-dialog.html"},
    {"frmRightClickInfo", "properties-dialog.html"},
    {"frmFormatChoice", "compile.html"},
    {"frmMapName", "compile.html"},
    {"frmServerSide", "compile.html"},
    {"frmOptions", "options.html"},
    {"frmGuide", "guides.html"},
    {"frmToolGuide", "guides.html"},
    {"lblTutorial", "tutorial.html"},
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

}  // namespace zm
