/*
 * Qt views over two dialog models, frmAddURL and frmRightClickInfo. Each field starts from the
 * model's value and writes the user's changes back to it, and OK and Cancel are handed to the
 * model. RegisterLinkDialogs registers a builder under each form name; it runs the dialog modally
 * only when the model given has the expected type. NamedButton and CentreOverParent are shared
 * with the import windows.
 */
#include "app/links/link_dialogs.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/frame/dialog_registry.h"

namespace zm::app {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

QLineEdit* Field(QWidget* parent, const char* name, const QString& accessible, const std::string& text) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QLatin1String(name));
  edit->setAccessibleName(accessible);
  edit->setText(Q(text));
  return edit;
}

QLabel* Caption(const QString& text, QWidget* buddy) {
  auto* label = new QLabel(text);
  label->setBuddy(buddy);
  label->setAccessibleName(text);
  return label;
}

}  // namespace

// The accessible name drops the mnemonic marker, so "&OK" is read as "OK".
QPushButton* NamedButton(const char* name, const QString& caption) {
  auto* b = new QPushButton(caption);
  b->setObjectName(QLatin1String(name));
  b->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
  return b;
}

// Centres over the top-level window that holds the parent, using frame geometry so title bars
// count. A main window at 100,100 sized 800×600 puts a 400×300 dialog at 300,250. Without a parent
// the dialog is not moved.
void CentreOverParent(QWidget* dialog) {
  QWidget* main = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
  if (!main) return;
  const QRect m = main->frameGeometry();
  const QSize own = dialog->frameGeometry().size();
  dialog->move(m.left() + (m.width() - own.width()) / 2, m.top() + (m.height() - own.height()) / 2);
}

// ---- frmAddURL ----

AddUrlDialog::AddUrlDialog(AddUrlModel& model, QWidget* parent) : QDialog(parent), model_(model) {
  setObjectName(QStringLiteral("frmAddURL"));
  setWindowTitle(QLatin1String(kAddUrlCaption));
  setAccessibleName(QLatin1String(kAddUrlCaption));
  setModal(true);

  auto* explanation = new QLabel(QLatin1String(kAddUrlExplanation));
  explanation->setObjectName(QStringLiteral("lblAddURL"));
  explanation->setWordWrap(true);
  explanation->setAccessibleName(QLatin1String(kAddUrlExplanation));

  url_ = Field(this, "txtURL", QStringLiteral("URL"), model_.txtURL);
  target_ = Field(this, "txtTarget", QStringLiteral("Target"), model_.txtTarget);
  auto* browse = new QToolButton;
  browse->setObjectName(QStringLiteral("Picture1"));
  browse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
  browse->setToolTip(QStringLiteral("Find HTML file"));
  browse->setAccessibleName(QStringLiteral("Find HTML file"));

  auto* ok = NamedButton("cmdOkay", QStringLiteral("&OK"));
  auto* cancel = NamedButton("cmdCancel", QStringLiteral("&Cancel"));
  ok->setDefault(true);

  auto* grid = new QGridLayout;
  grid->addWidget(Caption(QStringLiteral("URL :"), url_), 0, 0);
  grid->addWidget(url_, 0, 1);
  grid->addWidget(browse, 0, 2);
  grid->addWidget(Caption(QStringLiteral("Target :"), target_), 1, 0);
  grid->addWidget(target_, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* top = new QVBoxLayout(this);
  top->addWidget(explanation);
  top->addLayout(grid);
  top->addLayout(buttons);
  setMinimumWidth(420);

  // textChanged rather than textEdited, so any text set in code, such as the path after Browse,
  // reaches the model as well.
  connect(url_, &QLineEdit::textChanged, this, [this](const QString& t) { model_.txtURL = t.toStdString(); });
  connect(target_, &QLineEdit::textChanged, this, [this](const QString& t) { model_.txtTarget = t.toStdString(); });
  connect(ok, &QPushButton::clicked, this, [this] { Ok(); });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  // Browse may change model_.txtURL, so the field is refreshed from the model afterwards.
  connect(browse, &QToolButton::clicked, this, [this] {
    model_.Browse();
    url_->setText(Q(model_.txtURL));
  });
}

// The model decides whether OK is accepted. On a refusal the dialog stays open, and focus goes to
// the child whose object name the model gives; if no child has that name, focus stays where it is.
void AddUrlDialog::Ok() {
  if (model_.Ok()) {
    accept();
    return;
  }
  // Refused: the field the model names gets the focus back.
  if (auto* w = findChild<QWidget*>(Q(model_.focus_field()))) w->setFocus();
}

// Cancels the model only while it is still Open, so a model that Ok has already closed is not
// cancelled too.
void AddUrlDialog::reject() {
  if (model_.outcome() == AddUrlModel::Outcome::Open) model_.Cancel();
  QDialog::reject();
}

// Spontaneous show events come from the window system, so only a show the program asks for
// recentres the dialog.
void AddUrlDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) CentreOverParent(this);
}

// ---- frmRightClickInfo ----

RightClickInfoDialog::RightClickInfoDialog(RightClickInfoModel& model, QWidget* parent)
    : QDialog(parent), model_(model) {
  setObjectName(QStringLiteral("frmRightClickInfo"));
  setWindowTitle(QLatin1String(kRightClickCaption));
  setAccessibleName(QLatin1String(kRightClickCaption));
  setModal(true);

  using F = RightClickInfoModel::Field;
  auto* url = Field(this, "txtURL", QStringLiteral("URL"), model_.txtURL);
  auto* target = Field(this, "txtTarget", QStringLiteral("Target"), model_.txtTarget);
  auto* script = Field(this, "txtScriptPath", QStringLiteral("Server Script Path"), model_.txtScriptPath);
  auto* map_name = Field(this, "txtMapName", QStringLiteral("Map Name"), model_.txtMapName);
  auto* def = Field(this, "txtDefault", QStringLiteral("Default URL"), model_.txtDefault);
  // URL and Target accept input only when the model allows region fields. The disabled Base colour
  // is set too, so a disabled field shows the same grey.
  const bool region = model_.region_fields_enabled();
  for (QLineEdit* e : {url, target}) {
    e->setEnabled(region);
    // White with a region, grey (C0C0C0) without one.
    QPalette p = e->palette();
    p.setColor(QPalette::Base, region ? QColor(Qt::white) : QColor(0xC0, 0xC0, 0xC0));
    p.setColor(QPalette::Disabled, QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
    e->setPalette(p);
  }

  auto* region_box = new QGroupBox(QStringLiteral("Hotspot Region Properties"));
  region_box->setObjectName(QStringLiteral("fraRegion"));
  auto* rg = new QGridLayout(region_box);
  rg->addWidget(Caption(QStringLiteral("URL :"), url), 0, 0);
  rg->addWidget(url, 0, 1);
  rg->addWidget(Caption(QStringLiteral("Target :"), target), 1, 0);
  rg->addWidget(target, 1, 1);

  auto* format_box = new QGroupBox(QStringLiteral("Server Format"));
  format_box->setObjectName(QStringLiteral("fraFormat"));
  auto* fl = new QVBoxLayout(format_box);
  const char* names[2] = {"NCSA", "CERN"};
  for (int i = 0; i < 2; ++i) {
    formats_[i] = new QRadioButton(QLatin1String(names[i]));
    formats_[i]->setObjectName(QStringLiteral("optFormat_%1").arg(i));
    formats_[i]->setAccessibleName(QLatin1String(names[i]));
    fl->addWidget(formats_[i]);
    // The index matches the order of names: 0 is NCSA, 1 is CERN.
    connect(formats_[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) model_.optFormat = i;
    });
  }
  // Any optFormat other than 0 checks CERN. Checking it emits toggled, which writes the index
  // back, so a stored 5 becomes 1.
  formats_[model_.optFormat == 0 ? 0 : 1]->setChecked(true);

  auto* map_box = new QGroupBox(QStringLiteral("Imagemap Properties"));
  map_box->setObjectName(QStringLiteral("fraImagemap"));
  auto* mg = new QGridLayout(map_box);
  mg->addWidget(Caption(QStringLiteral("Server Script Path :"), script), 0, 0);
  mg->addWidget(script, 0, 1);
  mg->addWidget(Caption(QStringLiteral("Map Name :"), map_name), 1, 0);
  mg->addWidget(map_name, 1, 1);
  mg->addWidget(Caption(QStringLiteral("Default URL :"), def), 2, 0);
  mg->addWidget(def, 2, 1);

  auto* explanation = new QLabel(QLatin1String(kRightClickExplanation));
  explanation->setObjectName(QStringLiteral("lblInformation"));
  explanation->setWordWrap(true);
  explanation->setAccessibleName(QLatin1String(kRightClickExplanation));

  auto* ok = NamedButton("Command1_0", QStringLiteral("&OK"));
  auto* cancel = NamedButton("Command1_1", QStringLiteral("&Cancel"));
  ok->setDefault(true);

  auto* upper = new QHBoxLayout;
  upper->addWidget(region_box, 1);
  upper->addWidget(format_box);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(explanation, 1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* top = new QVBoxLayout(this);
  top->addLayout(upper);
  top->addWidget(map_box);
  top->addLayout(buttons);
  setMinimumWidth(520);

  // Typing is the user's edit: textEdited, not textChanged, so filling the
  // fields above counts as nothing.
  auto bind = [this](QLineEdit* e, F field) {
    connect(e, &QLineEdit::textEdited, this, [this, field](const QString& t) { model_.Type(field, t.toStdString()); });
  };
  bind(url, F::URL);
  bind(target, F::Target);
  bind(script, F::ScriptPath);
  bind(map_name, F::MapName);
  bind(def, F::Default);
  // Unlike frmAddURL, OK always closes the dialog; the model's Ok has no say in that.
  connect(ok, &QPushButton::clicked, this, [this] {
    model_.Ok();
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
}

void RightClickInfoDialog::reject() {
  if (model_.outcome() == RightClickInfoModel::Outcome::Open) model_.Cancel();
  QDialog::reject();
}

void RightClickInfoDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) CentreOverParent(this);
}

// ---- registration ----

void RegisterLinkDialogs() {
  // A model of another type shows nothing and leaves the model untouched.
  RegisterDialog("frmAddURL", [](DialogModel& m, QWidget* parent) {
    if (auto* model = dynamic_cast<AddUrlModel*>(&m)) {
      AddUrlDialog dialog(*model, parent);
      dialog.exec();
    }
  });
  RegisterDialog("frmRightClickInfo", [](DialogModel& m, QWidget* parent) {
    if (auto* model = dynamic_cast<RightClickInfoModel*>(&m)) {
      RightClickInfoDialog dialog(*model, parent);
      dialog.exec();
    }
  });
}

}  // namespace zm::app
