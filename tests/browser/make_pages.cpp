// Writes the pages the browser test loads: random documents compiled by the
// classic client writer and by the HTML5 writer, the points to try on each
// (with the region the checker's pixel geometry says is hit there); random
// documents on a large image compiled classic, as the SVG overlay and as the
// rescaling map, with the order and names of their links; and one
// checker-clean document in the HTML5 forms for the accessibility audit.
//   make_pages OUTPUT_FOLDER [DOCUMENTS] [POINTS] [SEED] [WIDE_DOCUMENTS]
#include <algorithm>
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
#include "core/compile/html_text.h"
#include "core/compile/responsive_map_writer.h"
#include "core/compile/svg_overlay_writer.h"

namespace {

constexpr int kWidth = 320, kHeight = 240;
// The responsive forms' image: wider than every container the test tries, so
// each of them scales it.
constexpr int kWideScale = 5;
constexpr int kWideWidth = kWidth * kWideScale, kWideHeight = kHeight * kWideScale;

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
  return static_cast<std::int16_t>(std::clamp(pixels * 15 + extra, -32768, 32767));
}

// A region for the 320 x 240 image, every length times `scale`.
zm::RegionRecord RandomRegion(std::mt19937& rng, int index, int scale = 1) {
  auto uni = [&rng, scale](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng) * scale; };
  zm::RegionRecord r;
  auto draw = [&rng](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
  const int kind = draw(2, 4);
  r.kind = static_cast<std::int16_t>(kind);
  r.url = draw(0, 7) == 0 ? "" : "r" + std::to_string(index) + ".htm";
  if (kind == zm::kKindPolygon) {
    const int n = draw(3, 12);
    const int cx = uni(-20, kWidth + 20), cy = uni(-20, kHeight + 20), spread = uni(10, 160);
    for (int k = 0; k < n; ++k)
      r.vertices[k] = {T(cx + draw(-spread, spread), rng), T(cy + draw(-spread, spread), rng)};
    { const zm::VertexPoint last = r.vertices[n - 1]; r.vertices[n] = last; }
    r.last_vertex = static_cast<std::int16_t>(n);
  } else {
    r.left = T(uni(-30, kWidth), rng);
    r.top = T(uni(-30, kHeight), rng);
    r.width = T(uni(1, 150), rng);
    r.height = kind == zm::kKindCircle && draw(0, 1) ? r.width : T(uni(1, 150), rng);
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

std::string JsonText(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string JsonNumbers(const std::vector<int>& v) {
  std::string s = "[";
  for (std::size_t k = 0; k < v.size(); ++k) s += (k ? "," : "") + std::to_string(v[k]);
  return s + "]";
}

// The responsive forms' pages hold the output in a box the test resizes.
std::string BoxPage(const std::string& title, const std::string& output) {
  return Page(title, "<div class=\"box\">\n" + output + "</div>\n");
}

// A document's links as the overlay and the map name them: [region, name] in store order.
std::string LinksJson(const zm::RegionStore& store) {
  std::string s = "[";
  for (int i = 1; i <= store.count(); ++i) {
    const zm::RegionRecord& r = store.region(i);
    if (zm::IsBlank(r.url)) continue;
    s += (s.size() > 1 ? ",[" : "[") + std::to_string(i) + "," +
         JsonText(zm::IsBlank(r.alt) ? zm::DerivedAlt(r.url, i) : r.alt) + "]";
  }
  return s + "]";
}


// The exact-edge documents: shapes whose edges run through whole pixels
// (circles of every radius from 1 to 60, rectangles, polygons with level,
// upright and 45 degree sides) and a heap of overlapping regions. The test
// tries every pixel of their images in the classic map and the overlay.
zm::RegionRecord CircleAt(int left_twips, int top_twips, int diameter_twips, int index) {
  zm::RegionRecord r;
  r.kind = zm::kKindCircle;
  r.left = static_cast<std::int16_t>(left_twips), r.top = static_cast<std::int16_t>(top_twips);
  r.width = r.height = static_cast<std::int16_t>(diameter_twips);
  r.url = "c" + std::to_string(index) + ".htm";
  return r;
}

zm::RegionRecord PolygonAt(std::initializer_list<std::pair<int, int>> pixels, int dx, int dy, int index) {
  zm::RegionRecord r;
  r.kind = zm::kKindPolygon;
  int n = 0;
  for (auto [x, y] : pixels) r.vertices[n++] = {(x + dx) * 15, (y + dy) * 15};
  { const zm::VertexPoint last = r.vertices[n - 1]; r.vertices[n] = last; }
  r.last_vertex = static_cast<std::int16_t>(n);
  r.url = "p" + std::to_string(index) + ".htm";
  return r;
}

// Circles of radius 1 to 60 in rows; `odd` puts their twips off whole pixels.
zm::RegionStore Circles(bool odd, int width, int& height) {
  zm::RegionStore store;
  int x = 2, y = 2, row = 0;
  for (int r = 1; r <= 60; ++r) {
    const int side = 2 * r + 3;
    if (x + side > width) x = 2, y += row, row = 0;
    store.Append(odd ? CircleAt(x * 15 + 7 + r % 5, y * 15 - 6 + r % 4, 2 * r * 15 + (r % 3) * 4 - 3, r)
                     : CircleAt(x * 15, y * 15, 2 * r * 15, r));
    x += side, row = std::max(row, side);
  }
  height = y + row + 2;
  return store;
}

zm::RegionStore Shapes() {
  zm::RegionStore s;
  auto rect = [&s](int x1, int y1, int x2, int y2) {
    zm::RegionRecord r;
    r.kind = zm::kKindRectangle;
    r.left = static_cast<std::int16_t>(x1 * 15), r.top = static_cast<std::int16_t>(y1 * 15);
    r.width = static_cast<std::int16_t>((x2 - x1) * 15), r.height = static_cast<std::int16_t>((y2 - y1) * 15);
    r.url = "r" + std::to_string(s.count() + 1) + ".htm";
    s.Append(r);
  };
  rect(2, 2, 3, 3), rect(6, 2, 20, 4), rect(24, 2, 25, 30), rect(30, 2, 60, 30), rect(40, 10, 70, 40);
  rect(75, 25, 65, 5);  // corners given the other way round
  int k = 0;
  auto poly = [&s, &k](std::initializer_list<std::pair<int, int>> pts, int dx, int dy) {
    s.Append(PolygonAt(pts, dx, dy, ++k));
  };
  poly({{0, 10}, {10, 0}, {20, 10}, {10, 20}}, 2, 45);                      // a diamond: 45 degree sides
  poly({{0, 0}, {20, 0}, {0, 20}}, 30, 45);                                 // level, upright and 45
  poly({{0, 0}, {20, 20}, {0, 20}}, 55, 45);
  poly({{4, 0}, {12, 0}, {16, 4}, {16, 12}, {12, 16}, {4, 16}, {0, 12}, {0, 4}}, 80, 45);  // an octagon
  poly({{0, 0}, {6, 0}, {6, 6}, {12, 6}, {12, 12}, {0, 12}}, 100, 45);     // an L
  poly({{0, 0}, {10, 0}, {10, 10}, {5, 5}, {0, 10}}, 2, 75);                // concave, a 45 degree notch
  poly({{0, 0}, {10, 10}, {20, 0}, {20, 10}, {10, 0}, {0, 10}}, 20, 75);   // self-crossing
  poly({{0, 0}, {8, 8}, {16, 0}, {8, 8}, {0, 16}, {8, 8}}, 50, 75);        // touching itself at a point
  poly({{0, 0}, {30, 0}, {30, 30}, {0, 30}, {0, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 0}}, 75, 70);  // a square with a turned-back inner corner
  poly({{0, 0}, {12, 12}, {0, 24}, {-12, 12}}, 70, 20);                     // over rectangles 4 and 5
  return s;
}

// Many regions heaped on each other, every kind.
zm::RegionStore Heap(std::mt19937& rng) {
  zm::RegionStore s;
  for (int i = 1; i <= 40; ++i) {
    zm::RegionRecord r = RandomRegion(rng, i);
    // Into a 160 x 120 picture.
    auto half = [](auto& v) { v = static_cast<std::remove_reference_t<decltype(v)>>(v / 2); };
    half(r.left), half(r.top), half(r.width), half(r.height);
    for (int k = 0; k <= r.last_vertex; ++k) half(r.vertices[k].x), half(r.vertices[k].y);
    if (r.url.empty()) r.url = "h" + std::to_string(i) + ".htm";
    s.Append(r);
  }
  return s;
}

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
  const int wide_documents = argc > 5 ? std::stoi(argv[5]) : 10;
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

  // The responsive forms: the classic output at natural size is the
  // reference; the test tries the pixels listed here at several widths.
  WriteBmp(out + "/wide.bmp", kWideWidth, kWideHeight);
  manifest += "],\"wide\":{\"width\":" + std::to_string(kWideWidth) + ",\"height\":" + std::to_string(kWideHeight) +
              ",\"documents\":[";
  for (int d = 0; d < wide_documents; ++d) {
    zm::RegionStore store;
    const int count = uni(1, 14);
    for (int i = 1; i <= count; ++i) {
      zm::RegionRecord r = RandomRegion(rng, i, kWideScale);
      // Some texts of their own, with characters that need escaping.
      if (uni(0, 2) == 0) r.alt = "Go to \"" + std::to_string(i) + "\" & <back>";
      if (uni(0, 3) == 0) r.title = "About " + std::to_string(i);
      store.Append(r);
    }
    zm::ImagemapProperties props;
    props.map_name = "wide map " + std::to_string(d);
    props.img_alt_description = "Picture " + std::to_string(d);
    const std::string name = "wide" + std::to_string(d);
    const zm::PixelSize size{kWideWidth, kWideHeight};
    std::ofstream(out + "/" + name + "-classic.html", std::ios::binary)
        << Page(name + " classic", zm::WriteClientSide(store, props, "wide.bmp").text);
    std::ofstream(out + "/" + name + "-svg.html", std::ios::binary)
        << BoxPage(name + " svg", zm::WriteSvgOverlay(store, props, "wide.bmp", size));
    std::ofstream(out + "/" + name + "-responsive.html", std::ios::binary)
        << BoxPage(name + " responsive", zm::WriteHtml5Responsive(store, props, "wide.bmp", size));

    std::vector<int> empty, crossed;
    for (int i = 1; i <= store.count(); ++i) {
      const zm::PixelShape shape(store.region(i));
      if (shape.hits_nothing()) empty.push_back(i);
      if (shape.SelfIntersecting()) crossed.push_back(i);
    }
    // Random pixels of the image, random pixels of each region's box, and
    // the pixels at and around its corners and vertices, where edges decide.
    std::vector<std::pair<int, int>> tries;
    for (int k = 0; k < points; ++k) tries.push_back({uni(0, kWideWidth - 1), uni(0, kWideHeight - 1)});
    for (int i = 1; i <= store.count(); ++i) {
      const zm::PixelBox b = zm::PixelShape(store.region(i)).box();
      if (!b.empty())
        for (int k = 0; k < 20; ++k)
          tries.push_back({int(std::clamp<std::int64_t>(uni(int(b.x1), int(b.x2)), 0, kWideWidth - 1)),
                           int(std::clamp<std::int64_t>(uni(int(b.y1), int(b.y2)), 0, kWideHeight - 1))});
      const std::vector<std::int64_t> c = zm::AreaCoords(store.region(i));
      std::vector<std::pair<std::int64_t, std::int64_t>> corners;
      if (store.region(i).kind == zm::kKindCircle) {
        corners = {{c[0] - c[2], c[1]}, {c[0] + c[2], c[1]}, {c[0], c[1] - c[2]}, {c[0], c[1] + c[2]}};
      } else {
        for (std::size_t k = 0; k + 1 < c.size(); k += 2) corners.push_back({c[k], c[k + 1]});
        if (store.region(i).kind == zm::kKindRectangle) corners.push_back({c[0], c[3]}), corners.push_back({c[2], c[1]});
      }
      for (auto [x, y] : corners)
        for (int dx = -1; dx <= 1; ++dx)
          for (int dy = -1; dy <= 1; ++dy)
            if (x + dx >= 0 && y + dy >= 0 && x + dx < kWideWidth && y + dy < kWideHeight)
              tries.push_back({int(x + dx), int(y + dy)});
    }
    std::string points_json;
    for (auto [x, y] : tries)
      points_json += (points_json.empty() ? "[" : ",[") + std::to_string(x) + "," + std::to_string(y) + "]";
    manifest += std::string(d ? "," : "") + "{\"name\":" + JsonText(name) +
                ",\"order\":" + JsonNumbers(zm::OverlayOrder(store)) + ",\"links\":" + LinksJson(store) +
                ",\"empty\":" + JsonNumbers(empty) + ",\"crossed\":" + JsonNumbers(crossed) + ",\"points\":[" + points_json + "]}";
  }

  // Every pixel, at natural size.
  manifest += "]},\"exact\":[";
  {
    int circles_height = 0, odd_height = 0;
    const zm::RegionStore whole = Circles(false, 1000, circles_height), odd = Circles(true, 1000, odd_height);
    const struct {
      const char* name;
      zm::RegionStore store;
      int width, height;
    } exact[] = {{"circles", whole, 1000, circles_height},
                 {"circles-off-pixels", odd, 1000, odd_height},
                 {"shapes", Shapes(), 130, 110},
                 {"heap", Heap(rng), 160, 120}};
    bool first = true;
    for (const auto& e : exact) {
      const std::string name = std::string("exact-") + e.name;
      WriteBmp(out + "/" + name + ".bmp", e.width, e.height);
      zm::ImagemapProperties props;
      props.map_name = e.name;
      std::ofstream(out + "/" + name + "-classic.html", std::ios::binary)
          << Page(name + " classic", zm::WriteClientSide(e.store, props, name + ".bmp").text);
      std::ofstream(out + "/" + name + "-svg.html", std::ios::binary)
          << Page(name + " svg", zm::WriteSvgOverlay(e.store, props, name + ".bmp", zm::PixelSize{e.width, e.height}));
      manifest += std::string(first ? "" : ",") + "{\"name\":" + JsonText(name) +
                  ",\"width\":" + std::to_string(e.width) + ",\"height\":" + std::to_string(e.height) +
                  ",\"order\":" + JsonNumbers(zm::OverlayOrder(e.store)) + ",\"links\":" + LinksJson(e.store) + "}";
      first = false;
    }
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
  { const zm::VertexPoint last = poly.vertices[2]; poly.vertices[3] = last; }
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
  const zm::PixelSize clean_size{kWidth, kHeight};
  auto clean_page = [&](const std::string& file, const std::string& output) {
    std::ofstream(out + "/" + file, std::ios::binary)
        << Page("Our shop", "<main>\n<h1>Our shop</h1>\n" + output + "</main>\n");
  };
  // The same document on the large image, for a look at the highlight in a
  // narrow box (browser_test.mjs --screenshot).
  zm::RegionStore showcase;
  for (int i = 1; i <= clean.count(); ++i) {
    zm::RegionRecord r = clean.region(i);
    auto grow = [](auto& v) { v = static_cast<std::remove_reference_t<decltype(v)>>(v * kWideScale); };
    grow(r.left), grow(r.top), grow(r.width), grow(r.height);
    for (int k = 0; k <= r.last_vertex; ++k) grow(r.vertices[k].x), grow(r.vertices[k].y);
    showcase.Append(r);
  }
  std::ofstream(out + "/showcase-svg.html", std::ios::binary)
      << BoxPage("Our shop", zm::WriteSvgOverlay(showcase, props, "wide.bmp", zm::PixelSize{kWideWidth, kWideHeight}));
  clean_page("clean.html", zm::WriteHtml5(clean, props, "map.bmp", clean_size));
  clean_page("clean-svg.html", zm::WriteSvgOverlay(clean, props, "map.bmp", clean_size));
  clean_page("clean-responsive.html", zm::WriteHtml5Responsive(clean, props, "map.bmp", clean_size));
  manifest += "],\"clean\":\"clean.html\",\"cleanForms\":{\"svg\":\"clean-svg.html\",\"responsive\":"
              "\"clean-responsive.html\",\"order\":" +
              JsonNumbers(zm::OverlayOrder(clean)) + ",\"links\":" + LinksJson(clean) + "}}\n";
  std::ofstream(out + "/manifest.json", std::ios::binary) << manifest;
  return 0;
}
