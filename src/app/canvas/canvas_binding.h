// Joins the core's canvas model to the window's controls: canvas events and
// button clicks go in, and after every change the canvas, pointer,
// read-outs, URL box, tool buttons and toolbars show what the model holds.
#pragma once
#include <QObject>
#include <QPointer>
#include <array>
#include <vector>

#include "app/canvas/canvas_widget.h"
#include "core/canvas/canvas_model.h"

class QAbstractButton;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QWidget;

namespace zm::app {

struct CanvasControls {
  CanvasWidget* canvas = nullptr;          // picMapImg
  QLabel* size_readout = nullptr;          // lblPosn
  QLabel* point_readout = nullptr;         // lblCoords
  QLineEdit* url_box = nullptr;            // txtURL
  QAbstractButton* file_select = nullptr;  // imgFileSelect
  std::array<QAbstractButton*, 4> tools{};  // tlbRegionShape buttons 1..4
  QAbstractButton* front = nullptr;
  QAbstractButton* back = nullptr;
  QAbstractButton* remove = nullptr;       // tlbDelete's button
  // The five toolbars the model disables while a polygon is entered:
  // Toolbar1, tlbRegionShape, tlbFront, tlbBack, tlbDelete.
  std::array<QWidget*, 5> toolbars{};
};

class CanvasBinding : public QObject {
  Q_OBJECT
 public:
  // Installs the model's on_changed and toolbars_changed hooks.
  CanvasBinding(CanvasModel& model, const CanvasControls& controls, QObject* parent = nullptr);
  ~CanvasBinding() override;

  // Shows everything the model holds now (after set-up, or a whole reset).
  void Refresh();
  // A region's values the canvas does not draw (its texts) changed outside
  // the model: the other views follow (modelChanged).
  void RegionValuesChanged() { emit modelChanged(); }

  // The outlines the canvas draws for the model's display: one slot per
  // region number 1..outline_slots() (hidden when unloaded), then every side line.
  static std::vector<CanvasOutline> OutlinesOf(const CanvasModel& model);

 signals:
  // The controls show a change of the model (selection, regions, gesture,
  // toolbars): other views of the document follow it.
  void modelChanged();
  // The controls show a change of the model (commands follow its state).
  void changed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Point mode's keys on the canvas go to the model before anything else
  // (window shortcuts and focus moves included); true when taken.
  bool HandlePointModeKey(QEvent* event);
  void ApplyPointHandles();
  void Apply(const ChangeInfo& change);
  // Hands the canvas the whole outline list again.
  void ReplaceOutlines();
  // Hands the canvas only the outlines the change names (and those whose
  // selection changed); false when the list's shape changed otherwise.
  bool UpdateOutlines(const ChangeInfo& change);
  void ApplyUrlBox();
  void ApplyPointer();
  // The tool buttons, and the kind of position the canvas sends for the tool.
  void ApplyToolButtons();
  // A key on the canvas, in the model's terms; true when it acted.
  bool OnKey(const QKeyEvent& event);

  CanvasModel& model_;
  CanvasControls c_;
  bool override_cursor_ = false;
  // The region slots the canvas holds (its first outlines), the line numbers
  // of the side lines after them, in its order; and the selection it shows.
  int region_slots_ = 0;
  std::vector<std::int32_t> side_keys_;
  int shown_selected_ = -1;
  std::pair<std::int32_t, std::int32_t> shown_selected_sides_{1, 0};
};

}  // namespace zm::app
