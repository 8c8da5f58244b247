// The Region Text dialog (frmRegionText): a region's alternative text and
// tool tip, bound to RegionTextModel, which holds every rule. Its first line
// names the region, and it opens beside the region, not over it.
#pragma once
#include <QDialog>

#include "core/links/region_text_model.h"

class QLineEdit;

namespace zm::app {

// Registers the dialog in the dialog registry (once is enough).
void RegisterRegionTextDialog();

class RegionTextDialog : public QDialog {
  Q_OBJECT
 public:
  RegionTextDialog(zm::RegionTextModel& model, QWidget* parent = nullptr);
  void reject() override;  // Cancel, Esc and the window frame

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Ok();
  // Beside the region on the screen, so it stays in sight; over the middle
  // of the window when the region is not shown.
  void PlaceBesideRegion();
  zm::RegionTextModel& model_;
  QLineEdit* alt_;
  QLineEdit* title_;
};

}  // namespace zm::app
