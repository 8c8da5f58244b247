/*
 * Shows the modal dialog that edits a region's alternative text and tool tip, reading and writing
 * the fields of a RegionTextModel. The constructor fills the two edits from the model, and OK
 * copies them back before calling the model's Ok. Cancel, Esc and the window frame reach reject,
 * which cancels the model only while its outcome is still Open. When the program shows the dialog,
 * it centres it and then tries to move it beside the region's visible part on the canvas.
 */
#include "app/links/region_text_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include "app/canvas/canvas_widget.h"
#include "app/frame/dialog_registry.h"
#include "app/links/link_dialogs.h"
#include "core/links/dialog_placement.h"

namespace zm::app {

using zm::RegionTextModel;

namespace {

// Passes the byte count explicitly, so the whole string is decoded as UTF-8 rather than stopping
// at a null.
QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QLineEdit* TextField(const char* name, const char* label, const std::string& text) {
  auto* edit = new QLineEdit;
  edit->setObjectName(QLatin1String(name));
  // Strips ':' from the label so that screen readers announce the field's name without the
  // caption's punctuation.
  edit->setAccessibleName(QString::fromUtf8(label).remove(QLatin1Char(':')));
  // The edit limits input to kMaxRegionText characters, so typed text cannot exceed that limit.
  edit->setMaxLength(static_cast<int>(zm::kMaxRegionText));
  edit->setText(Q(text));
  edit->setMinimumWidth(360);
  return edit;
}

}  // namespace

RegionTextDialog::RegionTextDialog(RegionTextModel& model, QWidget* parent) : QDialog(parent), model_(model) {
  setObjectName(QStringLiteral("frmRegionText"));
  setWindowTitle(QLatin1String(zm::kRegionTextCaption));
  setAccessibleName(QLatin1String(zm::kRegionTextCaption));
  setModal(true);

  alt_ = TextField("txtAlt", zm::kRegionTextAltLabel, model_.txtAlt);
  title_ = TextField("txtTitle", zm::kRegionTextTitleLabel, model_.txtTitle);
  auto* form = new QFormLayout;
  // The buddy link lets the label's mnemonic move focus to its edit.
  auto caption = [](const char* name, const char* text, QWidget* buddy) {
    auto* label = new QLabel(QString::fromUtf8(text));
    label->setObjectName(QLatin1String(name));
    label->setBuddy(buddy);
    label->setAccessibleName(QString::fromUtf8(text));
    return label;
  };
  form->addRow(caption("lblAlt", zm::kRegionTextAltLabel, alt_), alt_);
  form->addRow(caption("lblTitle", zm::kRegionTextTitleLabel, title_), title_);

  auto* ok = NamedButton("cmdOK", QStringLiteral("&OK"));
  auto* cancel = NamedButton("cmdCancel", QStringLiteral("&Cancel"));
  ok->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* top = new QVBoxLayout(this);
  // Which region the texts are for, before anything else.
  auto* region = new QLabel(Q(model_.lblRegion));
  region->setObjectName(QStringLiteral("lblRegion"));
  region->setAccessibleName(region->text());
  // Plain text, so any markup in the region's name is shown literally and not rendered.
  region->setTextFormat(Qt::PlainText);
  top->addWidget(region);
  top->addLayout(form);
  top->addLayout(buttons);

  connect(ok, &QPushButton::clicked, this, &RegionTextDialog::Ok);
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
}

void RegionTextDialog::Ok() {
  // Both fields must reach the model before model_.Ok() runs, because Ok works on the values the
  // model holds.
  model_.txtAlt = alt_->text().toStdString();
  model_.txtTitle = title_->text().toStdString();
  model_.Ok();
  accept();
}

void RegionTextDialog::reject() {
  // The guard stops a reject from overwriting an outcome that has already been decided.
  if (model_.outcome() == RegionTextModel::Outcome::Open) model_.Cancel();
  QDialog::reject();
}

void RegionTextDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous shows come from the window system, for example after restoring from minimised;
  // placement and focus are done only on the program's own show, so the user's position is kept.
  if (!event->spontaneous()) {
    CentreOverParent(this);
    // Runs after centring, so the dialog stays centred whenever this returns early.
    PlaceBesideRegion();
    alt_->setFocus();
    alt_->selectAll();
  }
}

void RegionTextDialog::PlaceBesideRegion() {
  QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
  auto* canvas = owner ? owner->findChild<CanvasWidget*>(QStringLiteral("picMapImg")) : nullptr;
  if (!canvas || !canvas->isVisible()) return;
  const zm::RegionExtent& e = model_.extent;
  // Only the part of the region in sight counts.
  const QRect shown = canvas->transform().BoxToScreen(double(e.left), double(e.top), double(e.width), double(e.height))
                          .toAlignedRect() &
                      canvas->visibleRegion().boundingRect();
  if (shown.isEmpty()) return;
  const QPoint at = canvas->mapToGlobal(shown.topLeft());
  const QScreen* screen = canvas->screen();
  // Falls back to the owner window's frame when the canvas has no screen.
  const QRect room = screen ? screen->availableGeometry() : owner->frameGeometry();
  const QRect o = owner->frameGeometry();
  const QSize own = frameGeometry().size();
  const zm::ScreenRect place = zm::PlaceBeside({at.x(), at.y(), shown.width(), shown.height()}, own.width(),
                                               own.height(), {room.x(), room.y(), room.width(), room.height()},
                                               {o.x(), o.y(), o.width(), o.height()});
  move(place.x, place.y);
}

void RegisterRegionTextDialog() {
  RegisterDialog("frmRegionText", [](DialogModel& m, QWidget* parent) {
    // Models of any other type are ignored, and no dialog opens.
    if (auto* model = dynamic_cast<RegionTextModel*>(&m)) {
      RegionTextDialog dialog(*model, parent);
      dialog.exec();
    }
  });
}

}  // namespace zm::app
