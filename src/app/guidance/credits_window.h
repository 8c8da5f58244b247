// frmRevorir: the hidden credits window behind a double click on the
// maker's logo.
#pragma once
#include <QDialog>
#include <QTimer>
#include <random>

#include "core/guidance/credits.h"

class QLabel;
class QLineEdit;

namespace zm::app {

class CreditsWindow : public QDialog {
  Q_OBJECT
 public:
  // `pass_phrase` is read from the settings when the window opens.
  CreditsWindow(std::string pass_phrase, QWidget* parent, CreditsAnimation::Random random = nullptr);
  const CreditsAnimation& animation() const { return animation_; }
  void Tick();

 private:
  void Show();

  std::string pass_phrase_;
  std::mt19937 engine_;
  CreditsAnimation animation_;
  QWidget* pictures_[2] = {};
  QLabel* note_ = nullptr;
  QLabel* wack_ = nullptr;
  QLineEdit* text_ = nullptr;
  QTimer timer_;
};

}  // namespace zm::app
