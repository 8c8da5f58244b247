// A picture as the tracer reads it: 8-bit RGBA rows without padding, and the
// colour likeness every trace uses.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace zm::trace {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Rgba&) const = default;
};

struct RgbaPicture {
  int width = 0;
  int height = 0;
  const std::uint8_t* bytes = nullptr;  // width * height * 4, row after row

  bool Contains(std::int64_t x, std::int64_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  Rgba At(int x, int y) const {
    const std::uint8_t* p = bytes + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
  }
};

// Colour distance: the largest difference of the four sRGB channels (alpha
// included, so a transparent pixel never matches an opaque one). It reads
// as "no channel further than N", which a tolerance slider explains
// better than a Euclidean radius, and costs no multiplication per pixel.
struct ColourMatch {
  Rgba colour;
  int tolerance = 32;
  bool operator()(const std::uint8_t* p) const {
    return std::abs(p[0] - colour.r) <= tolerance && std::abs(p[1] - colour.g) <= tolerance &&
           std::abs(p[2] - colour.b) <= tolerance && std::abs(p[3] - colour.a) <= tolerance;
  }
};

}  // namespace zm::trace
