// Where the main window opens: the size, position and maximised state it had
// when the program last ended, kept in the settings file's own section
// [Window], and fitted onto the screens there are now.
#pragma once
#include <optional>
#include <vector>

#include "core/frame/recent_files.h"

namespace zm {

inline constexpr const char* kWindowSection = "Window";

struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const ScreenRect&) const = default;
};

struct WindowPlacement {
  ScreenRect normal;  // the window's client area when not maximised
  bool maximised = false;
  bool operator==(const WindowPlacement&) const = default;
};

// The remembered placement; nullopt when any of Left, Top, Width, Height is
// missing or not a number, or the size is not positive (the window then
// opens centred at its opening size).
std::optional<WindowPlacement> ReadWindowPlacement(const SettingRead& read);
void WriteWindowPlacement(const SettingWriter& write, const WindowPlacement& placement);

// The Regions Panel's visibility (Window, Regions Panel); hidden when missing.
bool ReadRegionsPanelVisible(const SettingRead& read);
void WriteRegionsPanelVisible(const SettingWriter& write, bool visible);
// Its width in pixels (Window, Regions Panel Width); 0 when missing or not
// a positive number (the panel's own first width then applies).
int ReadRegionsPanelWidth(const SettingRead& read);
void WriteRegionsPanelWidth(const SettingWriter& write, int width);

// Every [Window] key the program keeps, for the one write of the settings
// file when it ends.
std::vector<SettingWrite> WindowStateWrites(const WindowPlacement& placement, bool panel_visible, int panel_width);

// Fits `rect` onto the screens (their available areas; the first is the
// primary): it goes to the screen it overlaps most, or centred onto the
// primary when it overlaps none; it is made no larger than that screen
// (but never smaller than `min_width` x `min_height`) and moved until it
// lies inside it. Without screens the rect is returned unchanged.
ScreenRect KeepOnScreen(const ScreenRect& rect, const std::vector<ScreenRect>& screens, int min_width,
                        int min_height);

// Where a window of `width` x `height` (its frame) opens beside the main
// window's frame `main` on `screen`: on its right when it fits there, else
// on its left, else against the screen's right edge; its top level with
// the main window's, moved up as far as it must to end on the screen.
// A window wider or higher than the screen starts at the screen's edge.
ScreenRect BesideWindow(const ScreenRect& main, int width, int height, const ScreenRect& screen);

}  // namespace zm
