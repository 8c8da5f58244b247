/*
 * Builds frmChoose from a ChoiceRequest, with one list row for each item and the request's default
 * row highlighted when it is in range. OK is enabled only while some row is current, and the
 * currentRowChanged connection keeps it so. RunChoiceDialog shows the dialog modally and returns
 * the current row only when the dialog was accepted.
 */
#include "app/import/choice_dialog.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/links/link_dialogs.h"

namespace zm::app {
namespace {

// The byte count is passed explicitly, so the std::string's size, not a terminating null, bounds
// the text.
QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

ChoiceDialog::ChoiceDialog(const zm::ChoiceRequest& request, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmChoose"));
  setWindowTitle(Q(request.title));
  setAccessibleName(windowTitle());
  setModal(true);

  prompt_ = new QLabel(Q(request.text));
  prompt_->setObjectName(QStringLiteral("lblPrompt"));
  prompt_->setTextFormat(Qt::PlainText);
  prompt_->setWordWrap(true);
  list_ = new QListWidget;
  list_->setObjectName(QStringLiteral("lstChoices"));
  list_->setAccessibleName(QStringLiteral("Choices"));
  prompt_->setBuddy(list_);
  for (const std::string& item : request.items) list_->addItem(Q(item));
  if (list_->count() > 0) {
    // A default that is negative or past the last row falls back to row 0; 5 items with a default
    // of 7 start on row 0. With no items no row is current, so OK starts disabled.
    const int start = request.default_index >= 0 && request.default_index < list_->count() ? request.default_index : 0;
    list_->setCurrentRow(start);
  }

  ok_ = NamedButton("cmdOK", QStringLiteral("&OK"));
  ok_->setDefault(true);
  ok_->setEnabled(list_->currentRow() >= 0);
  cancel_ = NamedButton("cmdCancel", QStringLiteral("&Cancel"));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(prompt_);
  layout->addWidget(list_, 1);
  layout->addLayout(buttons);
  // Wide enough for the longest entry (up to 720 pixels), so none is cut.
  const int widest = list_->sizeHintForColumn(0) + 2 * list_->frameWidth() + 40;
  resize(std::clamp(widest, 380, 720), 260);

  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { ok_->setEnabled(row >= 0); });
  list_->setFocus();
}

std::optional<int> ChoiceDialog::chosen() const {
  const int row = list_->currentRow();
  if (row < 0) return std::nullopt;
  return row;
}

std::optional<int> RunChoiceDialog(const zm::ChoiceRequest& request, QWidget* parent) {
  ChoiceDialog dialog(request, parent);
  // Cancel, Esc or closing the window all reject, so the result is nullopt whatever row was
  // highlighted.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.chosen();
}

}  // namespace zm::app
