/*
 * Builds the Qt dialogs for choosing a compile format, naming a client-side map and setting
 * server-side options, each a thin view over a core model. A dialog fills its widgets from the
 * model in its constructor. On OK it writes the widget values back and calls the model's Ok; in
 * the two option dialogs, a returned refusal is shown through a replaceable shower and focuses the
 * named field while the dialog stays open. Cancel and closing call the model's Cancel.
 * RegisterCompileDialogs enters each dialog in the registry under its object name, with RunModal
 * casting the model to the dialog's type.
 */
#include "app/compile/compile_dialogs_qt.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "app/frame/dialog_registry.h"

namespace zm::app {
namespace {

// Both conversions treat the std::string as UTF-8.
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

RefusalShower& Shower() {
  // A function-local static, so the default is built on first use and a replacement from
  // SetRefusalShower holds for every later refusal.
  static RefusalShower shower = [](QWidget* parent, const Refusal& r) {
    QMessageBox box(parent);
    box.setWindowTitle(Q(r.message.title));
    box.setText(Q(r.message.text));
    // NoIcon keeps the box to a title, text and an OK button.
    box.setIcon(QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
  };
  return shower;
}

QLabel* HelpLabel(QWidget* parent, const char* text) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setObjectName(QStringLiteral("Label9"));
  label->setWordWrap(true);
  return label;
}

QLineEdit* Field(QWidget* parent, const char* name, const std::string& value) {
  auto* edit = new QLineEdit(Q(value), parent);
  edit->setObjectName(QString::fromLatin1(name));
  return edit;
}

QComboBox* Alignment(QWidget* parent, const std::string& value) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QStringLiteral("cmbAlignment"));
  combo->setEditable(true);
  // NoInsert keeps typed text out of the list, so the choices stay the fixed entries.
  combo->setInsertPolicy(QComboBox::NoInsert);
  // Each entry is copied using its own length.
  for (auto entry : kAlignmentEntries) combo->addItem(QString::fromLatin1(entry.data(), int(entry.size())));
  // The stored alignment is shown as typed text, listed or not.
  combo->setEditText(Q(value));
  return combo;
}

// OK (default, Enter) and Cancel (Esc) in a row.
QHBoxLayout* OkCancel(QDialog* dialog, QPushButton** ok_out, QPushButton** cancel_out) {
  auto* row = new QHBoxLayout;
  auto* ok = new QPushButton(QStringLiteral("&OK"), dialog);
  ok->setObjectName(QStringLiteral("Command1(0)"));
  // As the default button it is pressed by Enter; Esc reaches reject through QDialog itself.
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("&Cancel"), dialog);
  cancel->setObjectName(QStringLiteral("Command1(1)"));
  // Both buttons go to the overridden accept and reject, where the model is told.
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  *ok_out = ok;
  *cancel_out = cancel;
  return row;
}

void FocusField(QDialog* dialog, const std::string& name) {
  // The refusal names a widget by object name; if no child matches, focus stays where it is.
  if (auto* w = dialog->findChild<QWidget*>(Q(name))) w->setFocus(Qt::OtherFocusReason);
}

// The five image tag rows, filled from the model.
ImageTagWidgets AddImageTagRows(QWidget* frame, QFormLayout* form, const ImageTagFields& tag) {
  // The brace order must match ImageTagWidgets: alt, border, hspace, vspace, align.
  ImageTagWidgets w{Field(frame, "txtAltDescription", tag.alt_description),
                    Field(frame, "txtBorderWidth", tag.border_width), Field(frame, "txtHorzSpace", tag.horz_space),
                    Field(frame, "txtVertSpace", tag.vert_space), Alignment(frame, tag.alignment)};
  form->addRow(QStringLiteral("Alternate Description (for text-only browsers)"), w.alt);
  form->addRow(QStringLiteral("Border Width"), w.border);
  form->addRow(QStringLiteral("Horizontal Spacing from text"), w.hspace);
  form->addRow(QStringLiteral("Vertical Spacing from text"), w.vspace);
  form->addRow(QStringLiteral("Alignment"), w.align);
  return w;
}

ImageTagFields ReadTag(const ImageTagWidgets& w) {
  // Alignment comes from the combo's current text, so freely typed text counts as well as a listed
  // entry.
  return {S(w.alt->text()), S(w.border->text()), S(w.hspace->text()), S(w.vspace->text()), S(w.align->currentText())};
}

template <typename Dialog, typename Model>
void RunModal(DialogModel& model, QWidget* parent) {
  // The registry hands over the base model; a reference dynamic_cast throws std::bad_cast if the
  // model is of another type.
  auto& m = dynamic_cast<Model&>(model);
  // The dialog lives on the stack and is destroyed when exec returns.
  Dialog dialog(m, parent);
  dialog.exec();
}

}  // namespace

// Replaces the stored shower that every later refusal goes through.
void SetRefusalShower(RefusalShower shower) { Shower() = std::move(shower); }

FormatChoiceDialog::FormatChoiceDialog(FormatChoiceModel& model, QWidget* parent)
    : QDialog(parent), model_(model) {
  setObjectName(QStringLiteral("frmFormatChoice"));
  setWindowTitle(QStringLiteral("Select Format"));
  auto* layout = new QVBoxLayout(this);
  auto* label = new QLabel(QStringLiteral("Please choose an imagemap format to compile to."), this);
  label->setObjectName(QStringLiteral("Label1"));
  layout->addWidget(label);
  opt_[0] = new QRadioButton(QStringLiteral("&Client Side"), this);
  opt_[0]->setObjectName(QStringLiteral("optFormat(0)"));
  opt_[1] = new QRadioButton(QStringLiteral("&Server Side"), this);
  opt_[1]->setObjectName(QStringLiteral("optFormat(1)"));
  layout->addWidget(opt_[0]);
  layout->addWidget(opt_[1]);
  // Format 1 checks Server Side; any other value checks Client Side.
  opt_[model_.format == 1 ? 1 : 0]->setChecked(true);
  auto* ok = new QPushButton(QStringLiteral("&OK"), this);
  ok->setObjectName(QStringLiteral("Command1"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(ok);
  // The size is settled before centring, so width() and height() below are final.
  adjustSize();
  // This one window centres on the screen, not on the main window.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect area = screen->availableGeometry();
    // Example: an area at 0,0 sized 1920 by 1040 and a 300 by 150 dialog give a position of 810,
    // 445.
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
  }
}

void FormatChoiceDialog::accept() {
  // Client Side stores 0 and Server Side stores 1.
  model_.format = opt_[0]->isChecked() ? 0 : 1;
  model_.Ok();
  QDialog::accept();
}

void FormatChoiceDialog::reject() {
  // There is no Cancel button, but Esc or closing the window still land here.
  model_.Cancel();
  QDialog::reject();
}

MapNameDialog::MapNameDialog(MapNameModel& model, QWidget* parent) : QDialog(parent), model_(model) {
  setObjectName(QStringLiteral("frmMapName"));
  setWindowTitle(QStringLiteral("ImageMap Options"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(HelpLabel(this,
                              "Each ImageMap in an HTML document requires a unique name.  Please enter the ImageMap "
                              "name to compile to HTML code. The imagemap can be formatted using standard image "
                              "tags, which may be altered if required."));
  auto* frame = new QGroupBox(QStringLiteral("Client Side Properties"), this);
  frame->setObjectName(QStringLiteral("Frame1"));
  auto* form = new QFormLayout(frame);
  name_ = Field(frame, "txtMapName", model_.map_name);
  form->addRow(QStringLiteral("ImageMap Name"), name_);
  tag_ = AddImageTagRows(frame, form, model_.tag);
  layout->addWidget(frame);
  QPushButton *ok, *cancel;
  layout->addLayout(OkCancel(this, &ok, &cancel));
  // Tab order runs down the form: the name, the five tag fields, then OK and Cancel.
  setTabOrder(name_, tag_.alt);
  setTabOrder(tag_.alt, tag_.border);
  setTabOrder(tag_.border, tag_.hspace);
  setTabOrder(tag_.hspace, tag_.vspace);
  setTabOrder(tag_.vspace, tag_.align);
  setTabOrder(tag_.align, ok);
  setTabOrder(ok, cancel);
  name_->setFocus(Qt::OtherFocusReason);
}

void MapNameDialog::accept() {
  // Widget values go into the model before Ok, so the model validates exactly what was typed.
  model_.map_name = S(name_->text());
  model_.tag = ReadTag(tag_);
  // Ok returns either a refusal or nothing; on a refusal the dialog stays open with focus on the
  // field the refusal names.
  if (auto refusal = model_.Ok()) {
    Shower()(this, *refusal);
    FocusField(this, refusal->focus);
    return;
  }
  // Only a model that accepts lets the dialog close.
  QDialog::accept();
}

void MapNameDialog::reject() {
  model_.Cancel();
  QDialog::reject();
}

ServerSideDialog::ServerSideDialog(ServerSideModel& model, QWidget* parent) : QDialog(parent), model_(model) {
  setObjectName(QStringLiteral("frmServerSide"));
  setWindowTitle(QStringLiteral("ImageMap Options"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(HelpLabel(
      this,
      "Please enter the default URL for any area of the map not defined by a hotspot region. You need to also select "
      "your server format, either NCSA or CERN. If you are unsure of these options, please contact your service "
      "provider. The image properties refer to the HTML code and can all be left blank or values may be entered."));
  auto* frame2 = new QGroupBox(QStringLiteral("Server Side Properties"), this);
  frame2->setObjectName(QStringLiteral("Frame2"));
  auto* form2 = new QFormLayout(frame2);
  default_ = Field(frame2, "txtDefault", model_.default_url);
  script_ = Field(frame2, "txtScriptPath", model_.script_path);
  form2->addRow(QStringLiteral("Default URL :"), default_);
  form2->addRow(QStringLiteral("Server Script Path :"), script_);
  layout->addWidget(frame2);

  auto* frame1 = new QGroupBox(QStringLiteral("Server Format"), this);
  frame1->setObjectName(QStringLiteral("Frame1"));
  auto* row = new QHBoxLayout(frame1);
  opt_[0] = new QRadioButton(QStringLiteral("NCSA"), frame1);
  opt_[0]->setObjectName(QStringLiteral("optFormat(0)"));
  opt_[1] = new QRadioButton(QStringLiteral("CERN"), frame1);
  opt_[1]->setObjectName(QStringLiteral("optFormat(1)"));
  row->addWidget(opt_[0]);
  row->addWidget(opt_[1]);
  // Server format 1 checks CERN; any other value checks NCSA.
  opt_[model_.server_format == 1 ? 1 : 0]->setChecked(true);
  layout->addWidget(frame1);

  auto* frame3 = new QGroupBox(QStringLiteral("Image Properties"), this);
  frame3->setObjectName(QStringLiteral("Frame3"));
  auto* form3 = new QFormLayout(frame3);
  tag_ = AddImageTagRows(frame3, form3, model_.tag);
  layout->addWidget(frame3);
  QPushButton *ok, *cancel;
  layout->addLayout(OkCancel(this, &ok, &cancel));

  QWidget* order[] = {default_, script_, opt_[0], opt_[1], tag_.alt, tag_.border, tag_.hspace, tag_.vspace, tag_.align, ok, cancel};
  // Chains each widget to the next, giving the array's order as the tab order.
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
  default_->setFocus(Qt::OtherFocusReason);
}

void ServerSideDialog::accept() {
  model_.default_url = S(default_->text());
  model_.script_path = S(script_->text());
  // NCSA stores 0 and CERN stores 1.
  model_.server_format = opt_[0]->isChecked() ? 0 : 1;
  model_.tag = ReadTag(tag_);
  if (auto refusal = model_.Ok()) {
    Shower()(this, *refusal);
    FocusField(this, refusal->focus);
    return;
  }
  QDialog::accept();
}

void ServerSideDialog::reject() {
  model_.Cancel();
  QDialog::reject();
}

void RegisterCompileDialogs() {
  // The names match the dialogs' object names; each entry runs its dialog modally on the model it
  // is given.
  RegisterDialog("frmFormatChoice", RunModal<FormatChoiceDialog, FormatChoiceModel>);
  RegisterDialog("frmMapName", RunModal<MapNameDialog, MapNameModel>);
  RegisterDialog("frmServerSide", RunModal<ServerSideDialog, ServerSideModel>);
}

}  // namespace zm::app
