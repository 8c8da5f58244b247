// The introduction (frmGuide) and the tool guides (frmToolGuide): their
// texts, what their OK stores, and when a tool guide is shown.
#pragma once
#include <cstdint>
#include <string>

#include "core/frame/prompts.h"
#include "core/frame/settings.h"
#include "core/guidance/settings_access.h"

namespace zm {

// Tool guide topics; 1..4 are also the tool numbers.
enum GuideTopic : int {
  kGuideTopicSelect = 1,
  kGuideTopicRectangle = 2,
  kGuideTopicCircle = 3,
  kGuideTopicPolygon = 4,
  kGuideTopicSendToBack = 5,
  kGuideTopicBringToFront = 6,
  kGuideTopicDelete = 7,
};

// Title and text of a topic 1..7; empty for any other number.
std::string GuideTitle(int tool_index);
std::string GuideText(int tool_index);

class ToolGuideModel : public DialogModel {
 public:
  std::string_view Name() const override { return "frmToolGuide"; }
  static constexpr const char* kNoShowText = "Don't show these guides anymore.";

  int tool_index = kGuideTopicSelect;
  std::string title() const { return GuideTitle(tool_index); }
  std::string text() const { return GuideText(tool_index); }
  bool no_show = false;  // chkNoShow
  bool accepted = false;

  void Ok() { accepted = true; }
  void Cancel() { accepted = false; }
};

class IntroGuideModel : public DialogModel {
 public:
  std::string_view Name() const override { return "frmGuide"; }
  static constexpr const char* kCaption = "Welcome to Zonemark";
  static constexpr const char* kNoShowText = "Get rid of this annoying introduction!";
  static constexpr const char* kTutorialLink = "Click here to view the Zonemark tutorial.";
  static constexpr int kTutorialTopic = 18;
  static std::string Label1();
  static std::string Label2();
  static std::string Label3();

  bool no_show = false;  // chkNoShow
  bool accepted = false;

  void Ok() { accepted = true; }
  void Cancel() { accepted = false; }
};

// Shows a tool guide for `topic`; its OK sets show_tips from the check box
// and writes General/Tool Tips. Closing it without OK changes nothing.
void ShowToolGuide(Prompts& prompts, const SettingsAccess& file, Settings& settings, int topic);

// A tool chosen on the region-shape toolbar: true when its guide should be
// shown (an image is loaded, guides are on, and no one-shot suppression).
// A set `suppress_tool_guide` is cleared instead of showing the guide.
bool ToolChoiceShowsGuide(bool image_loaded, std::int16_t show_tips, bool& suppress_tool_guide);
// The order and delete buttons show their guide whenever guides are on.
bool RegionCommandShowsGuide(std::int16_t show_tips);

// The introduction at start-up: shown when show_intro is 0. Its OK sets
// show_intro to 1 when the box is ticked and writes General/Show Intro
// either way. Returns true when it was shown.
bool ShowIntroIfWanted(Prompts& prompts, const SettingsAccess& file, Settings& settings);

}  // namespace zm
