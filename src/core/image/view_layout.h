// Where the canvas sits in its frame and which scroll bars it needs: an
// image smaller than the frame is centred, one not smaller scrolls.
#pragma once

namespace zm {

struct ScrollBarLayout {
  bool shown = false;
  int length = 0;      // width of the horizontal bar, height of the vertical one (twips)
  int maximum = 0;     // range is 0..maximum
  int large_step = 0;
  int small_step = 0;
};

struct ViewLayout {
  int canvas_left = 0;  // twips, relative to the frame (before scrolling)
  int canvas_top = 0;
  ScrollBarLayout horz;
  ScrollBarLayout vert;
  bool corner_shown = false;
};

// Bar thicknesses of the design (twips).
inline constexpr int kScrollHorzHeight = 255;
inline constexpr int kScrollVertWidth = 240;

// Lays out a canvas of the given size (twips) in a frame of the given size.
// The fixed both-bars lengths 6935 and 3815 belong to the 7215 x 4095 frame;
// a frame of another size keeps the same margins (frame - 280, frame - 280).
ViewLayout ComputeViewLayout(int frame_width, int frame_height, int canvas_width, int canvas_height);

}  // namespace zm
