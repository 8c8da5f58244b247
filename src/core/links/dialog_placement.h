// Where a dialog about one region opens: beside the region on the screen,
// so the region stays in sight while its texts are typed.
#pragma once
#include "core/frame/window_placement.h"

namespace zm {

// Room left between the region and the dialog, in pixels.
inline constexpr int kBesideGap = 8;

// The place for a dialog of `width` x `height` next to `region` (screen
// pixels): on its right, else its left, else below, else above, the first
// side with room on `screen`, level with the region's middle as far as the
// screen allows. With room on no side (or no region) it is centred over
// `owner`, as dialogs are; the result is kept on `screen`.
ScreenRect PlaceBeside(const ScreenRect& region, int width, int height, const ScreenRect& screen,
                       const ScreenRect& owner);

}  // namespace zm
