/*
 * Reads and writes the [Window] keys through caller-supplied callbacks, and fits remembered
 * rectangles onto the screens there are now. WindowStateWrites routes the same writers into a
 * SettingWrite list, so the whole window state can go out in one rewrite. KeepOnScreen and
 * BesideWindow share Clamp, which moves a span inside a screen and starts it at the screen's edge
 * when it is too big.
 */
#include "core/frame/window_placement.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/frame/settings_store.h"

namespace zm {
namespace {

std::optional<int> ReadInt(const SettingRead& read, const char* key) {
  const std::string text = read(kWindowSection, key);
  if (text.empty()) return std::nullopt;
  // A value that is not a number at all reads as missing, not as 0.
  std::size_t i = text.find_first_not_of(" \t");
  // Only one sign is skipped, and a digit must follow it, so "-", "abc" and ".5" all read as
  // missing.
  if (i != std::string::npos && (text[i] == '-' || text[i] == '+')) ++i;
  if (i == std::string::npos || i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
  auto v = LeadingNumber(text);
  if (!v) return std::nullopt;
  // Values beyond a million count as missing; otherwise the cast truncates toward zero, so "12.7"
  // gives 12.
  if (*v < -1e6 || *v > 1e6) return std::nullopt;
  return static_cast<int>(*v);
}

std::int64_t Overlap(const ScreenRect& a, const ScreenRect& b) {
  // Computed in 64 bits so that the area of two large rectangles cannot overflow int.
  const std::int64_t w = std::int64_t(std::min(a.x + a.width, b.x + b.width)) - std::max(a.x, b.x);
  const std::int64_t h = std::int64_t(std::min(a.y + a.height, b.y + b.height)) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

// Moves [pos, pos + size) into [lo, lo + room) as far as it fits; when it
// cannot fit it starts at lo.
int Clamp(int pos, int size, int lo, int room) {
  if (pos + size > lo + room) pos = lo + room - size;
  return std::max(pos, lo);
}

}  // namespace

std::optional<WindowPlacement> ReadWindowPlacement(const SettingRead& read) {
  if (!read) return std::nullopt;
  auto left = ReadInt(read, "Left");
  auto top = ReadInt(read, "Top");
  auto width = ReadInt(read, "Width");
  auto height = ReadInt(read, "Height");
  if (!left || !top || !width || !height || *width <= 0 || *height <= 0) return std::nullopt;
  WindowPlacement p;
  p.normal = {*left, *top, *width, *height};
  p.maximised = ReadInt(read, "Maximized").value_or(0) != 0;
  return p;
}

void WriteWindowPlacement(const SettingWriter& write, const WindowPlacement& p) {
  if (!write) return;
  write(kWindowSection, "Left", std::to_string(p.normal.x));
  write(kWindowSection, "Top", std::to_string(p.normal.y));
  write(kWindowSection, "Width", std::to_string(p.normal.width));
  write(kWindowSection, "Height", std::to_string(p.normal.height));
  write(kWindowSection, "Maximized", p.maximised ? "1" : "0");
}

bool ReadRegionsPanelVisible(const SettingRead& read) {
  return read && ReadInt(read, "Regions Panel").value_or(0) != 0;
}

void WriteRegionsPanelVisible(const SettingWriter& write, bool visible) {
  if (write) write(kWindowSection, "Regions Panel", visible ? "1" : "0");
}

int ReadRegionsPanelWidth(const SettingRead& read) {
  if (!read) return 0;
  const int width = ReadInt(read, "Regions Panel Width").value_or(0);
  return width > 0 ? width : 0;
}

void WriteRegionsPanelWidth(const SettingWriter& write, int width) {
  if (write) write(kWindowSection, "Regions Panel Width", std::to_string(std::max(0, width)));
}

std::vector<SettingWrite> WindowStateWrites(const WindowPlacement& placement, bool panel_visible, int panel_width) {
  std::vector<SettingWrite> writes;
  // Collects the writes instead of storing them, so the three writers give the same keys and
  // values as a direct write; remove stays false.
  const SettingWriter collect = [&writes](const std::string& section, const std::string& key,
                                          const std::string& value) { writes.push_back({section, key, value}); };
  WriteWindowPlacement(collect, placement);
  WriteRegionsPanelVisible(collect, panel_visible);
  WriteRegionsPanelWidth(collect, panel_width);
  return writes;
}

ScreenRect KeepOnScreen(const ScreenRect& rect, const std::vector<ScreenRect>& screens, int min_width,
                        int min_height) {
  if (screens.empty()) return rect;
  const ScreenRect* best = nullptr;
  std::int64_t best_overlap = 0;
  for (const ScreenRect& s : screens) {
    const std::int64_t o = Overlap(rect, s);
    // Strictly greater, so among equal overlaps the earlier screen wins, and a rect that touches
    // no screen leaves best null.
    if (o > best_overlap) {
      best = &s;
      best_overlap = o;
    }
  }
  ScreenRect r = rect;
  const ScreenRect& screen = best ? *best : screens.front();
  // The minimum is applied last, so a minimum larger than the screen wins and Clamp then starts
  // the rect at the screen's edge.
  r.width = std::max(min_width, std::min(r.width, screen.width));
  r.height = std::max(min_height, std::min(r.height, screen.height));
  if (!best) {
    r.x = screen.x + (screen.width - r.width) / 2;
    r.y = screen.y + (screen.height - r.height) / 2;
  }
  // Example: on screen {0, 0, 1920, 1040}, a 400-wide rect at x = 1800 would end at 2200, so x
  // becomes 1520.
  r.x = Clamp(r.x, r.width, screen.x, screen.width);
  r.y = Clamp(r.y, r.height, screen.y, screen.height);
  return r;
}

ScreenRect BesideWindow(const ScreenRect& main, int width, int height, const ScreenRect& screen) {
  ScreenRect r{main.x + main.width, main.y, width, height};
  // Example: for main {100, 100, 800, 600} and width 300 on a 1920-wide screen, the right side
  // spans 900..1200, so it stays there.
  if (r.x + width > screen.x + screen.width) {
    r.x = main.x - width;
    if (r.x < screen.x) r.x = screen.x + screen.width - width;
  }
  r.x = Clamp(r.x, width, screen.x, screen.width);
  r.y = Clamp(r.y, height, screen.y, screen.height);
  return r;
}

}  // namespace zm
