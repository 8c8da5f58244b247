// The Qt faces of the three compile dialogs. Each binds its widgets to a core
// model (compile_dialogs.h); the rules stay in the model.
#pragma once
#include <QDialog>
#include <functional>

#include "core/compile/compile_dialogs.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace zm::app {

// Shows a refusal of OK (a message box by default; tests replace it).
using RefusalShower = std::function<void(QWidget* parent, const zm::Refusal&)>;
void SetRefusalShower(RefusalShower shower);

class FormatChoiceDialog : public QDialog {
  Q_OBJECT
 public:
  FormatChoiceDialog(zm::FormatChoiceModel& model, QWidget* parent = nullptr);
  void accept() override;
  void reject() override;

 private:
  zm::FormatChoiceModel& model_;
  QRadioButton* opt_[2];
};

// The image tag fields both option dialogs show, in their tab order.
struct ImageTagWidgets {
  QLineEdit *alt, *border, *hspace, *vspace;
  QComboBox* align;
};

class MapNameDialog : public QDialog {
  Q_OBJECT
 public:
  MapNameDialog(zm::MapNameModel& model, QWidget* parent = nullptr);
  void accept() override;
  void reject() override;

 private:
  zm::MapNameModel& model_;
  QLineEdit* name_;
  ImageTagWidgets tag_;
};

class ServerSideDialog : public QDialog {
  Q_OBJECT
 public:
  ServerSideDialog(zm::ServerSideModel& model, QWidget* parent = nullptr);
  void accept() override;
  void reject() override;

 private:
  zm::ServerSideModel& model_;
  QLineEdit *default_, *script_;
  QRadioButton* opt_[2];
  ImageTagWidgets tag_;
};

// Registers frmFormatChoice, frmMapName and frmServerSide in the dialog registry.
void RegisterCompileDialogs();

}  // namespace zm::app
