#include "bench/worst_case.h"
#include "core/document/zon_fit.h"

#include <cmath>
#include <cstdio>

namespace zm::bench {

Document WorstCaseDocument(Layout layout) {
  Document doc;
  const int last = kImagePixels - 1;
  for (int i = 0; i < kZonMaxRegions; ++i) {
    RegionRecord r;
    r.kind = kKindPolygon;
    char url[128];
    // 116 bytes, one of them a Windows-1252 letter (é), within the 126 of a record.
    std::snprintf(url, sizeof url,
                  "http://www.example.com/zonemark/benchmarks/worst-case/r%03d/a-long-page-name-caf\xC3\xA9-"
                  "to-fill-the-record.html?x=1&y=2",
                  i + 1);
    r.url = url;
    r.target = "_the_frame_named_for_region_" + std::to_string(i + 1);
    // A saw-tooth from the left edge to the right edge, teeth reaching from
    // the top to the bottom: every side crosses the whole visible frame and
    // every bounding box covers the whole image.
    r.last_vertex = 100;
    const int cell = kImagePixels / 10;
    for (int k = 0; k < 100; ++k) {
      int x, y;
      if (layout == Layout::Sawtooth) {
        x = (k * (last - 40)) / 99 + (i % 40);
        y = k % 2 == 0 ? (i % 10) : last - (i % 10);
      } else {
        const double angle = k * 2 * 3.14159265358979 / 100;
        const double radius = k % 2 == 0 ? cell * 0.45 : cell * 0.3;
        x = (i % 10) * cell + cell / 2 + int(std::lround(radius * std::cos(angle)));
        y = (i / 10) * cell + cell / 2 + int(std::lround(radius * std::sin(angle)));
      }
      r.vertices[k] = {x * 15, y * 15};
    }
    { const VertexPoint last = r.vertices[99]; r.vertices[100] = last; }  // the finishing click
    doc.store.Append(r);
  }
  ImagemapProperties& p = doc.props;
  p.map_name = "worst_case_map_with_a_long_name";
  p.default_URL = "http://www.example.com/zonemark/benchmarks/worst-case/default-page.html";
  p.img_alt_description = "The worst case: a hundred polygons of a hundred corners";
  p.img_alignment = "absmiddle";
  p.img_border_width = "2";
  p.img_horz_space = "10";
  p.img_vert_space = "10";
  p.img_width = std::to_string(kImagePixels);
  p.img_height = std::to_string(kImagePixels);
  p.script_path = "/cgi-bin/imagemap";
  return doc;
}

void ShowInModel(Document& doc, CanvasModel& model) {
  doc.image_loaded = true;
  model.SetCanvasSize(kCanvasTwips, kCanvasTwips);
  doc.line_count = 0;
  // As opening a project does: each polygon's points replayed in order.
  for (int i = 1; i <= doc.store.count(); ++i) {
    doc.current_region = i;
    const RegionRecord& r = doc.store.region(i);
    for (int j = 0; j <= r.last_vertex; ++j)
      model.ReplayPolygonPoint(r.vertices[j].x, r.vertices[j].y, j == r.last_vertex);
  }
  doc.current_region = -1;
}

TwipsPoint MissEverywherePoint(const CanvasModel& model) {
  // Between two teeth, half-way down: found by a scan so the figure stays
  // honest if the geometry changes.
  for (int py = kImagePixels / 2; py < kImagePixels; py += 7)
    for (int px = kImagePixels / 2; px < kImagePixels - 60; px += 3) {
      const double x = px * 15.0 + 7, y = py * 15.0 + 7;
      if (model.RegionAtPoint(x, y) == -1) return {x, y};
    }
  return {-1, -1};
}

}  // namespace zm::bench
