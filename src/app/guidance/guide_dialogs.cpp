/*
 * Builds the two parrot guide dialogs and registers them, with the options dialog, under their
 * names in the dialog registry. Each dialog shows its model's texts, starts its check box from
 * model.no_show and reports back through the model. OK copies the check box into no_show and then
 * calls Ok. Closing any other way calls Cancel, and no_show is left untouched. The introduction's
 * tutorial box opens help when clicked, through an event filter on its viewport.
 */
#include "app/guidance/guide_dialogs.h"

#include <QCheckBox>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "app/frame/dialog_registry.h"
#include "app/frame/svg_picture.h"
#include "app/guidance/help_window.h"
#include "app/guidance/options_dialog.h"

namespace zm::app {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The core's texts use CR LF; a label wants plain line feeds.
QString Lines(const std::string& s) { return Q(s).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

// Centres over the top-level window that holds `parent`, not over `parent` itself. adjustSize runs
// first, so the size used is the one the contents need. Example: a frame at 100,100 of 800x600 and
// a 400x200 dialog give 300,300. With no parent, the placement is left to Qt.
void CentreOver(QWidget* dialog, QWidget* parent) {
  if (!parent) return;
  QWidget* main = parent->window();
  dialog->adjustSize();
  const QRect g = main->frameGeometry();
  dialog->move(g.x() + (g.width() - dialog->width()) / 2, g.y() + (g.height() - dialog->height()) / 2);
}

}  // namespace

// Frameless, so the raised panel below draws the only border.
ToolGuideDialog::ToolGuideDialog(ToolGuideModel& model, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), model_(model) {
  setObjectName(QStringLiteral("frmToolGuide"));
  setWindowTitle(Q(model.title()));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("SSPanel1"));
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Raised);
  panel->setLineWidth(2);
  outer->addWidget(panel);

  auto* row = new QHBoxLayout(panel);
  auto* picture = new SvgPicture(QStringLiteral(":/pictures/guide_parrot.svg"), panel);
  picture->setObjectName(QStringLiteral("picGuide"));
  picture->setAccessibleName(QStringLiteral("Parrot"));
  picture->setFixedSize(96, 120);
  row->addWidget(picture, 0, Qt::AlignTop);

  auto* column = new QVBoxLayout;
  auto* title = new QLabel(Q(model.title()), panel);
  title->setObjectName(QStringLiteral("lblTitle"));
  QFont f(QStringLiteral("Times New Roman"));
  f.setPointSize(16);
  f.setBold(true);
  title->setFont(f);
  column->addWidget(title);
  auto* info = new QLabel(Q(model.text()), panel);
  info->setObjectName(QStringLiteral("lblInfo"));
  info->setWordWrap(true);
  info->setMinimumWidth(320);
  column->addWidget(info);
  column->addStretch();
  // The check box starts from the model, and the model takes its state back only on OK.
  no_show_ = new QCheckBox(QString::fromLatin1(ToolGuideModel::kNoShowText), panel);
  no_show_->setObjectName(QStringLiteral("chkNoShow"));
  no_show_->setChecked(model.no_show);
  column->addWidget(no_show_);
  auto* ok = new QPushButton(QStringLiteral("&OK"), panel);
  ok->setObjectName(QStringLiteral("cmdOK"));
  ok->setDefault(true);
  column->addWidget(ok, 0, Qt::AlignRight);
  row->addLayout(column, 1);

  // no_show is copied before Ok() runs, so Ok sees the box as the user left it.
  connect(ok, &QPushButton::clicked, this, [this] {
    model_.no_show = no_show_->isChecked();
    model_.Ok();
    accept();
  });
  // rejected fires on Escape or on closing the window, and the check box is not copied then.
  connect(this, &QDialog::rejected, this, [this] { model_.Cancel(); });
  // Centring comes last, after the layout is filled, so the size used is the final one.
  CentreOver(this, parent);
}

IntroDialog::IntroDialog(IntroGuideModel& model, QWidget* parent) : QDialog(parent), model_(model) {
  setObjectName(QStringLiteral("frmGuide"));
  setWindowTitle(QString::fromLatin1(IntroGuideModel::kCaption));
  auto* row = new QHBoxLayout(this);
  auto* picture = new SvgPicture(QStringLiteral(":/pictures/intro_parrot.svg"), this);
  picture->setObjectName(QStringLiteral("picIntro"));
  picture->setAccessibleName(QStringLiteral("Parrot"));
  picture->setFixedSize(140, 200);
  row->addWidget(picture, 0, Qt::AlignTop);

  auto* column = new QVBoxLayout;
  auto* label2 = new QLabel(Lines(IntroGuideModel::Label2()), this);
  label2->setObjectName(QStringLiteral("Label2"));
  QFont big = label2->font();
  big.setPointSize(big.pointSize() + 4);
  big.setBold(true);
  label2->setFont(big);
  column->addWidget(label2);
  // trimmed() drops the leading and trailing blank lines that Lines leaves in this text.
  auto* label1 = new QLabel(Lines(IntroGuideModel::Label1()).trimmed(), this);
  label1->setObjectName(QStringLiteral("Label1"));
  label1->setWordWrap(true);
  label1->setMinimumWidth(380);
  column->addWidget(label1);
  auto* label3 = new QLabel(Lines(IntroGuideModel::Label3()), this);
  label3->setObjectName(QStringLiteral("Label3"));
  label3->setWordWrap(true);
  column->addWidget(label3);

  // A read-only text box that opens the tutorial, as F1 does on it.
  auto* tutorial = new QTextEdit(this);
  tutorial->setObjectName(QStringLiteral("lblTutorial"));
  tutorial->setAccessibleName(QString::fromLatin1(IntroGuideModel::kTutorialLink));
  tutorial->setPlainText(QString::fromLatin1(IntroGuideModel::kTutorialLink));
  tutorial->setReadOnly(true);
  // Stores the tutorial topic on the box itself; a click passes this widget to ShowHelpFor.
  tutorial->setProperty("helpContextId", IntroGuideModel::kTutorialTopic);
  // Two text lines high plus 8 pixels for the frame and margins.
  tutorial->setFixedHeight(tutorial->fontMetrics().height() * 2 + 8);
  tutorial->viewport()->setCursor(Qt::PointingHandCursor);
  // A QTextEdit's viewport receives its mouse events, so the filter watches the viewport, not the
  // edit.
  tutorial->viewport()->installEventFilter(this);
  column->addWidget(tutorial);

  no_show_ = new QCheckBox(QString::fromLatin1(IntroGuideModel::kNoShowText), this);
  no_show_->setObjectName(QStringLiteral("chkNoShow"));
  no_show_->setChecked(model.no_show);
  column->addWidget(no_show_);
  auto* ok = new QPushButton(QStringLiteral("&OK"), this);
  ok->setObjectName(QStringLiteral("Command1"));
  ok->setDefault(true);
  column->addWidget(ok, 0, Qt::AlignRight);
  row->addLayout(column, 1);

  connect(ok, &QPushButton::clicked, this, [this] {
    model_.no_show = no_show_->isChecked();
    model_.Ok();
    accept();
  });
  connect(this, &QDialog::rejected, this, [this] { model_.Cancel(); });
  CentreOver(this, parent);
}

bool IntroDialog::eventFilter(QObject* watched, QEvent* event) {
  // The box is found again by its object name at each release. The event still goes on to the base
  // filter, so nothing is consumed.
  if (event->type() == QEvent::MouseButtonRelease) {
    auto* tutorial = findChild<QTextEdit*>(QStringLiteral("lblTutorial"));
    if (tutorial && watched == tutorial->viewport()) ShowHelpFor(tutorial);
  }
  return QDialog::eventFilter(watched, event);
}

// Each runner casts the model to its dialog's model type, so the registry must hand a runner only
// models of that type. exec is modal, and the model is updated by the dialog's own handlers before
// the runner returns.
void RegisterGuidanceDialogs() {
  RegisterDialog("frmToolGuide", [](DialogModel& m, QWidget* parent) {
    ToolGuideDialog d(static_cast<ToolGuideModel&>(m), parent);
    d.exec();
  });
  RegisterDialog("frmGuide", [](DialogModel& m, QWidget* parent) {
    IntroDialog d(static_cast<IntroGuideModel&>(m), parent);
    d.exec();
  });
  RegisterDialog("frmOptions", [](DialogModel& m, QWidget* parent) {
    OptionsDialog d(static_cast<OptionsModel&>(m), parent);
    d.exec();
  });
}

}  // namespace zm::app
