#include "app/panel/regions_panel.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QTableView>
#include <QTimer>

#include "app/canvas/canvas_binding.h"
#include "app/frame/main_window.h"
#include "app/panel/regions_table_model.h"

namespace zm::app {

namespace {
constexpr int kPanelWidth = 580;  // pixels, as first shown: every column in view
}  // namespace

RegionsPanel::RegionsPanel(MainWindow& window)
    : QDockWidget(QStringLiteral("Regions"), &window),
      window_(window),
      table_(window.document(), window.canvasModel()),
      width_(kPanelWidth) {
  setObjectName(QStringLiteral("regionsPanel"));
  setAccessibleName(QStringLiteral("Regions"));
  setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);

  model_ = new RegionsTableModel(table_, this);
  view_ = new QTableView(this);
  view_->setObjectName(QStringLiteral("tblRegions"));
  view_->setAccessibleName(QStringLiteral("Regions"));
  view_->setAccessibleDescription(QStringLiteral("One row per region, the front-most first"));
  view_->setModel(model_);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
  view_->setTabKeyNavigation(false);  // Tab leaves the table
  view_->verticalHeader()->hide();
  view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 6);
  view_->horizontalHeader()->setStretchLastSection(false);
  view_->setWordWrap(false);
  // Room for the widest values an image gives ("16384, 16384"); the URL takes what is left.
  const QFontMetrics fm = view_->fontMetrics();
  const int pad = 12;
  view_->setColumnWidth(RegionsTableModel::kNumber, fm.horizontalAdvance(QStringLiteral("100")) + pad);
  view_->setColumnWidth(RegionsTableModel::kKind, fm.horizontalAdvance(QStringLiteral("rectangle")) + pad);
  view_->horizontalHeader()->setSectionResizeMode(RegionsTableModel::kUrl, QHeaderView::Stretch);
  view_->setColumnWidth(RegionsTableModel::kSize, fm.horizontalAdvance(QStringLiteral("16384 \u00D7 16384")) + pad);
  view_->setColumnWidth(RegionsTableModel::kTarget, fm.horizontalAdvance(QStringLiteral("Target")) + pad);
  view_->setColumnWidth(RegionsTableModel::kAlt, fm.horizontalAdvance(QStringLiteral("Contact us")) + pad);
  view_->setColumnWidth(RegionsTableModel::kTitle, fm.horizontalAdvance(QStringLiteral("Contact us")) + pad);
  view_->setColumnWidth(RegionsTableModel::kPosition, fm.horizontalAdvance(QStringLiteral("16384, 16384")) + pad);
  setWidget(view_);

  connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            if (!syncing_ && current.isValid()) RowChosen(current.row());
          });
  connect(&window_.canvasBinding(), &CanvasBinding::modelChanged, this, [this] {
    if (isVisible()) Refresh();
  });

  window_.addDockWidget(Qt::RightDockWidgetArea, this);
  hide();

  QAction* action = window_.menu().regions_panel;
  action->setChecked(false);
  connect(action, &QAction::triggered, this, [this](bool on) { SetShown(on); });
  connect(toggleViewAction(), &QAction::toggled, this, &RegionsPanel::ShownChanged);
}

void RegionsPanel::SetShown(bool shown, bool keep_window_size, int width) {
  if (width > 0) width_ = std::min(width, 4 * kPanelWidth);
  // Kept until the showing happens: in a window not shown yet that is when the window shows.
  keep_window_size_ = keep_window_size;
  client_width_ = window_.client()->width();
  shown_ = shown;
  setVisible(shown);
  if (shown) {
    raise();
    if (window_.isVisible()) view_->setFocus();
  }
}

// Every explicit showing or hiding comes here, the panel's own close
// button included. A docked panel takes its room beside the layout, which
// keeps its size: the window grows by the panel and shrinks back without it.
void RegionsPanel::ShownChanged(bool shown) {
  // Hiding the whole window (closing it, the program ending) hides the
  // panel too; that is no choice of the user's.
  if (!window_.isVisible()) return;
  shown_ = shown;
  QAction* action = window_.menu().regions_panel;
  if (action->isChecked() != shown) action->setChecked(shown);
  const bool keep = keep_window_size_;
  keep_window_size_ = false;
  if (isFloating()) return;
  // The dock's place in the layout exists once the layout has taken it in.
  auto take_width = [this] {
    QTimer::singleShot(0, this, [this] {
      if (isVisible() && !isFloating()) window_.resizeDocks({this}, {width_}, Qt::Horizontal);
    });
  };
  const bool fixed = window_.isMaximized() || window_.isFullScreen();
  if (shown && (keep || fixed)) {
    take_width();
    return;
  }
  if (!shown) width_ = width();
  if (fixed) return;
  const int separator = window_.style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, &window_);
  if (shown) {
    // Qt may have widened the window to the panel's minimum already.
    window_.resize(std::max(window_.width(), client_width_ + width_ + separator), window_.height());
    KeepWindowOnScreen();
    take_width();
  } else {
    // Once the layout has let go of the panel's minimum.
    const int target = window_.width() - width() - separator;
    QTimer::singleShot(0, this, [this, target] {
      if (!isHidden() || window_.isMaximized() || window_.isFullScreen()) return;
      if (QLayout* layout = window_.layout()) layout->activate();
      window_.resize(std::max(target, window_.minimumWidth()), window_.height());
    });
  }
}

// A window grown past the screen's right edge moves left as far as it can.
void RegionsPanel::KeepWindowOnScreen() {
  const QScreen* screen = window_.screen();
  if (!screen) return;
  const QRect room = screen->availableGeometry();
  const QRect frame = window_.frameGeometry();
  const int extra_width = frame.width() - window_.width();
  const int overhang = frame.x() + window_.width() + extra_width - (room.x() + room.width());
  if (overhang > 0) window_.move(std::max(room.x(), frame.x() - overhang), frame.y());
}

QSize RegionsPanel::sizeHint() const {
  return QSize(width_, QDockWidget::sizeHint().height());
}

int RegionsPanel::PanelWidth() const {
  // Hidden with the window (closed) it keeps the width it had.
  return !isHidden() && !isFloating() && width() > 0 ? width() : width_;
}

void RegionsPanel::showEvent(QShowEvent* event) {
  QDockWidget::showEvent(event);
  Refresh();
}

void RegionsPanel::RowChosen(int row) {
  table_.Select(row + 1);
  // A refused choice (a gesture under way) goes back to the selection there is.
  Refresh();
}

void RegionsPanel::Refresh() {
  syncing_ = true;
  model_->Refresh();
  const int current = table_.selected();
  QItemSelectionModel* sel = view_->selectionModel();
  if (current >= 1 && current <= model_->rowCount()) {
    const int column = std::max(0, view_->currentIndex().column());
    const QModelIndex index = model_->index(current - 1, column);
    if (view_->currentIndex() != index || !sel->isRowSelected(current - 1, {})) {
      sel->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      view_->scrollTo(index);
    }
  } else if (sel->hasSelection() || view_->currentIndex().isValid()) {
    sel->clearSelection();
    sel->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  }
  syncing_ = false;
}

}  // namespace zm::app
