/*
 * Computes where a region's dialog goes. It tries the right, left, lower and upper sides of the
 * region in that order, otherwise centres the dialog over the owner window, and clamps positions
 * onto the screen with Within.
 */
#include "core/links/dialog_placement.h"

#include <algorithm>

namespace zm {
namespace {

// `start` moved as little as needed to fit `length` within [low, low + room).
int Within(int start, int length, int low, int room) {
  // With low=0, room=1000, length=300 and start=800, this gives min(800, 700) = 700. When length
  // exceeds room, max pins the start to low.
  return std::max(low, std::min(start, low + room - length));
}

}  // namespace

ScreenRect PlaceBeside(const ScreenRect& region, int width, int height, const ScreenRect& screen,
                       const ScreenRect& owner) {
  const int right = region.x + region.width, bottom = region.y + region.height;
  const int level_y = Within(region.y + (region.height - height) / 2, height, screen.y, screen.height);
  const int level_x = Within(region.x + (region.width - width) / 2, width, screen.x, screen.width);
  // A dialog goes left or right only if its height fits the screen, and above or below only if its
  // width does.
  const bool fits_across = height <= screen.height, fits_down = width <= screen.width;
  // A region with no area skips the sides and goes straight to centring over the owner.
  if (region.width > 0 && region.height > 0) {
    if (fits_across && right + kBesideGap + width <= screen.x + screen.width)
      return {right + kBesideGap, level_y, width, height};
    if (fits_across && region.x - kBesideGap - width >= screen.x)
      return {region.x - kBesideGap - width, level_y, width, height};
    if (fits_down && bottom + kBesideGap + height <= screen.y + screen.height)
      return {level_x, bottom + kBesideGap, width, height};
    if (fits_down && region.y - kBesideGap - height >= screen.y)
      return {level_x, region.y - kBesideGap - height, width, height};
  }
  const int x = owner.x + (owner.width - width) / 2, y = owner.y + (owner.height - height) / 2;
  return {Within(x, width, screen.x, screen.width), Within(y, height, screen.y, screen.height), width, height};
}

}  // namespace zm
