// Twips, the document's unit, and their conversion to and from pixels.
// The program runs at a fixed 15 twips per pixel (a 96-dpi logical pixel).
#pragma once
#include <cstdint>

namespace zm {

inline constexpr int kTwipsPerPixel = 15;

// Nearest integer with halves going to the even neighbour.
std::int64_t NearHalfEven(double value);

// value / divisor rounded half to even, exactly, in integers (divisor > 0).
std::int64_t DivideHalfEven(std::int64_t value, std::int64_t divisor);

// Rounds a pointer position (floating-point twips) to a 16-bit twips value,
// halves to even; positions beyond the 16-bit range saturate.
std::int16_t RoundToTwips16(double value);
// The same for the document's 32-bit twips.
std::int32_t RoundToTwips32(double value);

// Pixels for read-outs and compiled output. The axis (0 = horizontal) does
// not change the result: both directions use the same factor.
std::int64_t TwipsToPixels(std::int64_t value, int axis = 0, int twips_per_pixel = kTwipsPerPixel);

// Twips for an image size in pixels.
std::int64_t PixelsToTwips(std::int64_t pixels, int twips_per_pixel = kTwipsPerPixel);

}  // namespace zm
