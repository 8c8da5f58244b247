// The Qt dialogs frmAddURL and frmRightClickInfo. They only bind widgets to
// the core models (core/links/), which hold every rule. Control arrays of
// the design carry their index after an underscore: optFormat_0, Command1_1.
#pragma once
#include <QDialog>

#include "core/links/add_url_model.h"
#include "core/links/right_click_info_model.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zm::app {

// Registers both dialogs in the dialog registry; call once at start-up.
void RegisterLinkDialogs();

// Places a dialog over the middle of its parent window (main Left + (main
// Width - own Width) / 2, Top likewise).
void CentreOverParent(QWidget* dialog);

// A dialog button with its object name, and its caption without the
// mnemonic's '&' as its accessible name.
QPushButton* NamedButton(const char* name, const QString& caption);

class AddUrlDialog : public QDialog {
  Q_OBJECT
 public:
  AddUrlDialog(zm::AddUrlModel& model, QWidget* parent = nullptr);
  void reject() override;  // Cancel, Esc and the window frame

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Ok();
  zm::AddUrlModel& model_;
  QLineEdit* url_;
  QLineEdit* target_;
};

class RightClickInfoDialog : public QDialog {
  Q_OBJECT
 public:
  RightClickInfoDialog(zm::RightClickInfoModel& model, QWidget* parent = nullptr);
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  zm::RightClickInfoModel& model_;
  QRadioButton* formats_[2];
};

}  // namespace zm::app
