/*
 * Shows an import report in a top-level window that is made once and reused. Show replaces the
 * title, heading and text on each call, centres the window over the editor the first time, then
 * raises it with focus on Close. The Close button and Esc both close it, and the next Show brings
 * it back.
 */
#include "app/import/report_window.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "app/links/link_dialogs.h"

namespace zm::app {
namespace {

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

// Qt::Window makes this a window of its own, even though it has a parent.
ReportWindow::ReportWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("frmImportReport"));
  heading_ = new QLabel;
  heading_->setObjectName(QStringLiteral("lblHeading"));
  heading_->setTextFormat(Qt::PlainText);
  heading_->setWordWrap(true);
  text_ = new QPlainTextEdit;
  text_->setObjectName(QStringLiteral("txtReport"));
  text_->setAccessibleName(QStringLiteral("Report"));
  text_->setReadOnly(true);
  // Long lines scroll rather than wrap: one line of the report per line of text.
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  heading_->setBuddy(text_);
  close_ = NamedButton("cmdClose", QStringLiteral("&Close"));
  close_->setDefault(true);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(close_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading_);
  layout->addWidget(text_, 1);
  layout->addLayout(buttons);
  resize(620, 340);

  connect(close_, &QPushButton::clicked, this, &QWidget::close);
  // A plain QWidget does not close on Esc the way a QDialog does, so it gets its own shortcut. The
  // window context makes the shortcut work wherever the focus is in this window.
  auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  esc->setContext(Qt::WindowShortcut);
  connect(esc, &QShortcut::activated, this, &QWidget::close);
}

void ReportWindow::Show(const zm::ReportRequest& report) {
  setWindowTitle(Q(report.title));
  setAccessibleName(windowTitle());
  heading_->setText(Q(report.heading));
  QStringList lines;
  for (const std::string& line : report.lines) lines << Q(line);
  // An empty list of lines shows a fixed sentence instead of a blank report.
  text_->setPlainText(lines.isEmpty() ? QStringLiteral("Nothing was skipped or changed.") : lines.join(QLatin1Char('\n')));
  // placed_ is set only when the window is centred, so a window without a parent is never moved.
  if (!placed_ && parentWidget()) {
    // The first time over the middle of the editor; after that where the author left it.
    CentreOverParent(this);
    placed_ = true;
  }
  show();
  raise();
  activateWindow();
  close_->setFocus();
}

}  // namespace zm::app
