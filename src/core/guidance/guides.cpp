/*
 * Holds the fixed texts of the tool guides and the introduction, the rules for when they appear,
 * and what their OK stores. Each dialog model is run through Prompts. Only after an accepted
 * dialog do ShowToolGuide and ShowIntroIfWanted update Settings and write the matching General key
 * through the SettingsAccess write callback.
 */
#include "core/guidance/guides.h"

namespace zm {

namespace {

struct Guide {
  const char* title;
  const char* text;
};

// Ordered like GuideTopic, so topic n is entry n - 1; the 1..7 range checks in GuideTitle and
// GuideText depend on there being exactly seven entries.
const Guide kGuides[7] = {
    {"Cutlass Button",
     "This button is used to select hotspot regions you have created and to move or resize these regions."},
    {"Rectangle Button",
     "Use this button to create rectangle shaped hotspot regions. Place the cursor at the desired location, "
     "click and hold the left mouse button and drag your rectangle to size. Then release the mouse button to "
     "finish your rectangle. You will then be prompted to enter the URL for this hotspot."},
    {"Circle Button",
     "Use this button to create circle shaped hotspot regions. Place the cursor at the centre of your circle, "
     "click and hold the left mouse button and drag your circle to size. Then release the mouse button to "
     "finish your circle. You will then be prompted to enter the URL for this hotspot."},
    {"Polygon Button",
     "Use this button to create irregularly shaped hotspot"
     " regions.  Place the cursor at the first point of the region and click the"
     " left mouse button. Now move to the next point and click again. This will"
     " form a whole side of the region. Continue until your region is finished and"
     " click the right mouse button. The final side will be formed between"
     " the last side you drew and the the first region side."},
    {"Move to Back", "Use this button to move the highlighted region behind all other regions."},
    {"Move to Front", "Use this button to move the highlighted region in front of all other regions."},
    {"Delete Button", "Use this button to delete the current hotspot region."},
};

}  // namespace

std::string GuideTitle(int tool_index) {
  return tool_index >= 1 && tool_index <= 7 ? kGuides[tool_index - 1].title : "";
}

std::string GuideText(int tool_index) {
  return tool_index >= 1 && tool_index <= 7 ? kGuides[tool_index - 1].text : "";
}

std::string IntroGuideModel::Label1() {
  // Paragraphs end with \r\n, a carriage return and line feed.
  return "Zonemark is a client-side Imagemap Editor. "
         "To create an imagemap using Zonemark, all you need is a compatible image and a few minutes of your "
         "time.\r\n"
         "You create hotspot regions based on your image and assign a URL to each region. "
         "To display the imagemap in your Web Page, you need to compile to HTML code and create an HTML "
         "document, "
         "then copy the HTML document and the image file to your web server. That's it!\r\n";
}

std::string IntroGuideModel::Label2() { return "Aarrrrrgggggh.\r\nWelcome to Zonemark."; }

std::string IntroGuideModel::Label3() {
  return "\"Too easy\", I hear ye cry! That's the beauty of Zonemark.";
}

void ShowToolGuide(Prompts& prompts, const SettingsAccess& file, Settings& settings, int topic) {
  ToolGuideModel model;
  model.tool_index = topic;
  prompts.RunDialog(model);
  if (!model.accepted) return;
  // An OK with the box clear turns the guides back on (show_tips 0), so the check box sets the
  // value either way.
  settings.show_tips = model.no_show ? 1 : 0;
  file.write("General", "Tool Tips", NumberWithLeadingBlank(settings.show_tips));
}

bool ToolChoiceShowsGuide(bool image_loaded, std::int16_t show_tips, bool& suppress_tool_guide) {
  // The suppression is used up by this one choice, even when no image is loaded.
  if (suppress_tool_guide) {
    suppress_tool_guide = false;
    return false;
  }
  return image_loaded && show_tips == 0;
}

bool RegionCommandShowsGuide(std::int16_t show_tips) { return show_tips == 0; }

bool ShowIntroIfWanted(Prompts& prompts, const SettingsAccess& file, Settings& settings) {
  if (settings.show_intro != 0) return false;
  IntroGuideModel model;
  prompts.RunDialog(model);
  if (model.accepted) {
    // An OK with the box clear leaves show_intro at 0 but still writes that value to the file.
    if (model.no_show) settings.show_intro = 1;
    file.write("General", "Show Intro", NumberWithLeadingBlank(settings.show_intro));
  }
  // True even when the dialog was cancelled, because it was shown.
  return true;
}

}  // namespace zm
