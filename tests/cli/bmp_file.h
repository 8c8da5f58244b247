// A 24-bit BMP written by the test itself (the image reader knows the
// format, and it needs no library to write).
#pragma once
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>

namespace zm::test {

// colour(x, y) gives 0xRRGGBB.
inline void WriteBmp(const std::string& path, int w, int h, const std::function<std::uint32_t(int, int)>& colour) {
  const int row = (w * 3 + 3) / 4 * 4;
  std::string bytes(54 + std::size_t(row) * std::size_t(h), '\0');
  auto put = [&](std::size_t at, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) bytes[at + std::size_t(i)] = char((v >> (8 * i)) & 0xff);
  };
  bytes[0] = 'B', bytes[1] = 'M';
  put(2, std::uint32_t(bytes.size()), 4), put(10, 54, 4), put(14, 40, 4), put(18, std::uint32_t(w), 4);
  put(22, std::uint32_t(h), 4), put(26, 1, 2), put(28, 24, 2), put(34, std::uint32_t(row * h), 4);
  // Rows go bottom up, each pixel blue, green, red.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) put(54 + std::size_t(h - 1 - y) * std::size_t(row) + std::size_t(x) * 3, colour(x, y), 3);
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace zm::test
