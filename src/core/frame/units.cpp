/*
 * Rounds floating-point values and integer quotients half to even, and converts between twips and
 * pixels with one factor for both axes. The 16- and 32-bit wrappers saturate the 64-bit result to
 * their own range.
 */
#include "core/frame/units.h"

#include <cmath>
#include <limits>

namespace zm {

std::int64_t NearHalfEven(double value) {
  if (std::isnan(value)) return 0;
  double f = std::floor(value);
  double diff = value - f;
  // 2.5 stays 2 and 3.5 becomes 4; for -2.5 the floor is -3, which is odd, so the result is -2.
  if (diff > 0.5 || (diff == 0.5 && std::fmod(f, 2.0) != 0.0)) f += 1.0;
  // Saturates before the cast, because converting a double outside the int64 range is undefined.
  if (f >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
  if (f <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(f);
}

std::int64_t DivideHalfEven(std::int64_t value, std::int64_t divisor) {
  std::int64_t q = value / divisor;
  std::int64_t r = value % divisor;
  // Makes r non-negative so one rule rounds both signs: -7 / 2 gives q = -4, r = 1, twice = 2
  // equals the divisor and -4 is even, so the result is -4.
  if (r < 0) {  // floor division
    q -= 1;
    r += divisor;
  }
  std::int64_t twice = 2 * r;
  if (twice > divisor || (twice == divisor && (q % 2 != 0))) q += 1;
  return q;
}

std::int16_t RoundToTwips16(double value) {
  std::int64_t v = NearHalfEven(value);
  if (v > std::numeric_limits<std::int16_t>::max()) return std::numeric_limits<std::int16_t>::max();
  if (v < std::numeric_limits<std::int16_t>::min()) return std::numeric_limits<std::int16_t>::min();
  return static_cast<std::int16_t>(v);
}

std::int32_t RoundToTwips32(double value) {
  std::int64_t v = NearHalfEven(value);
  if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

std::int64_t TwipsToPixels(std::int64_t value, int /*axis*/, int twips_per_pixel) {
  // At 15 twips per pixel, 22 twips give 1 pixel (remainder 7), and 23 give 2 (remainder 8, twice
  // 16 > 15).
  return DivideHalfEven(value, twips_per_pixel);
}

std::int64_t PixelsToTwips(std::int64_t pixels, int twips_per_pixel) {
  return pixels * twips_per_pixel;
}

}  // namespace zm
