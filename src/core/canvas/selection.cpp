// Hit testing, selection and highlight.
#include "core/canvas/canvas_internal.h"
#include "core/links/file_url.h"
#include "core/links/right_click_info_model.h"

namespace zm {

using canvas_detail::Near;

// Scans from region 1 up and returns the first hit shape containing the point, so where regions
// overlap the lower number wins; returns -1 when none does.
int CanvasModel::RegionAtPoint(double x, double y) const {
  std::int64_t xi = Near(canvas_detail::Sane(x)), yi = Near(canvas_detail::Sane(y));
  int count = doc_.store.count();
  for (int i = 1; i <= count; ++i)
    if (hits_[i].Contains(xi, yi)) return i;
  return -1;
}

// Handles are 0 top, 1 bottom, 2 left and 3 right edge, then 4 top-left, 5 top-right, 6
// bottom-left and 7 bottom-right corner; -1 means none. An edge matches within 75, and a corner
// needs the other coordinate within 100. For a box at 0,0 sized 1000×500, the point (990, 460)
// gives 7.
int CanvasModel::HandleAtBox(double left, double top, double width, double height, double x, double y) {
  double L = double(Near(left)), R = double(Near(left + width));
  double T = double(Near(top)), B = double(Near(top + height));
  auto within = [](double v, double centre, double reach) { return centre - reach < v && v < centre + reach; };
  if (within(x, R, 75)) return within(y, B, 100) ? 7 : within(y, T, 100) ? 5 : 3;
  if (within(x, L, 75)) return within(y, B, 100) ? 6 : within(y, T, 100) ? 4 : 2;
  if (within(y, B, 75)) return within(x, R, 100) ? 7 : within(x, L, 100) ? 6 : 1;
  if (within(y, T, 75)) return within(x, R, 100) ? 5 : within(x, L, 100) ? 4 : 0;
  return -1;
}

int CanvasModel::HandleAtPoint(int i, double x, double y) const {
  // Returns -1 for an index outside 0..kMaxRegions or a region without a loaded outline.
  if (i < 0 || i > kMaxRegions || !outlines_[i].loaded) return -1;
  const OutlineShape& s = outlines_[i];
  return HandleAtBox(s.Left, s.Top, s.Width, s.Height, x, y);
}

// Paints the current region back in the standard colour without changing which region is current.
void CanvasModel::Unhighlight() {
  Scope scope(*this);
  int cur = doc_.current_region;
  if (!Live(cur)) return;
  std::uint32_t standard = static_cast<std::uint32_t>(settings_.standard_colour);
  if (doc_.store.region(cur).kind == kKindPolygon)
    ColourPolygonSides(cur, standard);
  else
    SetOutlineColour(cur, standard);
}

// Region n shown as current: read-outs, colour, URL box.
void CanvasModel::ShowSelected(int n, int colour_polygon) {
  // n supplies the read-outs and URL, while colour_polygon names whose polygon sides take the
  // selected colour. A circle at Left 100, Top 200, Width 60, Height 40 reads out its centre (130,
  // 220); polygons get no read-out here.
  if (!Live(n)) return;
  const RegionRecord& r = doc_.store.region(n);
  const OutlineShape& s = outlines_[n];
  std::uint32_t selected = static_cast<std::uint32_t>(settings_.selected_colour);
  if (r.kind == kKindRectangle && s.loaded) {
    ShowPointReadout(Near(s.Left), Near(s.Top));
    ShowSizeReadout(Near(s.Width), Near(s.Height));
  } else if (r.kind == kKindCircle && s.loaded) {
    ShowPointReadout(Near(s.Left + s.Width / 2), Near(s.Top + s.Height / 2));
    ShowSizeReadout(Near(s.Width), Near(s.Height));
  }
  if (r.kind == kKindPolygon)
    ColourPolygonSides(colour_polygon, selected);
  else
    SetOutlineColour(n, selected);
  UrlBoxSelected(r.url);
}

void CanvasModel::HighlightRegion(int n) {
  Scope scope(*this);
  ShowSelected(n, doc_.current_region);
}

void CanvasModel::ClickSelect(double x, double y) {
  CloseMerge();
  // Selecting another region (or none) ends point mode.
  if (gesture_ == Gesture::kPointMode && RegionAtPoint(x, y) != doc_.current_region) LeavePointMode();
  // The old region is unpainted before current_region changes, since Unhighlight works on the
  // current one.
  if (doc_.current_region != -1) Unhighlight();
  doc_.current_region = RegionAtPoint(x, y);
  if (doc_.current_region != -1) {
    ShowSelected(doc_.current_region, doc_.current_region);
  } else {
    if (doc_.image_loaded) UrlBoxNoSelection();
    ClearSizeReadout();
    ClearPointReadout();
  }
}

bool CanvasModel::SelectRegion(int n) {
  Scope scope(*this);
  // Refused with no image, during a gesture, with toolbars disabled, or for a region that is
  // neither -1 nor live.
  if (!doc_.image_loaded || GestureActive() || !toolbars_enabled_) return false;
  if (n != -1 && !Live(n)) return false;
  // A selection made while another tool is active switches to the Select tool with
  // suppress_tool_guide set.
  if (tool_value != kToolSelect) {
    suppress_tool_guide = true;
    SelectTool(kToolSelect);
  }
  CloseMerge();
  if (n == doc_.current_region) return true;
  if (doc_.current_region != -1) Unhighlight();
  doc_.current_region = n;
  if (n != -1) {
    ShowSelected(n, n);
  } else {
    UrlBoxNoSelection();
    ClearSizeReadout();
    ClearPointReadout();
  }
  return true;
}

bool CanvasModel::ShowSelectedRegionProperties() {
  Scope scope(*this);
  if (!doc_.image_loaded || GestureActive() || !toolbars_enabled_ || tool_value != kToolSelect) return false;
  if (!Live(doc_.current_region)) return false;
  RegionProperties(doc_.current_region);
  return true;
}

// All regions are painted in the standard colour first, and then the current one is painted over
// in the selected colour.
void CanvasModel::UpdateColours() {
  Scope scope(*this);
  std::uint32_t standard = static_cast<std::uint32_t>(settings_.standard_colour);
  std::uint32_t selected = static_cast<std::uint32_t>(settings_.selected_colour);
  int count = doc_.store.count();
  for (int i = 1; i <= count; ++i) {
    if (doc_.store.region(i).kind == kKindPolygon)
      ColourPolygonSides(i, standard);
    else
      SetOutlineColour(i, standard);
  }
  int cur = doc_.current_region;
  if (Live(cur)) {
    if (doc_.store.region(cur).kind == kKindPolygon)
      ColourPolygonSides(cur, selected);
    else
      SetOutlineColour(cur, selected);
  }
}

void CanvasModel::Deselect() {
  Scope scope(*this);
  CloseMerge();
  if (doc_.current_region != -1) Unhighlight();
  doc_.current_region = -1;
  if (doc_.image_loaded) UrlBoxNoSelection();
  ClearSizeReadout();
  ClearPointReadout();
}

// A hit region is selected first; -1 opens the dialog for the map itself.
void CanvasModel::RightClickInfo(double x, double y) {
  int hit = RegionAtPoint(x, y);
  if (hit != -1) ClickSelect(x, y);
  RegionProperties(hit);
}

void CanvasModel::RegionProperties(int hit) {
  if (hit != -1) {
    // The dialog starts from these copies and its results are written back only when it ends with
    // Ok and the region is still live.
    doc_.region_URL = doc_.store.region(hit).url;
    doc_.region_target = doc_.store.region(hit).target;
    RightClickInfoModel dialog(doc_, settings_, hit);
    Flush();
    prompts_.RunDialog(dialog);
    if (dialog.outcome() != RightClickInfoModel::Outcome::Ok) doc_.cancel_flag = true;
    if (!doc_.cancel_flag && Live(hit)) {
      doc_.store.region(hit).url = doc_.region_URL;
      doc_.store.region(hit).target = doc_.region_target;
      // The box shows the new URL at once, so the next keystroke cannot
      // write the old one back.
      if (hit == doc_.current_region) SetUrlText(doc_.region_URL);
    }
  } else {
    RightClickInfoModel dialog(doc_, settings_, -1);
    Flush();
    prompts_.RunDialog(dialog);
    if (dialog.outcome() != RightClickInfoModel::Outcome::Ok) doc_.cancel_flag = true;
  }
  // A region no longer live after the dialog is committed as a map change.
  if (!doc_.cancel_flag) {
    if (Live(hit))
      Commit("Region Properties", hit);
    else
      Commit("Map Properties", kNoRegion);
  }
}

void CanvasModel::BrowseForUrl() {
  Scope scope(*this);
  // Its file dialog would swallow the release that ends a drag.
  if (doc_.current_region == -1 || !url_box_.enabled || GestureActive()) return;
  Flush();
  auto chosen = prompts_.FileDialog(LinkedPageDialog(""));
  // No choice or an empty file name leaves the URL unchanged and commits nothing.
  if (!chosen || chosen->file_name.empty()) return;
  SetUrlText(FileUrlFromDialog(chosen->file_name, chosen->file_title));
  Commit("Change URL", doc_.current_region);
}

}  // namespace zm
