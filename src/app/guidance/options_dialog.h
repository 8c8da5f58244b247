// frmOptions ("Zonemark Options"): four tabs bound to the core's
// OptionsModel. Indexed controls are named "optCursor_0", "optCursor_1"...
#pragma once
#include <QDialog>

#include "core/guidance/options_model.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace zm::app {

// A box showing a sample outline in a colour (shpStandard, shpSelected).
class ColourSample : public QWidget {
  Q_OBJECT
 public:
  explicit ColourSample(QWidget* parent = nullptr);
  void SetColour(std::uint32_t rgb);
  std::uint32_t colour() const { return colour_; }

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;

 private:
  std::uint32_t colour_ = 0;
};

class OptionsDialog : public QDialog {
  Q_OBJECT
 public:
  OptionsDialog(OptionsModel& model, QWidget* parent);

 protected:
  void reject() override;

 private:
  void ShowModel();
  void StoreControls();

  OptionsModel& model_;
  QButtonGroup* cursor_ = nullptr;
  QComboBox* parrot_ = nullptr;
  QComboBox* guide_ = nullptr;
  ColourSample* standard_ = nullptr;
  ColourSample* selected_ = nullptr;
  QLineEdit* html_dir_ = nullptr;
  QLineEdit* zon_dir_ = nullptr;
  QButtonGroup* default_format_ = nullptr;
  QButtonGroup* server_format_ = nullptr;
  QCheckBox* prompt_ = nullptr;
  QLineEdit* script_path_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace zm::app
