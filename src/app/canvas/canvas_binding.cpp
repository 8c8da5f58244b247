#include "app/canvas/canvas_binding.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include "app/canvas/pointer_shapes.h"

namespace zm::app {

namespace {

QString Utf8(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

}  // namespace

CanvasBinding::CanvasBinding(CanvasModel& model, const CanvasControls& controls, QObject* parent)
    : QObject(parent), model_(model), c_(controls) {
  model_.on_changed = [this](const ChangeInfo& change) { Apply(change); };

  connect(c_.canvas, &CanvasWidget::pointerMoved, this,
          [this](int buttons, int shift, double x, double y) { model_.CanvasPointerMoved(buttons, shift, x, y); });
  connect(c_.canvas, &CanvasWidget::buttonReleased, this,
          [this](int button, int shift, double x, double y) { model_.CanvasButtonReleased(button, shift, x, y); });
  for (int i = 0; i < 4; ++i) {
    if (!c_.tools[i]) continue;
    connect(c_.tools[i], &QAbstractButton::clicked, this, [this, i] {
      model_.SelectTool(i + 1);
      ApplyToolButtons();  // a refused choice must not leave the clicked button pressed
    });
  }
  if (c_.front) connect(c_.front, &QAbstractButton::clicked, this, [this] { model_.BringToFront(); });
  if (c_.back) connect(c_.back, &QAbstractButton::clicked, this, [this] { model_.SendToBack(); });
  if (c_.remove) connect(c_.remove, &QAbstractButton::clicked, this, [this] { model_.DeleteRegion(); });
  if (c_.file_select)
    connect(c_.file_select, &QAbstractButton::clicked, this, [this] { model_.BrowseForUrl(); });
  // Only the user's typing goes in; text the model puts in is already stored.
  connect(c_.url_box, &QLineEdit::textEdited, this,
          [this](const QString& text) { model_.StoreRegionUrl(text.toStdString()); });
  Refresh();
}

CanvasBinding::~CanvasBinding() {
  model_.on_changed = nullptr;
  if (override_cursor_) QApplication::restoreOverrideCursor();
}

std::vector<CanvasOutline> CanvasBinding::OutlinesOf(const CanvasModel& model) {
  std::vector<CanvasOutline> out;
  out.reserve(kMaxRegions + model.side_lines().size());
  for (int i = 1; i <= kMaxRegions; ++i) {
    const OutlineShape& o = model.outline(i);
    CanvasOutline c;
    c.kind = o.kind == kKindCircle ? CanvasOutline::Kind::Circle : CanvasOutline::Kind::Rectangle;
    c.x1 = o.Left;
    c.y1 = o.Top;
    c.x2 = o.Width;
    c.y2 = o.Height;
    c.colour = o.colour;
    c.visible = o.loaded && o.visible;
    if (!c.visible) c = CanvasOutline{.visible = false};  // unloaded slots compare equal
    out.push_back(c);
  }
  for (const auto& [k, s] : model.side_lines()) {
    CanvasOutline c;
    c.kind = CanvasOutline::Kind::Side;
    c.x1 = s.x1;
    c.y1 = s.y1;
    c.x2 = s.x2;
    c.y2 = s.y2;
    c.colour = s.colour;
    c.visible = s.visible;
    out.push_back(c);
  }
  return out;
}

void CanvasBinding::Refresh() {
  c_.canvas->SetOutlines(OutlinesOf(model_));
  c_.canvas->update();
  c_.size_readout->setText(Utf8(model_.lblPosn()));
  c_.point_readout->setText(Utf8(model_.lblCoords()));
  ApplyUrlBox();
  ApplyPointer();
  ApplyToolButtons();
}

void CanvasBinding::Apply(const ChangeInfo& change) {
  if (change.what & ChangeInfo::kShapes || change.whole_canvas) c_.canvas->SetOutlines(OutlinesOf(model_));
  if (change.whole_canvas) c_.canvas->update();
  if (change.what & ChangeInfo::kReadouts) {
    c_.size_readout->setText(Utf8(model_.lblPosn()));
    c_.point_readout->setText(Utf8(model_.lblCoords()));
  }
  if (change.what & ChangeInfo::kUrlBox) ApplyUrlBox();
  if (change.what & ChangeInfo::kPointer) ApplyPointer();
  if (change.what & ChangeInfo::kToolbars) {
    // Only transitions: before a document the region toolbars stay disabled.
    for (QWidget* bar : c_.toolbars)
      if (bar) bar->setEnabled(model_.toolbars_enabled());
  }
  ApplyToolButtons();
}

void CanvasBinding::ApplyUrlBox() {
  const UrlBoxState& state = model_.url_box();
  const QString text = Utf8(state.text);
  if (c_.url_box->text() != text) {
    c_.url_box->setText(text);
    c_.url_box->setCursorPosition(state.enabled ? int(text.size()) : 0);
  }
  c_.url_box->setEnabled(state.enabled);
  QPalette palette = c_.url_box->palette();
  const QColor back = state.grey ? QColor(192, 192, 192) : QApplication::palette().color(QPalette::Base);
  palette.setColor(QPalette::Active, QPalette::Base, back);
  palette.setColor(QPalette::Inactive, QPalette::Base, back);
  palette.setColor(QPalette::Disabled, QPalette::Base, back);
  // Disabled text stays readable on the grey (the opening hint, hover previews).
  palette.setColor(QPalette::Disabled, QPalette::Text, QColor(64, 64, 64));
  c_.url_box->setPalette(palette);
  if (c_.file_select) c_.file_select->setVisible(state.file_select_visible);
}

void CanvasBinding::ApplyPointer() {
  c_.canvas->SetPointerShape(model_.canvas_pointer());
  // The busy pointer covers the whole program while it works.
  if (model_.busy() && !override_cursor_) {
    QApplication::setOverrideCursor(PointerForShape(kPointerBusy));
    override_cursor_ = true;
  } else if (!model_.busy() && override_cursor_) {
    QApplication::restoreOverrideCursor();
    override_cursor_ = false;
  }
}

void CanvasBinding::ApplyToolButtons() {
  for (int i = 0; i < 4; ++i) {
    QAbstractButton* b = c_.tools[i];
    if (!b) continue;
    const bool current = model_.tool_value == i + 1;
    if (b->isChecked() == current) continue;
    // An exclusive group refuses to uncheck its last button directly.
    const bool exclusive = b->autoExclusive();
    b->setAutoExclusive(false);
    b->setChecked(current);
    b->setAutoExclusive(exclusive);
  }
}

}  // namespace zm::app
