/*
 * Writes a server-side map file in one of three formats: NCSA, CERN or Apache. WriteMapFile emits
 * header comments (except for CERN), then the default line, then one line per region in index
 * order. Those lines are built by NcsaLine, CernLine or an ApacheWriter that holds the warning
 * list. NCSA and CERN clamp negative rectangle and polygon coordinates to the picture edge. The
 * Apache writer instead leaves out regions it cannot express and warns. URLs that cannot be
 * encoded are noted in the result's encoding_error as their lines are added.
 */
#include "core/compile/map_writer.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "core/compile/apache_map.h"
#include "core/compile/number_forms.h"

namespace zm {
namespace {

// mod_imagemap keeps at most this many characters of a URL and this many points.
constexpr std::size_t kApacheUrlMax = 255;
constexpr std::size_t kApachePolygonMax = 100;

std::string Pair(std::int64_t x, std::int64_t y) { return BareForm(x) + "," + BareForm(y); }

// NCSA and CERN numbers carry no sign: a rectangle's or polygon's point left
// of or above the picture goes to its edge instead of being mirrored into it.
// (A circle centred outside the picture is refused by the compile gate.)
std::int64_t OnPicture(std::int64_t v) { return std::max<std::int64_t>(v, 0); }

RectanglePixels RectangleOnPicture(const RegionRecord& r) {
  RectanglePixels p = RectangleToPixels(r);
  return {OnPicture(p.x1), OnPicture(p.y1), OnPicture(p.x2), OnPicture(p.y2)};
}

std::vector<PointPixels> OutlineOnPicture(const RegionRecord& r) {
  std::vector<PointPixels> pts = OutlineToPixels(r);
  for (PointPixels& p : pts) p = {OnPicture(p.x), OnPicture(p.y)};
  return pts;
}

std::string NcsaLine(const RegionRecord& r) {
  switch (r.kind) {
    case kKindRectangle: {
      RectanglePixels p = RectangleOnPicture(r);
      return "rectangle  " + r.url + "  " + Pair(p.x1, p.y1) + " " + Pair(p.x2, p.y2);
    }
    case kKindCircle: {
      CirclePixels c = CircleToPixels(r);
      // The edge point gives the radius: the top one, or the bottom one at
      // the same distance when the top lies above the picture.
      const std::int64_t edge_y = c.ytop >= 0 ? c.ytop : 2 * c.cy - c.ytop;
      // With cy 3 and ytop -2, edge_y is 2*3+2 = 8, five pixels below the centre just as the top
      // was five above.
      return "circle  " + r.url + "  " + Pair(c.cx, c.cy) + " " + Pair(c.cx, edge_y);
    }
    case kKindPolygon: {
      std::vector<PointPixels> pts = OutlineOnPicture(r);
      std::string list;
      for (const PointPixels& p : pts) list += Pair(p.x, p.y) + " ";
      // The first point is repeated at the end to close the outline; an empty outline leaves only
      // the keyword and the URL.
      if (!pts.empty()) list += Pair(pts[0].x, pts[0].y);
      return "polygon  " + r.url + "  " + list;
    }
    default:
      return {};
  }
}

std::string CernPoint(std::int64_t x, std::int64_t y) { return "(" + BareForm(x) + "," + SpacedForm(y) + ")"; }

std::string CernLine(const RegionRecord& r) {
  switch (r.kind) {
    case kKindRectangle: {
      RectanglePixels p = RectangleOnPicture(r);
      return "rect  " + CernPoint(p.x1, p.y1) + " " + CernPoint(p.x2, p.y2) + "  " + r.url;
    }
    case kKindCircle: {
      CirclePixels c = CircleToPixels(r);
      // CERN takes the radius itself rather than an edge point, and no clamping is applied to the
      // circle.
      return "circ  " + CernPoint(c.cx, c.cy) + " " + SpacedForm(c.r) + "  " + r.url;
    }
    case kKindPolygon: {
      std::vector<PointPixels> pts = OutlineOnPicture(r);
      std::string list;
      for (const PointPixels& p : pts) list += CernPoint(p.x, p.y) + " ";
      if (!pts.empty()) list += CernPoint(pts[0].x, pts[0].y);
      return "poly  " + list + "  " + r.url;
    }
    default:
      return {};
  }
}

// mod_imagemap reads these words in the URL place as commands, not links.
std::string AvoidKeyword(const std::string& url) {
  static const std::array<const char*, 5> kWords = {"map", "menu", "referer", "nocontent", "error"};
  std::string lower = url;
  // The keyword test ignores case: "Menu" becomes "./Menu", a relative link to the same name.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* w : kWords) {
    if (lower == w) return "./" + url;
  }
  return url;
}

class ApacheWriter {
 public:
  explicit ApacheWriter(std::vector<std::string>* warnings) : warnings_(warnings) {}

  // The line for one region, or empty (with a warning) when Apache would read
  // it differently from the editor.
  std::string Line(int index, const RegionRecord& r) {
    // index_ is set before any LeaveOut, which names the region through it.
    index_ = index;
    // A kind without a shape gives an empty line with no warning.
    if (r.kind != kKindRectangle && r.kind != kKindCircle && r.kind != kKindPolygon) return {};
    std::string url = ApacheUrl(r.url);
    if (url.empty()) return LeaveOut("its URL is empty");
    // The "./" prefix is added before the length test, so it counts toward the 255-character
    // limit.
    url = AvoidKeyword(url);
    if (url.size() > kApacheUrlMax) return LeaveOut("its URL is longer than the map server reads");
    switch (r.kind) {
      case kKindRectangle: return Rectangle(r, url);
      case kKindCircle: return Circle(r, url);
      default: return Polygon(r, url);
    }
  }

  void Warn(const std::string& text) {
    if (warnings_ != nullptr) warnings_->push_back(text);
  }

 private:
  std::string Name() const { return "Region " + std::to_string(index_); }

  std::string LeaveOut(const std::string& why) {
    Warn(Name() + " is left out of the Apache map: " + why + ".");
    return {};
  }

  std::string Rectangle(const RegionRecord& r, const std::string& url) {
    RectanglePixels p = RectangleToPixels(r);
    // Corners are ordered first, so a rectangle drawn from right to left gives the same line.
    std::int64_t x1 = std::min(p.x1, p.x2), x2 = std::max(p.x1, p.x2);
    std::int64_t y1 = std::min(p.y1, p.y2), y2 = std::max(p.y1, p.y2);
    // x running from -5 to 0 lies wholly outside and is left out; x from -5 to 3 is clamped to 0
    // to 3.
    if (x2 <= 0 || y2 <= 0) return LeaveOut("it lies wholly outside the image");
    x1 = std::max<std::int64_t>(x1, 0);
    y1 = std::max<std::int64_t>(y1, 0);
    if (x1 == x2 || y1 == y2) return LeaveOut("it covers no area");
    return "rect  " + url + "  " + Pair(x1, y1) + " " + Pair(x2, y2);
  }

  std::string Circle(const RegionRecord& r, const std::string& url) {
    CirclePixels c = CircleToPixels(r);
    if (c.r <= 0) return LeaveOut("it covers no area");
    // Unlike in NCSA and CERN, a circle with a negative centre is left out rather than written.
    if (c.cx < 0 || c.cy < 0) return LeaveOut("its centre lies outside the image");
    // The edge point names the radius; take the top one, or the right one
    // when the top lies above the image.
    std::int64_t ex = c.cx, ey = c.cy - c.r;
    // A centre at (10,4) with radius 6 has its top at y -2, so the edge point becomes (16,4).
    if (ey < 0) {
      ex = c.cx + c.r;
      ey = c.cy;
    }
    return "circle  " + url + "  " + Pair(c.cx, c.cy) + " " + Pair(ex, ey);
  }

  std::string Polygon(const RegionRecord& r, const std::string& url) {
    std::vector<PointPixels> outline = OutlineToPixels(r);
    // The clipped outline is what gets counted and written, while SelfIntersects below tests the
    // unclipped outline.
    std::vector<PointPixels> clipped = ClipToQuadrant(outline);
    if (clipped.empty()) return LeaveOut("it lies wholly outside the image");
    if (!HasArea(clipped)) return LeaveOut("it covers no area inside the image");
    // The limit counts clipped points. The first point is not repeated here, unlike in the NCSA
    // and CERN polygons.
    if (clipped.size() > kApachePolygonMax) {
      return LeaveOut("it has " + std::to_string(clipped.size()) +
                      " points inside the image and the map server reads at most 100");
    }
    // A polygon that crosses itself is still written; the warning is the only effect.
    if (SelfIntersects(outline)) {
      Warn(Name() +
           " crosses itself: the map server fills it even-odd, so parts the editor counts as inside "
           "may answer with another link.");
    }
    std::string list;
    for (std::size_t i = 0; i < clipped.size(); ++i) {
      if (i > 0) list += " ";
      list += Pair(clipped[i].x, clipped[i].y);
    }
    return "poly  " + url + "  " + list;
  }

  std::vector<std::string>* warnings_;
  int index_ = 0;
};

}  // namespace

CompileText WriteMapFile(const RegionStore& store, const ImagemapProperties& props, MapFormat format,
                         std::vector<std::string>* warnings) {
  CompileText out;
  // Every encoding note lands in out.encoding_error through this pointer.
  std::string* err = &out.encoding_error;
  // The default URL is noted even when the Apache branch later leaves it out.
  NoteUnencodable(props.default_URL, "default URL", err);
  std::vector<std::string> lines;
  ApacheWriter apache(warnings);

  if (format != MapFormat::Cern) {
    lines.push_back(MapCreditComment());
    lines.push_back(MapAddressComment());
  }
  if (format == MapFormat::Apache) {
    // Apache's default gets the same URL treatment and length limit as a region's URL.
    std::string def = AvoidKeyword(ApacheUrl(props.default_URL));
    if (!def.empty() && def.size() <= kApacheUrlMax) {
      lines.push_back("default  " + def);
    } else if (!props.default_URL.empty()) {
      apache.Warn(def.empty() ? "The default URL is blank and is left out of the Apache map."
                              : "The default URL is longer than the map server reads and is left out.");
    }
  } else if (!props.default_URL.empty()) {
    // NCSA and CERN write the default as stored, with no ApacheUrl or keyword handling.
    lines.push_back("default  " + props.default_URL);
  }

  for (int i = 1; i <= store.count(); ++i) {
    const RegionRecord& r = store.region(i);
    std::string line;
    switch (format) {
      case MapFormat::Ncsa: line = NcsaLine(r); break;
      case MapFormat::Cern: line = CernLine(r); break;
      case MapFormat::Apache: line = apache.Line(i, r); break;
    }
    // An empty line means a skipped region, and that region's URL is then not checked for
    // encoding.
    if (line.empty()) continue;
    NoteUnencodable(r.url, "URL of region " + std::to_string(i), err);
    lines.push_back(std::move(line));
  }

  for (const std::string& line : lines) out.text += line + "\n";
  out.text += "\r\n";
  return out;
}

}  // namespace zm
