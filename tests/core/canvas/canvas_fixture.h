// A canvas model on a loaded 400 x 300 pixel image, with scripted answers.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/canvas/canvas_model.h"
#include "core/links/add_url_model.h"
#include "core/links/right_click_info_model.h"
#include "support/scripted_prompts.h"

namespace zm::test {

inline constexpr double P = 15.0;  // twips per pixel

class CanvasTest : public ::testing::Test {
 protected:
  CanvasTest() : model(doc, settings, prompts) {
    settings.show_tips = 1;
    settings.standard_colour = 0x000000;
    settings.selected_colour = 0x00FFFF;
    doc.image_loaded = true;
    model.SetCanvasSize(6000, 4500);
    model.suppress_tool_guide = true;
    model.ResetTool(kToolSelect);
    model.on_changed = [this](const ChangeInfo& c) { changes.push_back(c); };
  }

  // A drag with the left button: moves to each point, then releases at the last.
  void Drag(std::vector<std::pair<double, double>> points) {
    for (auto [x, y] : points) model.CanvasPointerMoved(kButtonLeft, 0, x, y);
    model.CanvasButtonReleased(kButtonLeft, 0, points.back().first, points.back().second);
  }
  void Click(double x, double y, int button = kButtonLeft) { model.CanvasButtonReleased(button, 0, x, y); }
  void Hover(double x, double y) { model.CanvasPointerMoved(0, 0, x, y); }

  // Queues an OK of frmAddURL with this URL (and target).
  void AnswerUrl(const std::string& url, const std::string& target = "") {
    prompts.AnswerDialog([url, target](DialogModel& d) {
      auto& m = dynamic_cast<AddUrlModel&>(d);
      m.txtURL = url;
      m.txtTarget = target;
      ASSERT_TRUE(m.Ok());
    });
  }
  void CancelUrl() {
    prompts.AnswerDialog([](DialogModel& d) { dynamic_cast<AddUrlModel&>(d).Cancel(); });
  }

  // Draws a rectangle (tool 2) from corner to corner and confirms it.
  void AddRectangle(double l, double t, double r, double b, const std::string& url) {
    model.SelectTool(kToolRectangle);
    AnswerUrl(url);
    Drag({{l, t}, {r, b}});
    model.SelectTool(kToolSelect);
  }
  void AddCircle(double cx, double cy, double half, const std::string& url) {
    model.SelectTool(kToolCircle);
    AnswerUrl(url);
    Drag({{cx, cy}, {cx + half, cy + half}});
    model.SelectTool(kToolSelect);
  }
  void AddPolygon(const std::vector<std::pair<double, double>>& pts, std::pair<double, double> finish,
                  const std::string& url) {
    model.SelectTool(kToolPolygon);
    for (auto [x, y] : pts) Click(x, y);
    AnswerUrl(url);
    Click(finish.first, finish.second, kButtonRight);
    model.SelectTool(kToolSelect);
  }

  // A circle as a stored project may hold it (any box), shown and hit-testable.
  void StoreCircle(int left, int top, int width, int height) {
    RegionRecord r;
    r.kind = kKindCircle;
    r.left = static_cast<std::int16_t>(left);
    r.top = static_cast<std::int16_t>(top);
    r.width = static_cast<std::int16_t>(width);
    r.height = static_cast<std::int16_t>(height);
    r.url = "stored";
    ASSERT_TRUE(doc.store.Append(r));
    model.RebuildRegionDisplay(doc.store.count());
  }

  const RegionRecord& R(int i) const { return doc.store.region(i); }

  Document doc;
  Settings settings;
  ScriptedPrompts prompts;
  CanvasModel model;
  std::vector<ChangeInfo> changes;
};

}  // namespace zm::test
