// The document used by the writers' worked examples: three regions at
// 15 twips per pixel, with the image tag attributes the examples use.
#pragma once
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>

#include "core/document/region_store.h"

namespace zm::test {

inline RegionRecord Rect(int top, int left, int height, int width, std::string url, std::string target = {}) {
  RegionRecord r;
  r.kind = kKindRectangle;
  r.top = static_cast<std::int16_t>(top);
  r.left = static_cast<std::int16_t>(left);
  r.height = static_cast<std::int16_t>(height);
  r.width = static_cast<std::int16_t>(width);
  r.url = std::move(url);
  r.target = std::move(target);
  return r;
}

inline RegionRecord Circle(int top, int left, int height, int width, std::string url, std::string target = {}) {
  RegionRecord r = Rect(top, left, height, width, std::move(url), std::move(target));
  r.kind = kKindCircle;
  return r;
}

// outline: the outline vertices; the finishing point is stored after them.
inline RegionRecord Polygon(std::initializer_list<VertexPoint> outline, VertexPoint finish, std::string url,
                            std::string target = {}) {
  RegionRecord r;
  r.kind = kKindPolygon;
  r.url = std::move(url);
  r.target = std::move(target);
  int n = 0;
  for (const VertexPoint& v : outline) r.vertices[n++] = v;
  r.vertices[n] = finish;
  r.last_vertex = static_cast<std::int16_t>(n);
  return r;
}

inline void AppendRegion(RegionStore& store, const RegionRecord& r) {
  PolygonOutline o;
  o.vertices = r.vertices;
  o.last_vertex = r.last_vertex;
  store.Append(r, o);
}

inline RegionStore WorkedExampleStore() {
  RegionStore store;
  AppendRegion(store, Rect(300, 150, 750, 1500, "products.htm"));
  AppendRegion(store, Circle(1500, 1500, 900, 900, "contact.htm", "main"));
  AppendRegion(store, Polygon({{300, 1500}, {1200, 1500}, {750, 2250}}, {900, 2400}, "map.htm"));
  return store;
}

inline ImagemapProperties WorkedExampleProps() {
  ImagemapProperties p;
  p.map_name = "shop";
  p.img_alt_description = "Our shop";
  p.img_horz_space = "5";
  p.img_alignment = "left";
  p.default_URL = "index.htm";
  p.script_path = "/cgi-bin/imagemap";
  return p;
}

// The worked example with the texts the HTML5 forms' golden files hold.
inline RegionStore WorkedExampleWithTexts() {
  RegionStore store = WorkedExampleStore();
  store.region(1).alt = "Products";
  store.region(2).alt = "Contact us";
  store.region(2).title = "Opening hours";
  return store;
}

#ifdef ZONEMARK_FIXTURES
// A golden file of tests/fixtures/compile, as bytes.
inline std::string CompileGolden(const char* name) {
  std::ifstream in(std::string(ZONEMARK_FIXTURES) + "/compile/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
#endif

}  // namespace zm::test
