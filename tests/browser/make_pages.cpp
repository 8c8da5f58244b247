// Writes the pages the browser test loads: random documents compiled by the
// classic client writer and by the HTML5 writer, the points to try on each
// (with the region the checker's pixel geometry says is hit there), and one
// checker-clean document for the accessibility audit.
//   make_pages OUTPUT_FOLDER [DOCUMENTS] [POINTS] [SEED]
#include <cstdio>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "core/check/imagemap_checker.h"
#include "core/check/pixel_shape.h"
#include "core/compile/client_writer.h"
#include "core/compile/html5_writer.h"

namespace {

constexpr int kWidth = 320, kHeight = 240;

void WriteBmp(const std::string& path, int w, int h) {
  const int row = (w * 3 + 3) / 4 * 4;
  std::string b(54 + static_cast<std::size_t>(row) * h, '\0');
  auto put32 = [&b](std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) b[at + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
  };
  b[0] = 'B', b[1] = 'M';
  put32(2, static_cast<std::uint32_t>(b.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<std::uint32_t>(w));
  put32(22, static_cast<std::uint32_t>(h));
  b[26] = 1, b[28] = 24;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::size_t at = 54 + static_cast<std::size_t>(y) * row + x * 3;
      b[at] = static_cast<char>(x), b[at + 1] = static_cast<char>(y), b[at + 2] = static_cast<char>(128);
    }
  std::ofstream(path, std::ios::binary) << b;
}

std::string Page(const std::string& title, const std::string& body) {
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + title +
         "</title>\n<style>html, body { margin: 0; padding: 0 } img { display: block }</style>\n</head>\n<body>\n" +
         body + "</body>\n</html>\n";
}

std::int16_t T(int pixels, std::mt19937& rng) {
  // Mostly whole pixels, sometimes between them, so the rounding is exercised.
  const int extra = std::uniform_int_distribution<int>(0, 3)(rng) == 0 ? std::uniform_int_distribution<int>(-7, 7)(rng) : 0;
  return static_cast<std::int16_t>(pixels * 15 + extra);
}

zm::RegionRecord RandomRegion(std::mt19937& rng, int index) {
  auto uni = [&rng](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
  zm::RegionRecord r;
  const int kind = uni(2, 4);
  r.kind = static_cast<std::int16_t>(kind);
  r.url = uni(0, 7) == 0 ? "" : "r" + std::to_string(index) + ".htm";
  if (kind == zm::kKindPolygon) {
    const int n = uni(3, 12);
    const int cx = uni(-20, kWidth + 20), cy = uni(-20, kHeight + 20), spread = uni(10, 160);
    for (int k = 0; k < n; ++k)
      r.vertices[k] = {T(cx + uni(-spread, spread), rng), T(cy + uni(-spread, spread), rng)};
    r.vertices[n] = r.vertices[n - 1];
    r.last_vertex = static_cast<std::int16_t>(n);
  } else {
    r.left = T(uni(-30, kWidth), rng);
    r.top = T(uni(-30, kHeight), rng);
    r.width = T(uni(1, 150), rng);
    r.height = kind == zm::kKindCircle && uni(0, 1) ? r.width : T(uni(1, 150), rng);
  }
  return r;
}

// The region the checker's geometry says a pointer at (x, y) gets, 0 for none.
int ModelHit(std::vector<zm::PixelShape>& shapes, int x, int y) {
  std::vector<zm::PixelSpan> spans;
  for (std::size_t i = 1; i < shapes.size(); ++i) {
    spans.clear();
    shapes[i].Row(y, spans);
    for (const zm::PixelSpan& s : spans)
      if (s.a <= x && x <= s.b) return static_cast<int>(i);
  }
  return 0;
}

std::string JsonText(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: make_pages OUTPUT_FOLDER [DOCUMENTS] [POINTS] [SEED]\n";
    return 2;
  }
  const std::string out = argv[1];
  const int documents = argc > 2 ? std::stoi(argv[2]) : 20;
  const int points = argc > 3 ? std::stoi(argv[3]) : 300;
  std::mt19937 rng(argc > 4 ? static_cast<unsigned>(std::stoul(argv[4])) : 2026u);
  auto uni = [&rng](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };

  WriteBmp(out + "/map.bmp", kWidth, kHeight);
  std::string manifest = "{\"width\":" + std::to_string(kWidth) + ",\"height\":" + std::to_string(kHeight) +
                         ",\"documents\":[";
  for (int d = 0; d < documents; ++d) {
    zm::RegionStore store;
    const int count = uni(1, 14);
    for (int i = 1; i <= count; ++i) store.Append(RandomRegion(rng, i));
    zm::ImagemapProperties props;
    props.map_name = "m" + std::to_string(d);
    const std::string name = "doc" + std::to_string(d);
    std::ofstream(out + "/" + name + "-classic.html", std::ios::binary)
        << Page(name + " classic", zm::WriteClientSide(store, props, "map.bmp").text);
    std::ofstream(out + "/" + name + "-html5.html", std::ios::binary)
        << Page(name + " html5", zm::WriteHtml5(store, props, "map.bmp", zm::PixelSize{kWidth, kHeight}));

    std::vector<zm::PixelShape> shapes;
    shapes.emplace_back(zm::RegionRecord{});
    for (int i = 1; i <= store.count(); ++i) shapes.emplace_back(store.region(i));
    // Random points, and every corner and vertex inside the image, where
    // the edges decide.
    std::vector<std::pair<int, int>> tries;
    for (int k = 0; k < points; ++k) tries.push_back({uni(0, kWidth - 1), uni(0, kHeight - 1)});
    for (int i = 1; i <= store.count(); ++i) {
      const std::vector<std::int64_t> c = zm::AreaCoords(store.region(i));
      for (std::size_t k = 0; k + 1 < c.size(); k += 2) tries.push_back({int(c[k]), int(c[k + 1])});
      if (store.region(i).kind == zm::kKindCircle) {
        tries.push_back({int(c[0] + c[2]), int(c[1])});
        tries.push_back({int(c[0]), int(c[1] - c[2])});
      }
    }
    // Areas of no size (E2) may still take a point of their outline in a
    // browser; the test does not hold the checker to those.
    std::string empty;
    for (int i = 1; i <= store.count(); ++i)
      if (shapes[i].hits_nothing()) empty += (empty.empty() ? "" : ",") + std::to_string(i);
    manifest += std::string(d ? "," : "") + "{\"name\":" + JsonText(name) + ",\"empty\":[" + empty +
                "],\"points\":[";
    bool first = true;
    for (auto [x, y] : tries) {
      if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
      manifest += std::string(first ? "" : ",") + "[" + std::to_string(x) + "," + std::to_string(y) + "," +
                  std::to_string(ModelHit(shapes, x, y)) + "]";
      first = false;
    }
    manifest += "]}";
  }

  // A document the checker has nothing to say about.
  zm::RegionStore clean;
  auto rect = [](int x1, int y1, int x2, int y2, const char* url, const char* alt) {
    zm::RegionRecord r;
    r.kind = zm::kKindRectangle;
    r.left = static_cast<std::int16_t>(x1 * 15), r.top = static_cast<std::int16_t>(y1 * 15);
    r.width = static_cast<std::int16_t>((x2 - x1) * 15), r.height = static_cast<std::int16_t>((y2 - y1) * 15);
    r.url = url, r.alt = alt;
    return r;
  };
  clean.Append(rect(10, 10, 110, 60, "products.htm", "Products"));
  zm::RegionRecord circle = rect(150, 20, 210, 80, "contact.htm", "Contact us");
  circle.kind = zm::kKindCircle;
  circle.title = "Opening hours & directions";
  clean.Append(circle);
  zm::RegionRecord poly;
  poly.kind = zm::kKindPolygon;
  poly.url = "https://www.example.com/map?from=shop&lang=en";
  poly.alt = "How to find us";
  poly.target = "_blank";
  const int pts[][2] = {{20, 100}, {120, 100}, {70, 200}};
  for (int k = 0; k < 3; ++k) poly.vertices[k] = {pts[k][0] * 15, pts[k][1] * 15};
  poly.vertices[3] = poly.vertices[2];
  poly.last_vertex = 3;
  clean.Append(poly);
  zm::ImagemapProperties props;
  props.map_name = "shop";
  props.img_alt_description = "Our shop, with links to its pages";
  props.img_border_width = "1";
  props.img_horz_space = "4";
  props.img_alignment = "left";
  const zm::CheckReport report = zm::CheckImagemap(clean, props, zm::PixelSize{kWidth, kHeight});
  if (!report.findings.empty()) {
    for (const zm::Finding& f : report.findings) std::cerr << zm::FormatFinding("clean", f, clean) << "\n";
    return 1;
  }
  std::ofstream(out + "/clean.html", std::ios::binary)
      << Page("Our shop", "<main>\n<h1>Our shop</h1>\n" +
                              zm::WriteHtml5(clean, props, "map.bmp", zm::PixelSize{kWidth, kHeight}) + "</main>\n");
  manifest += "],\"clean\":\"clean.html\"}\n";
  std::ofstream(out + "/manifest.json", std::ios::binary) << manifest;
  return 0;
}
