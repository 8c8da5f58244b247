/*
 * Checks an imagemap and returns its findings sorted, with counts per severity and the overlapping
 * region pairs. CheckImagemap gathers document-wide findings and the compile gate's findings, then
 * builds one PixelShape per region, with index 0 as an empty placeholder so region numbers index
 * every per-region vector directly. One ComputeCoverage sweep answers reachability, covering,
 * overlap and nearness for all regions at once. Per-region findings are then added in region
 * order, small-target W4 findings last, and a final stable sort puts them in report order.
 */
#include "core/check/imagemap_checker.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/compile/html_text.h"
#include "core/compile/legacy_style.h"
#include "core/document/region_index.h"
#include "core/frame/text_encoding.h"

namespace zm {
namespace {

// Larger images are checked over their first 8192 x 8192 pixels: the
// editor's drawings end far sooner (16-bit twips stop at 2184 px).
constexpr std::int64_t kMaxCheckedSide = 8192;
// Both the box size below which a link counts as a small target and the diameter of the circle
// searched around its centre.
constexpr std::int64_t kMinTarget = 24;

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string RegionList(const std::vector<int>& regions) {
  std::string s;
  // Joins numbers with commas: {3, 5, 7} gives "3, 5, 7"; an empty list gives "".
  for (std::size_t k = 0; k < regions.size(); ++k) s += (k ? ", " : "") + std::to_string(regions[k]);
  return s;
}

// Reads the number after the letter, so "W10" sorts after "W9"; comparing the strings would put it
// before "W2".
int CodeNumber(const std::string& code) { return std::stoi(code.substr(1)); }

// Error, Warning, Note in declaration order give 0, 1, 2, so errors sort first.
int SeverityRank(Severity s) { return static_cast<int>(s); }

class Collector {
 public:
  void Add(int region, Severity s, const char* code, std::string message, std::vector<int> others = {}) {
    // Findings stay in the order added; the final stable sort keeps that order among findings of
    // equal region, severity and code.
    findings.push_back({region, s, code, std::move(message), std::move(others)});
  }
  std::vector<Finding> findings;
};

void CheckDocument(const ImagemapProperties& props, Collector& c) {
  if (props.map_name.empty()) {
    c.Add(0, Severity::Error, "E1", "the map name is empty");
  } else if (std::any_of(props.map_name.begin(), props.map_name.end(), IsAsciiWhitespace)) {
    c.Add(0, Severity::Error, "E1", "the map name " + Quote(props.map_name) + " holds whitespace");
  }
  if (IsBlank(props.img_alt_description)) c.Add(0, Severity::Warning, "W7", "the image has no alt");
  for (const std::string& dropped : StyleFromLegacyAttributes(props).dropped)
    c.Add(0, Severity::Warning, "W8", dropped + "; it is left out of the HTML5 output");
  if (!IsBlank(props.default_URL))
    c.Add(0, Severity::Note, "N2", "a default URL is set; HTML has no place for it, so it is not written");
}

void CheckUrl(int i, const RegionRecord& r, Collector& c) {
  const std::string_view url = TrimAsciiWhitespace(r.url);
  // Checked after trimming, so spaces only at the ends raise nothing; one URL can raise W6 up to
  // three times.
  if (url.find(' ') != std::string_view::npos) c.Add(i, Severity::Warning, "W6", "the URL holds spaces");
  // Those below 0x20 are the compile gate's (E5).
  if (url.find('\x7F') != std::string_view::npos) c.Add(i, Severity::Warning, "W6", "the URL holds control characters");
  // "javascript:" is 11 characters, so this is a case-insensitive prefix test.
  if (AsciiLower(url.substr(0, 11)) == "javascript:")
    c.Add(i, Severity::Warning, "W6", "a javascript: URL does nothing without scripts and is not a link");
}

// The links of one alt text: the first, and the first whose URL differs
// from the first's. The first region before i linking elsewhere than i's
// URL is one of the two.
struct SameAlt {
  int first = 0, other = 0;
  std::string first_url;
  int Before(int i, const std::string& url) const {
    // If i's URL differs from the first's, the first links elsewhere; otherwise `other` does,
    // since it differs from the first. Example: regions 2 (a.html), 5 (b.html), 7 (a.html) share
    // an alt, so first=2, other=5: region 5 gets 2, region 7 gets 5, and region 2 gets 0 because 5
    // is not before it.
    const int j = url != first_url ? first : other;
    return j && j < i ? j : 0;
  }
};

std::map<std::string_view, SameAlt> SameAlts(const RegionStore& store, const std::vector<bool>& is_shape) {
  std::map<std::string_view, SameAlt> out;
  for (int j = 1; j <= store.count(); ++j) {
    const RegionRecord& o = store.region(j);
    // Regions with no written area or no URL never take part, so they are never named by W2.
    if (!is_shape[j] || IsBlank(o.url)) continue;
    SameAlt& s = out[TrimAsciiWhitespace(o.alt)];
    if (!s.first) {
      s.first = j;
      s.first_url = CleanUrl(o.url);
    } else if (!s.other && CleanUrl(o.url) != s.first_url) {
      s.other = j;
    }
  }
  return out;
}

bool NamesFrame(std::string_view target) {
  if (target.empty()) return false;
  const std::string t = AsciiLower(target);
  // Compared in lower case, so "_TOP" also counts as reserved; only other non-empty targets name a
  // frame.
  return t != "_blank" && t != "_self" && t != "_parent" && t != "_top";
}

}  // namespace

const char* SeverityName(Severity s) {
  switch (s) {
    case Severity::Error: return "error";
    case Severity::Warning: return "warning";
    case Severity::Note: return "note";
  }
  // Reached only for a value outside the three enumerators.
  return "";
}

std::string RegionKindName(int kind) {
  switch (kind) {
    case kKindRectangle: return "rectangle";
    case kKindCircle: return "circle";
    case kKindPolygon: return "polygon";
    default: return "kind " + std::to_string(kind);
  }
}

std::string FormatFinding(const std::string& file, const Finding& f, const RegionStore& store) {
  std::string where = file + ": ";
  if (f.region > 0) {
    // A region that is not live is named by the kind kKindEmpty, so formatting still works for
    // findings on removed regions.
    const int kind = store.IsLive(f.region) ? store.region(f.region).kind : int{kKindEmpty};
    where += "region " + std::to_string(f.region) + " (" + RegionKindName(kind) + "): ";
  }
  // Gives, for example, "map.zm: region 3 (circle): warning W3: ..."; region 0 leaves out the
  // region part.
  return where + SeverityName(f.severity) + " " + f.code + ": " + f.message;
}

CheckReport CheckImagemap(const RegionStore& store, const ImagemapProperties& props,
                          std::optional<PixelSize> image_size, OutputForm form) {
  Collector c;
  CheckDocument(props, c);
  for (GateFinding& g : GateFindings(store, props, form)) c.findings.push_back(std::move(g.finding));

  const int n = store.count();
  std::vector<PixelShape> shapes;
  shapes.reserve(static_cast<std::size_t>(n) + 1);
  // The placeholder makes shapes[i] region i, which is what ComputeCoverage expects.
  shapes.emplace_back(RegionRecord{});
  std::vector<bool> is_shape(n + 1, false), is_link(n + 1, false);
  for (int i = 1; i <= n; ++i) {
    const RegionRecord& r = store.region(i);
    shapes.emplace_back(r);
    is_shape[i] = shapes[i].form() != PixelShape::Form::None;
    // A link needs an area, a non-blank URL and at least one pixel; only links become near-query
    // targets or candidates.
    is_link[i] = is_shape[i] && !IsBlank(r.url) && !shapes[i].hits_nothing();
  }

  // The pixels that count: the image's, or without it everything drawn right and below of its corner.
  std::int64_t width = 0, height = 0;
  if (image_size) {
    width = image_size->width, height = image_size->height;
  } else {
    for (int i = 1; i <= n; ++i) {
      // Starts from 0, so shapes lying wholly left of or above the corner add no width or height.
      width = std::max(width, shapes[i].box().x2 + 1);
      height = std::max(height, shapes[i].box().y2 + 1);
    }
  }
  width = std::min(width, kMaxCheckedSide);
  height = std::min(height, kMaxCheckedSide);

  std::vector<NearQuery> queries;
  std::vector<int> links;
  for (int i = 1; i <= n; ++i)
    if (is_link[i]) links.push_back(i);
  // Only links whose box meets a target's circle can come near it.
  std::vector<IndexBox> link_boxes(static_cast<std::size_t>(n) + 1);
  for (int i : links) link_boxes[i] = {shapes[i].box().x1, shapes[i].box().y1, shapes[i].box().x2, shapes[i].box().y2};
  const RegionIndex link_index(link_boxes);
  for (int i : links) {
    const PixelBox& b = shapes[i].box();
    // A box counts as small when either side spans less than 24: a box 10 wide and 30 high is
    // queried.
    if (b.x2 - b.x1 >= kMinTarget && b.y2 - b.y1 >= kMinTarget) continue;
    const double cx = (b.x1 + b.x2) / 2.0, cy = (b.y1 + b.y2) / 2.0, r = kMinTarget / 2.0;
    // The circle's bounding box, rounded outward: cx=5 and r=12 give columns -7..17.
    const IndexBox circle{static_cast<std::int64_t>(std::floor(cx - r)), static_cast<std::int64_t>(std::floor(cy - r)),
                          static_cast<std::int64_t>(std::ceil(cx + r)), static_cast<std::int64_t>(std::ceil(cy + r))};
    // The candidates include region i itself; ComputeCoverage leaves the query's own region out of
    // its pending list.
    queries.push_back({i, cx, cy, r, link_index.Meeting(circle)});
  }
  Coverage cov = ComputeCoverage(shapes, width, height, queries);
  const std::map<std::string_view, SameAlt> same_alt = SameAlts(store, is_shape);

  for (int i = 1; i <= n; ++i) {
    // Such regions also get no W5, W1, W2, W6 or N1.
    if (!is_shape[i]) continue;  // no area is written for it
    const RegionRecord& r = store.region(i);
    const PixelShape& shape = shapes[i];
    const RegionCoverage& rc = cov.regions[i];
    const bool dead = IsBlank(r.url);
    if (shape.hits_nothing()) {
      // A shape without pixels skips the coverage findings E3, E4, W3, W10 and W9.
      c.Add(i, Severity::Error, "E2", shape.empty_reason());
    } else {
      const PixelBox& b = shape.box();
      // Only with a known image size: without one, the checked area comes from the shapes' own
      // boxes.
      if (image_size && !rc.inside) {
        c.Add(i, Severity::Error, "E3", "no pixel inside the image");
      } else if (rc.inside && !rc.visible) {
        c.Add(i, Severity::Error, "E4",
              "completely covered by " + std::string(rc.owners.size() == 1 ? "region " : "regions ") +
                  RegionList(rc.owners) + " in front: no pointer can reach it",
              rc.owners);
      } else {
        // One W3 per region in front, in the ascending order of rc.owners.
        for (int k : rc.owners)
          c.Add(i, Severity::Warning, "W3",
                "partly covered by region " + std::to_string(k) + " (clicks there go to " + std::to_string(k) + ")",
                {k});
      }
      // The right and bottom borders may lie on the image's edge: a shape
      // drawn to the edge is not outside it.
      if (image_size && rc.inside && (b.x1 < 0 || b.y1 < 0 || b.x2 > image_size->width || b.y2 > image_size->height))
        c.Add(i, Severity::Warning, "W10", "partly outside the image");
      if (shape.SelfIntersecting())
        c.Add(i, Severity::Warning, "W9",
              "self-intersecting polygon: the editor fills it by winding, browsers even-odd, so they differ where it "
              "overlaps itself");
    }
    if (dead) {
      // A dead area skips the alt, URL and target checks, since the continue leaves the loop body.
      c.Add(i, Severity::Warning, "W5", "empty URL: a dead area that takes clicks and leads nowhere");
      continue;
    }
    if (IsBlank(r.alt)) {
      c.Add(i, Severity::Warning, "W1",
            "a URL but no alt; the HTML5 output uses " + Quote(DerivedAlt(r.url, i)) + " derived from it");
    } else {
      const std::string_view alt = TrimAsciiWhitespace(r.alt);
      const auto same = same_alt.find(alt);
      // The URL is cleaned before comparing, matching how SameAlts stored first_url.
      const int j = same == same_alt.end() ? 0 : same->second.Before(i, CleanUrl(r.url));
      if (j)
        c.Add(i, Severity::Warning, "W2",
              "the same alt " + Quote(alt) + " as region " + std::to_string(j) + ", which links elsewhere", {j});
    }
    CheckUrl(i, r, c);
    if (NamesFrame(r.target))
      c.Add(i, Severity::Note, "N1", "target " + Quote(r.target) + " names a frame; frames are obsolete");
  }
  // Added after the per-region loop; the final sort moves each W4 under its region.
  for (std::size_t q = 0; q < queries.size(); ++q) {
    if (cov.near[q].empty()) continue;
    const int i = queries[q].region;
    const PixelBox& b = shapes[i].box();
    const std::vector<int>& met = cov.near[q];
    // The sizes shown are x2 - x1 and y2 - y1, the same differences tested against kMinTarget.
    c.Add(i, Severity::Warning, "W4",
          "target smaller than 24 \xC3\x97 24 px (" + std::to_string(b.x2 - b.x1) + " \xC3\x97 " +
              std::to_string(b.y2 - b.y1) + ") with " + (met.size() == 1 ? "region " : "regions ") +
              RegionList(met) + " within 12 px of its centre",
          met);
  }

  CheckReport report;
  report.findings = std::move(c.findings);
  // Orders by region (document findings, region 0, first), then severity, then code number.
  std::stable_sort(report.findings.begin(), report.findings.end(), [](const Finding& a, const Finding& b) {
    if (a.region != b.region) return a.region < b.region;
    if (a.severity != b.severity) return SeverityRank(a.severity) < SeverityRank(b.severity);
    return CodeNumber(a.code) < CodeNumber(b.code);
  });
  for (const Finding& f : report.findings) {
    if (f.severity == Severity::Error) ++report.errors;
    else if (f.severity == Severity::Warning) ++report.warnings;
    else ++report.notes;
  }
  // Passed on unchanged from the sweep, ordered by back region then front.
  report.overlaps = std::move(cov.overlaps);
  return report;
}

}  // namespace zm
