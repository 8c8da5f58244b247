// The main window's remembered placement: the [Window] keys read and
// written, and fitting a remembered rectangle onto the screens there are now.
#include "core/frame/window_placement.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace zm {
namespace {

// A fake store for the [Window] section. Read gives an empty string for any other section or a
// missing key, and Write fails the test if asked for another section. The lambdas capture this, so
// an Ini must outlive the functions it hands out.
struct Ini {
  std::map<std::string, std::string> keys;  // of [Window]
  SettingRead Read() {
    return [this](const std::string& section, const std::string& key) {
      return section == kWindowSection && keys.count(key) ? keys[key] : std::string();
    };
  }
  SettingWriter Write() {
    return [this](const std::string& section, const std::string& key, const std::string& value) {
      EXPECT_EQ(section, kWindowSection);
      keys[key] = value;
    };
  }
};

TEST(WindowPlacement, RoundTrip) {
  Ini ini;
  const WindowPlacement p{{-1200, 40, 800, 600}, true};
  WriteWindowPlacement(ini.Write(), p);
  // Numbers are stored without the leading blank the first-run settings use.
  EXPECT_EQ(ini.keys["Left"], "-1200");
  EXPECT_EQ(ini.keys["Maximized"], "1");
  EXPECT_EQ(ReadWindowPlacement(ini.Read()), p);

  EXPECT_FALSE(ReadRegionsPanelVisible(ini.Read())) << "hidden when the key is missing";
  WriteRegionsPanelVisible(ini.Write(), true);
  EXPECT_TRUE(ReadRegionsPanelVisible(ini.Read()));
  WriteRegionsPanelVisible(ini.Write(), false);
  EXPECT_FALSE(ReadRegionsPanelVisible(ini.Read()));

  EXPECT_EQ(ReadRegionsPanelWidth(ini.Read()), 0) << "missing";
  WriteRegionsPanelWidth(ini.Write(), 420);
  EXPECT_EQ(ReadRegionsPanelWidth(ini.Read()), 420);
  // A negative stored width also reads as 0, as a missing one does.
  ini.keys["Regions Panel Width"] = "-3";
  EXPECT_EQ(ReadRegionsPanelWidth(ini.Read()), 0);
}

// The program's end stores every [Window] key together, in one write.
TEST(WindowPlacement, EveryKeyInOneWrite) {
  // The writes are returned rather than performed, in this order: the four rectangle keys,
  // Maximized, then the two regions panel keys.
  const auto writes = WindowStateWrites({{-5, 40, 800, 600}, false}, true, 420);
  std::vector<std::string> lines;
  for (const SettingWrite& w : writes) {
    EXPECT_EQ(w.section, kWindowSection);
    lines.push_back(w.key + "=" + w.value);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"Left=-5", "Top=40", "Width=800", "Height=600", "Maximized=0",
                                             "Regions Panel=1", "Regions Panel Width=420"}));
}

// Anything short of a whole rectangle means "no placement": the window opens
// at its opening size, centred.
TEST(WindowPlacement, IncompleteOrBrokenKeysReadAsNone) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> keys;
    bool placed;
  };
  // All four rectangle keys must be numbers, with blanks around them allowed. A word, a value as
  // large as 1e12, or a width or height of zero or below gives no placement.
  const Case cases[] = {
      {"nothing", {}, false},
      {"whole", {{"Left", "10"}, {"Top", "20"}, {"Width", "600"}, {"Height", "500"}}, true},
      {"blanks around", {{"Left", " 10 "}, {"Top", "20"}, {"Width", "600"}, {"Height", "500"}}, true},
      {"no Height", {{"Left", "10"}, {"Top", "20"}, {"Width", "600"}}, false},
      {"word", {{"Left", "ten"}, {"Top", "20"}, {"Width", "600"}, {"Height", "500"}}, false},
      {"zero width", {{"Left", "10"}, {"Top", "20"}, {"Width", "0"}, {"Height", "500"}}, false},
      {"negative height", {{"Left", "10"}, {"Top", "20"}, {"Width", "600"}, {"Height", "-5"}}, false},
      {"huge", {{"Left", "1e12"}, {"Top", "20"}, {"Width", "600"}, {"Height", "500"}}, false},
  };
  for (const Case& c : cases) {
    Ini ini;
    ini.keys = c.keys;
    auto p = ReadWindowPlacement(ini.Read());
    EXPECT_EQ(p.has_value(), c.placed) << c.name;
    if (p) {
      EXPECT_FALSE(p->maximised) << c.name << ": Maximized missing reads as 0";
    }
  }
}

TEST(WindowPlacement, KeptOnAVisibleScreen) {
  const std::vector<ScreenRect> two = {{0, 0, 1920, 1040}, {1920, 0, 1280, 1024}};
  const std::vector<ScreenRect> one = {{0, 0, 1024, 768}};
  struct Case {
    const char* name;
    ScreenRect rect;
    std::vector<ScreenRect> screens;
    ScreenRect expected;
  };
  // Worked: the rectangle at 1700 overlaps the first screen by 220 pixels and the second by 380,
  // so it moves onto the second at 1920. Off the only screen it is centred at (1024-600)/2 = 212
  // and (768-500)/2 = 134. Partly below, its top becomes 768-500 = 268. The 497 by 400 minimum
  // wins even over a smaller screen.
  const Case cases[] = {
      {"inside stays", {100, 100, 600, 500}, two, {100, 100, 600, 500}},
      {"on the second screen stays", {2000, 50, 600, 500}, two, {2000, 50, 600, 500}},
      {"across the edge: onto the screen it overlaps most", {1700, 100, 600, 500}, two, {1920, 100, 600, 500}},
      {"off the right of the only screen: centred there", {3000, 100, 600, 500}, one, {212, 134, 600, 500}},
      {"above the top: moved down", {100, -300, 600, 500}, one, {100, 0, 600, 500}},
      {"partly below: moved up", {100, 600, 600, 500}, one, {100, 268, 600, 500}},
      {"larger than the screen: made to fit", {-50, -50, 3000, 2000}, one, {0, 0, 1024, 768}},
      {"not below the window's minimum", {0, 0, 3000, 2000}, {{0, 0, 400, 300}}, {0, 0, 497, 400}},
      {"no screens: unchanged", {5000, 5000, 600, 500}, {}, {5000, 5000, 600, 500}},
  };
  for (const Case& c : cases) EXPECT_EQ(KeepOnScreen(c.rect, c.screens, 497, 400), c.expected) << c.name;
}

// A window opened from the main window (the checker) goes beside it, on the screen.
TEST(WindowPlacement, BesideTheMainWindow) {
  const ScreenRect screen{0, 0, 1280, 800};
  struct Case {
    const char* name;
    ScreenRect main;
    int width, height;
    ScreenRect expected;
  };
  // Worked on the 1280 by 800 screen: beside a window ending at 700, x is 700. Beside one ending
  // at 1200 the new window would reach 1700, so it goes left at 600-500 = 100. When the left would
  // start at -200 as well, it sits at 1280-500 = 780. A top of 700 plus 300 passes 800, so it
  // rises to 500.
  const Case cases[] = {
      {"on its right", {100, 50, 600, 500}, 500, 300, {700, 50, 500, 300}},
      {"on its left when the right is short", {600, 50, 600, 500}, 500, 300, {100, 50, 500, 300}},
      {"at the screen's right edge when neither side has room", {300, 50, 700, 500}, 500, 300,
       {780, 50, 500, 300}},
      {"up as far as it must", {100, 700, 600, 100}, 500, 300, {700, 500, 500, 300}},
      {"wider than the screen", {100, 50, 600, 500}, 1500, 300, {0, 50, 1500, 300}},
  };
  for (const Case& c : cases) EXPECT_EQ(BesideWindow(c.main, c.width, c.height, screen), c.expected) << c.name;
  // The screen's own left edge counts: the new window starts at 1980 and ends at 2480, inside the
  // screen's right edge at 3200.
  EXPECT_EQ(BesideWindow({1380, 50, 600, 500}, 500, 300, {1280, 0, 1920, 1080}), (ScreenRect{1980, 50, 500, 300}))
      << "a second screen";
}

}  // namespace
}  // namespace zm
