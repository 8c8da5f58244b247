/*
 * Shows the imagemap checker's findings for a document as rows of a five-column tree and keeps
 * them current by polling. While the window is shown, a 300 ms timer calls Poll. Poll folds every
 * value the checker reads into a 64-bit Signature and runs Recheck only when that value differs
 * from the last one, so an unchanged document costs one hash per tick. Recheck rebuilds every row
 * and the summary line from a fresh report, storing each row's region number for Activated, which
 * passes it to the select callback. PlaceBeside sizes columns from the rows present, so it belongs
 * after a Recheck.
 */
#include "app/check/checker_window.h"

#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/guidance/help_window.h"
#include "core/frame/window_placement.h"
#include "core/guidance/help_topics.h"

namespace zm::app {
namespace {

// Converts with an explicit byte count, so a std::string holding zero bytes is kept whole rather
// than cut at the first one.
QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Index of the Code column: FindingPage reads the finding code from it, and the activation handler
// compares against it to decide whether to open help.
constexpr int kCodeColumn = 3;

// The help page of a row's finding; empty for no row.
QString FindingPage(const QTreeWidgetItem* item) {
  return item ? Q(zm::FindingHelpPage(item->text(kCodeColumn).toStdString())) : QString();
}

// FNV-1a over the bytes of the values the checker reads.
struct Fold {
  std::uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    // Each byte is XORed into the state and then the state is multiplied; unsigned 64-bit
    // arithmetic wraps, and the hash relies on that.
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  void Text(const std::string& s) {
    const std::size_t n = s.size();
    // The length goes in before the bytes so that neighbouring strings cannot trade characters
    // unseen: "ab" then "c" folds differently from "a" then "bc".
    Bytes(&n, sizeof n);
    Bytes(s.data(), n);
  }
  template <typename T>
  void Value(T v) {
    // Hashes the bytes of the copied value; used here for counts, coordinates and the region kind.
    Bytes(&v, sizeof v);
  }
};

QString Plural(int n, const char* one, const char* many) {
  // Example: n = 1 gives "1 error", while n = 0 or n = 2 give "0 errors" or "2 errors".
  return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

}  // namespace

// Keeps a reference to doc, so the document must outlive the window. Either callback may be empty;
// Signature, Recheck and Activated each test theirs before calling it.
CheckerWindow::CheckerWindow(const zm::Document& doc, std::function<std::optional<zm::PixelSize>()> image_size,
                             std::function<void(int)> select_region, QWidget* parent)
    : QWidget(parent, Qt::Window),
      doc_(doc),
      image_size_(std::move(image_size)),
      select_region_(std::move(select_region)) {
  setObjectName(QStringLiteral("frmChecker"));
  setWindowTitle(QStringLiteral("Check Imagemap"));
  setAccessibleName(windowTitle());
  summary_ = new QLabel;
  summary_->setObjectName(QStringLiteral("lblSummary"));
  list_ = new QTreeWidget;
  list_->setObjectName(QStringLiteral("lstFindings"));
  list_->setAccessibleName(QStringLiteral("Findings"));
  list_->setRootIsDecorated(false);
  list_->setColumnCount(5);
  list_->setHeaderLabels({QStringLiteral("Region"), QStringLiteral("Kind"), QStringLiteral("Severity"),
                          QStringLiteral("Code"), QStringLiteral("Message")});
  list_->header()->setStretchLastSection(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(summary_);
  layout->addWidget(list_);
  resize(640, 320);

  // A double-click, or Enter on a row: selecting twice does no harm. On the
  // code it opens the finding's help page too, after the selection so the
  // page is in front.
  const auto activated = [this](QTreeWidgetItem* item, int column) {
    Activated(item);
    if (column == kCodeColumn && item) ShowHelpPage(FindingPage(item));
  };
  connect(list_, &QTreeWidget::itemDoubleClicked, this, activated);
  connect(list_, &QTreeWidget::itemActivated, this, activated);
  // F1 on a row opens its finding's page; without one, the checker's page.
  connect(list_, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* item) { list_->setProperty(kHelpPageProperty, FindingPage(item)); });
  timer_.setObjectName(QStringLiteral("timRecheck"));
  // Polling interval in milliseconds; the timer runs only between showEvent and hideEvent.
  timer_.setInterval(300);
  connect(&timer_, &QTimer::timeout, this, &CheckerWindow::Poll);
}

std::uint64_t CheckerWindow::Signature() const {
  Fold f;
  const zm::RegionStore& s = doc_.store;
  // The count is folded first, so removing a region changes the signature even if the remaining
  // data would otherwise line up.
  f.Value(s.count());
  // Regions are numbered from 1 to count inclusive, the same numbers findings carry and
  // select_region_ receives.
  for (int i = 1; i <= s.count(); ++i) {
    const zm::RegionRecord& r = s.region(i);
    f.Text(r.url), f.Text(r.target), f.Text(r.alt), f.Text(r.title);
    f.Value(r.kind), f.Value(r.top), f.Value(r.left), f.Value(r.height), f.Value(r.width), f.Value(r.last_vertex);
    // Only vertices 0 through last_vertex are hashed, so entries past the last one never trigger a
    // recheck.
    for (int j = 0; j <= r.last_vertex; ++j) f.Bytes(&r.vertices[static_cast<std::size_t>(j)], sizeof(zm::VertexPoint));
  }
  const zm::ImagemapProperties& p = doc_.props;
  for (const std::string* t : {&p.map_name, &p.default_URL, &p.img_alt_description, &p.img_alignment,
                               &p.img_border_width, &p.img_horz_space, &p.img_vert_space})
    f.Text(*t);
  // With no callback or no image, the size is folded as width -1 and height -1.
  const auto size = image_size_ ? image_size_() : std::nullopt;
  f.Value(size ? size->width : -1), f.Value(size ? size->height : -1);
  return f.h;
}

void CheckerWindow::Poll() {
  // The first call after construction always rechecks because checked_ starts false; later calls
  // recheck only on a changed signature.
  if (!checked_ || Signature() != last_signature_) Recheck();
}

void CheckerWindow::Recheck() {
  // The signature is taken from the same state the new report is built from, so the next Poll
  // compares against what is shown.
  last_signature_ = Signature();
  checked_ = true;
  report_ = zm::CheckImagemap(doc_.store, doc_.props, image_size_ ? image_size_() : std::nullopt);
  // clear deletes the old items, so no pointer to an earlier row may be kept across a recheck.
  list_->clear();
  for (const zm::Finding& f : report_.findings) {
    auto* item = new QTreeWidgetItem(list_);
    // A finding with region number zero or less belongs to the map as a whole and leaves the
    // Region and Kind columns blank.
    const bool region = f.region > 0;
    item->setText(0, region ? QString::number(f.region) : QString());
    // Kind is looked up only for a live region, since a finding may name a number the store no
    // longer holds live.
    item->setText(1, region && doc_.store.IsLive(f.region) ? Q(zm::RegionKindName(doc_.store.region(f.region).kind))
                                                            : QString());
    item->setText(2, QLatin1String(zm::SeverityName(f.severity)));
    item->setText(3, Q(f.code));
    item->setText(4, Q(f.message));
    // The region number is stored as item data, so Activated does not depend on the displayed
    // text.
    item->setData(0, Qt::UserRole, f.region);
  }
  // Example: 1 error, 2 warnings and 0 notes give "1 error, 2 warnings, 0 notes."; an empty
  // findings list gives "No findings." instead.
  summary_->setText(report_.findings.empty()
                        ? QStringLiteral("No findings.")
                        : Plural(report_.errors, "error", "errors") + QStringLiteral(", ") +
                              Plural(report_.warnings, "warning", "warnings") + QStringLiteral(", ") +
                              Plural(report_.notes, "note", "notes") + QLatin1Char('.'));
}

void CheckerWindow::PlaceBeside(const QWidget& main) {
  QScreen* screen = main.screen();
  // Without a screen there is nothing to measure against, so size and position stay as they are.
  if (!screen) return;
  const QRect room = screen->availableGeometry();
  // The frame the window manager adds, as it is around the main window.
  const QSize frame = main.frameGeometry().size() - main.size();
  QHeaderView* header = list_->header();
  // The needed width starts with the list's two frame edges and room for a vertical scroll bar;
  // each column's width is then added.
  int wanted = 2 * list_->frameWidth() + list_->verticalScrollBar()->sizeHint().width();
  for (int c = 0; c < list_->columnCount(); ++c) {
    // (QTreeView hides the public QAbstractItemView function.)
    const int column =
        std::max(header->sectionSizeHint(c), static_cast<const QAbstractItemView*>(list_)->sizeHintForColumn(c));
    if (c + 1 < list_->columnCount()) header->resizeSection(c, column);  // the last one stretches
    wanted += column;
  }
  const QMargins margins = layout()->contentsMargins();
  wanted += margins.left() + margins.right();
  // The window never shrinks below its current width and never grows past the screen's free width
  // less the frame. Example: wanted 700, width 640, room 1280 and frame 16 give 700.
  const int width = std::min(std::max(wanted, this->width()), room.width() - frame.width());
  resize(width, height());
  const QRect m = main.frameGeometry();
  const ScreenRect placed =
      BesideWindow({m.x(), m.y(), m.width(), m.height()}, width + frame.width(), height() + frame.height(),
                   {room.x(), room.y(), room.width(), room.height()});
  move(placed.x, placed.y);
}

void CheckerWindow::Activated(QTreeWidgetItem* item) {
  // Reads the region number Recheck stored; a null item counts as region 0, which is ignored.
  const int region = item ? item->data(0, Qt::UserRole).toInt() : 0;
  if (region > 0 && select_region_) select_region_(region);
}

void CheckerWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Checks at once on showing instead of waiting 300 ms for the first tick.
  Poll();
  timer_.start();
}

void CheckerWindow::hideEvent(QHideEvent* event) {
  // Stopping the timer keeps a hidden window from hashing the document on every tick.
  timer_.stop();
  QWidget::hideEvent(event);
}

}  // namespace zm::app
