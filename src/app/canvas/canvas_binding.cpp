/*
 * Ties a CanvasModel to its Qt widgets in both directions. Canvas pointer signals, tool and region
 * buttons, URL typing and keys go into the model. The model's changes come back through on_changed
 * to Apply, which redraws only what the ChangeInfo names. The canvas's outline list holds the
 * region slots first (slot i at index i-1), then the side lines in ascending key order.
 * region_slots_, side_keys_ and the shown selection record that list as last sent, so
 * UpdateOutlines can patch it in place and ReplaceOutlines can rebuild it whole.
 */
#include "app/canvas/canvas_binding.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "app/canvas/point_keys.h"
#include "app/canvas/pointer_shapes.h"

namespace zm::app {

namespace {

// Passing the length keeps the whole string, embedded NUL bytes included.
QString Utf8(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

}  // namespace

CanvasBinding::CanvasBinding(CanvasModel& model, const CanvasControls& controls, QObject* parent)
    : QObject(parent), model_(model), c_(controls) {
  // The destructor resets this, so the model never calls into a destroyed binding.
  model_.on_changed = [this](const ChangeInfo& change) { Apply(change); };

  connect(c_.canvas, &CanvasWidget::pointerMoved, this,
          [this](int buttons, int shift, double x, double y) { model_.CanvasPointerMoved(buttons, shift, x, y); });
  connect(c_.canvas, &CanvasWidget::buttonReleased, this,
          [this](int button, int shift, double x, double y) { model_.CanvasButtonReleased(button, shift, x, y); });
  connect(c_.canvas, &CanvasWidget::buttonPressed, this,
          [this](int button, int shift, double x, double y) { model_.CanvasButtonPressed(button, shift, x, y); });
  connect(c_.canvas, &CanvasWidget::doubleClicked, this,
          [this](int button, int shift, double x, double y) { model_.CanvasDoubleClicked(button, shift, x, y); });
  c_.canvas->installEventFilter(this);
  // Buttons 0 to 3 stand for tool values 1 to 4; ApplyToolButtons keeps the same mapping
  // (tool_value == i + 1).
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
  // The QPointer makes a handler that outlives the binding report the key as unhandled instead of
  // calling through a dangling pointer.
  c_.canvas->key_handler = [self = QPointer<CanvasBinding>(this)](const QKeyEvent& e) {
    return self && self->OnKey(e);
  };
  // Sends the model's whole state once, since no change has arrived yet.
  Refresh();
}

// Returns false for every key it does not map, so the event goes on to other handlers.
bool CanvasBinding::OnKey(const QKeyEvent& event) {
  using Key = CanvasModel::Key;
  // Ctrl, Alt and Meta combinations belong to the window's shortcuts.
  if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  Key key;
  switch (event.key()) {
    case Qt::Key_Left: key = Key::kLeft; break;
    case Qt::Key_Right: key = Key::kRight; break;
    case Qt::Key_Up: key = Key::kUp; break;
    case Qt::Key_Down: key = Key::kDown; break;
    case Qt::Key_Delete: key = Key::kDelete; break;
    case Qt::Key_Tab: key = Key::kTab; break;
    case Qt::Key_Backtab: key = Key::kBackTab; break;
    case Qt::Key_Escape: key = Key::kEscape; break;
    case Qt::Key_Return:
    case Qt::Key_Enter: key = Key::kEnter; break;
    case Qt::Key_Menu: key = Key::kContextMenu; break;
    // Plain F10 is left alone; only Shift+F10 opens the context menu.
    case Qt::Key_F10:
      if (!(event.modifiers() & Qt::ShiftModifier)) return false;
      key = Key::kContextMenu;
      break;
    default:
      return false;
  }
  // A key event carries no button state, so the buttons held now are read from the application.
  return model_.KeyPressed(key, ShiftBits(event.modifiers()), ButtonBits(QApplication::mouseButtons()));
}

CanvasBinding::~CanvasBinding() {
  model_.on_changed = nullptr;
  if (c_.canvas) c_.canvas->removeEventFilter(this);
  // Only one busy cursor is ever pushed (see ApplyPointer), so one restore balances it.
  if (override_cursor_) QApplication::restoreOverrideCursor();
}

namespace {

// x2 and y2 carry the width and height, not a second corner.
CanvasOutline BoxOutline(const OutlineShape& o, bool selected) {
  if (!o.loaded || !o.visible) return CanvasOutline{.visible = false};  // unloaded slots compare equal
  CanvasOutline c;
  c.kind = o.kind == kKindCircle ? CanvasOutline::Kind::Circle : CanvasOutline::Kind::Rectangle;
  c.x1 = o.Left;
  c.y1 = o.Top;
  c.x2 = o.Width;
  c.y2 = o.Height;
  c.colour = o.colour;
  c.selected = selected;
  return c;
}

CanvasOutline SideOutline(const SideLine& s, bool selected) {
  CanvasOutline c;
  c.kind = CanvasOutline::Kind::Side;
  c.x1 = s.x1;
  c.y1 = s.y1;
  c.x2 = s.x2;
  c.y2 = s.y2;
  c.colour = s.colour;
  c.visible = s.visible;
  c.selected = selected;
  return c;
}

// Both ends count: the range {3, 5} holds 3, 4 and 5.
bool InRange(std::int32_t k, std::pair<std::int32_t, std::int32_t> range) {
  return range.first <= k && k <= range.second;
}

}  // namespace

std::vector<CanvasOutline> CanvasBinding::OutlinesOf(const CanvasModel& model) {
  std::vector<CanvasOutline> out;
  const int region_count = model.outline_slots();
  out.reserve(std::size_t(region_count) + model.side_lines().size());
  const int selected = model.selected_region();
  const auto selected_sides = model.selected_sides();
  for (int i = 1; i <= region_count; ++i) out.push_back(BoxOutline(model.outline(i), i == selected));
  // side_keys_ is built from this same order and searched with lower_bound, so the sides must come
  // in ascending key order.
  for (const auto& [k, s] : model.side_lines()) out.push_back(SideOutline(s, InRange(k, selected_sides)));
  return out;
}

bool CanvasBinding::eventFilter(QObject* watched, QEvent* event) {
  // A point-mode key that was handled is consumed here and never reaches the canvas.
  if (watched == c_.canvas && HandlePointModeKey(event)) return true;
  return QObject::eventFilter(watched, event);
}

// E is taken only when point mode can start; every other point key is taken only inside point
// mode.
bool CanvasBinding::HandlePointModeKey(QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
  auto* key_event = static_cast<QKeyEvent*>(event);
  const std::optional<PointKey> key = PointKeyOf(*key_event);
  if (!key) return false;
  const bool wanted = model_.point_mode() || (*key == PointKey::E && model_.CanEnterPointMode());
  if (!wanted) return false;
  // Accepting the override makes Qt send the key as a KeyPress instead of firing a window
  // shortcut.
  if (event->type() == QEvent::ShortcutOverride) {
    // The key comes here as a key press, not to a window shortcut.
    event->accept();
    return true;
  }
  return model_.PointModeKeyPressed(*key, key_event->modifiers() & Qt::ShiftModifier);
}

void CanvasBinding::ApplyPointHandles() {
  std::vector<QPointF> vertices;
  for (const VertexPoint& v : model_.PointHandles()) vertices.emplace_back(v.x, v.y);
  std::uint32_t colour = 0;
  // The handles take the colour of the first selected side; with no side at that key they stay 0.
  if (const SideLine* side = model_.linPolySide(model_.selected_sides().first)) colour = side->colour;
  c_.canvas->SetPointHandles(std::move(vertices), model_.active_vertex(), colour);
}

// Pushes everything unconditionally, unlike Apply, which goes by the change flags.
void CanvasBinding::Refresh() {
  ReplaceOutlines();
  ApplyPointHandles();
  c_.canvas->update();
  c_.size_readout->setText(Utf8(model_.lblPosn()));
  c_.point_readout->setText(Utf8(model_.lblCoords()));
  ApplyUrlBox();
  ApplyPointer();
  ApplyToolButtons();
  emit modelChanged();
}

// Records exactly what was sent, so later calls of UpdateOutlines can compute indices against it.
void CanvasBinding::ReplaceOutlines() {
  c_.canvas->SetOutlines(OutlinesOf(model_));
  region_slots_ = model_.outline_slots();
  side_keys_.clear();
  side_keys_.reserve(model_.side_lines().size());
  for (const auto& entry : model_.side_lines()) side_keys_.push_back(entry.first);
  shown_selected_ = model_.selected_region();
  shown_selected_sides_ = model_.selected_sides();
}

// Returns false whenever the list cannot be patched, and the caller then rebuilds it. A changed
// slot count moves every side's index, so it fails at once.
bool CanvasBinding::UpdateOutlines(const ChangeInfo& change) {
  if (model_.outline_slots() != region_slots_) return false;  // the side lines move along
  std::vector<int> regions = change.outlines;
  std::vector<std::int32_t> sides = change.sides;
  // A new selection changes how the old and the new selected outlines draw,
  // even where their colours stay the same.
  const int selected = model_.selected_region();
  const auto selected_sides = model_.selected_sides();
  // Both the old and the new selection are redrawn: regions by slot, sides by every stored key
  // inside each range.
  if (selected != shown_selected_ || selected_sides != shown_selected_sides_) {
    for (int i : {shown_selected_, selected})
      if (i >= 1 && i <= region_slots_) regions.push_back(i);
    for (auto range : {shown_selected_sides_, selected_sides})
      for (auto it = std::lower_bound(side_keys_.begin(), side_keys_.end(), range.first);
           it != side_keys_.end() && *it <= range.second; ++it)
        sides.push_back(*it);
  }
  std::sort(regions.begin(), regions.end());
  regions.erase(std::unique(regions.begin(), regions.end()), regions.end());
  std::sort(sides.begin(), sides.end());
  sides.erase(std::unique(sides.begin(), sides.end()), sides.end());

  std::vector<std::pair<std::size_t, CanvasOutline>> changed;
  std::vector<CanvasOutline> appended;
  // Only the keys held before this call are searched, so a side appended below never counts as
  // held.
  const std::size_t old_count = side_keys_.size();
  for (int i : regions) {
    if (i < 1 || i > region_slots_) continue;  // a slot never loaded draws nothing
    changed.emplace_back(std::size_t(i - 1), BoxOutline(model_.outline(i), i == selected));
  }
  // For example, with 4 region slots, a held side at position 2 of side_keys_ is patched at canvas
  // index 6. A key beyond the last one is appended. A held side that is gone, or a new key that
  // falls between others, forces a rebuild. A key neither held nor present is ignored.
  for (std::int32_t k : sides) {
    const SideLine* s = model_.linPolySide(k);
    const auto at = std::lower_bound(side_keys_.begin(), side_keys_.begin() + std::ptrdiff_t(old_count), k);
    const bool held = at != side_keys_.begin() + std::ptrdiff_t(old_count) && *at == k;
    if (held && s) {
      changed.emplace_back(std::size_t(region_slots_) + std::size_t(at - side_keys_.begin()), SideOutline(*s, InRange(k, selected_sides)));
    } else if (!held && s && (side_keys_.empty() || k > side_keys_.back())) {
      side_keys_.push_back(k);  // new sides come after all others (a polygon being entered, a project read)
      appended.push_back(SideOutline(*s, InRange(k, selected_sides)));
    } else if (held || s) {
      return false;  // a side removed or put between others: the list is rebuilt
    }
  }
  c_.canvas->UpdateOutlines(changed, appended);
  // The shown selection advances only after a successful patch; on failure ReplaceOutlines records
  // it instead.
  shown_selected_ = selected;
  shown_selected_sides_ = selected_sides;
  return true;
}

void CanvasBinding::Apply(const ChangeInfo& change) {
  // Computed before any refresh, which would overwrite the shown selection it compares against.
  const bool selection_moved =
      model_.selected_region() != shown_selected_ || model_.selected_sides() != shown_selected_sides_;
  if (change.whole_canvas) {
    ReplaceOutlines();
  } else if (change.what & ChangeInfo::kShapes || selection_moved) {
    // A change that names no shape is compared whole.
    const bool named = !change.outlines.empty() || !change.sides.empty() || selection_moved;
    // When nothing is named, a whole-list rebuild stands in for comparing each outline.
    if (!named || !UpdateOutlines(change)) ReplaceOutlines();
  }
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
  // Runs on every change, so the checked tool button always follows tool_value.
  ApplyToolButtons();
  // Handles are resent when points changed, when their visibility disagrees with point mode, or
  // when shapes move during point mode.
  const bool handles_shown = !c_.canvas->pointHandles().empty();
  if ((change.what & ChangeInfo::kPoints) || handles_shown != model_.point_mode() ||
      (model_.point_mode() && ((change.what & ChangeInfo::kShapes) || change.whole_canvas)))
    ApplyPointHandles();
  emit changed();
  emit modelChanged();
}

void CanvasBinding::ApplyUrlBox() {
  const UrlBoxState& state = model_.url_box();
  const QString text = Utf8(state.text);
  // Setting the text only when it differs leaves the user's cursor alone while typing; setText
  // does not emit textEdited, so the model's own text is not stored back.
  if (c_.url_box->text() != text) {
    c_.url_box->setText(text);
    // A disabled box shows the start of a long text; an enabled one puts the cursor at the end.
    c_.url_box->setCursorPosition(state.enabled ? int(text.size()) : 0);
  }
  c_.url_box->setEnabled(state.enabled);
  QPalette palette = c_.url_box->palette();
  // The same background goes into all three colour groups, so the box looks alike whether active,
  // inactive or disabled.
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
  // The canvas pointer shape is always applied; the application-wide busy cursor is only pushed or
  // popped when the busy state changes.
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

// The position kind is set first, because the tool decides whether pointer positions land on
// points or on edges.
void CanvasBinding::ApplyToolButtons() {
  c_.canvas->SetPositionKind(model_.PointerPlacesCorners() ? ViewTransform::Position::kPoint
                                                           : ViewTransform::Position::kEdge);
  for (int i = 0; i < 4; ++i) {
    QAbstractButton* b = c_.tools[i];
    if (!b) continue;
    const bool current = model_.tool_value == i + 1;
    // A button already in the right state is left untouched.
    if (b->isChecked() == current) continue;
    // An exclusive group refuses to uncheck its last button directly.
    const bool exclusive = b->autoExclusive();
    b->setAutoExclusive(false);
    b->setChecked(current);
    b->setAutoExclusive(exclusive);
  }
}

}  // namespace zm::app
