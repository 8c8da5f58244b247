// frmToolGuide and frmGuide (the introduction): Qt dialogs bound to the
// core's ToolGuideModel and IntroGuideModel.
#pragma once
#include <QDialog>

#include "core/guidance/guides.h"

class QCheckBox;

namespace zm::app {

class ToolGuideDialog : public QDialog {
  Q_OBJECT
 public:
  ToolGuideDialog(ToolGuideModel& model, QWidget* parent);

 private:
  ToolGuideModel& model_;
  QCheckBox* no_show_;
};

class IntroDialog : public QDialog {
  Q_OBJECT
 public:
  IntroDialog(IntroGuideModel& model, QWidget* parent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  IntroGuideModel& model_;
  QCheckBox* no_show_;
};

// Registers frmToolGuide, frmGuide and frmOptions with the dialog registry.
void RegisterGuidanceDialogs();

}  // namespace zm::app
