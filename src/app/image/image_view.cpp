/*
 * Lays a child canvas out in a frame with two scroll bars and a corner patch, measuring in twips.
 * Every change of image, zoom or frame size goes through Relayout, which takes ranges, lengths and
 * offsets from ComputeViewLayout, sizes and raises the bars, then calls PlaceCanvas to move the
 * canvas to minus the bar values or to the centred offset. Bar valueChanged signals also call
 * PlaceCanvas, so a drag moves the canvas. Clicks on the frame or on the bars send the keyboard
 * focus to the canvas.
 */
#include "app/image/image_view.h"

#include <QMouseEvent>
#include <QResizeEvent>

#include "core/frame/units.h"

namespace zm::app {
namespace {

// The int cast truncates the converted value toward zero.
int Px(int twips) { return int(TwipsToPixels(twips)); }

// The bars sit this far in from the frame's right and bottom edges (twips),
// as in the design: scrollVert at 6920 and scrollHorz at 3800 in 7215 x 4095.
constexpr int kBarInset = 295;

}  // namespace

// The bars and the corner start hidden; only Relayout shows them, once an image has a size.
ImageView::ImageView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("picContainer"));
  setAccessibleName(QStringLiteral("Image view"));
  resize(kInitialWidth, kInitialHeight);
  horz_ = new QScrollBar(Qt::Horizontal, this);
  horz_->setObjectName(QStringLiteral("scrollHorz"));
  horz_->setAccessibleName(QStringLiteral("Scroll the image horizontally"));
  vert_ = new QScrollBar(Qt::Vertical, this);
  vert_->setObjectName(QStringLiteral("scrollVert"));
  vert_->setAccessibleName(QStringLiteral("Scroll the image vertically"));
  corner_ = new QWidget(this);
  corner_->setObjectName(QStringLiteral("scrollCorner"));
  corner_->setAutoFillBackground(true);
  for (QScrollBar* bar : {horz_, vert_}) {
    // The canvas follows the thumb while it is dragged, not only on release.
    bar->setTracking(true);
    bar->hide();
    connect(bar, &QScrollBar::valueChanged, this, [this] { PlaceCanvas(); });
    // The filter lets a press on a bar call FocusCanvas as well, since the frame's own
    // mousePressEvent does not get presses on its children.
    bar->installEventFilter(this);
  }
  corner_->hide();
}

void ImageView::SetCanvas(QWidget* canvas) {
  canvas_ = canvas;
  if (!canvas_) return;
  // Lowered so the bars and corner, raised in Relayout, stay above it.
  canvas_->setParent(this);
  canvas_->lower();
  canvas_->show();
  Relayout(true);
}

void ImageView::SetImageSize(QSize pixels) {
  image_size_ = pixels;
  shown_size_ = pixels;
  Relayout(true);
  emit imageSizeChanged(pixels);
}

void ImageView::SetShownSize(QSize pixels) {
  // The same size again does nothing, so no relaidOut is emitted.
  if (!HasImage() || pixels == shown_size_) return;
  shown_size_ = pixels;
  Relayout(false);
}

QRect ImageView::viewport() const {
  QRect free = rect();
  // isVisibleTo(this) ignores whether the frame itself is shown, so the viewport is already right
  // before the frame appears.
  if (horz_->isVisibleTo(this)) free.setBottom(horz_->y() - 1);
  if (vert_->isVisibleTo(this)) free.setRight(vert_->x() - 1);
  return free;
}

void ImageView::ScrollTo(int horz_twips, int vert_twips) {
  // A hidden bar is left as it is.
  if (layout_.horz.shown) horz_->setValue(qBound(0, horz_twips, layout_.horz.maximum));
  if (layout_.vert.shown) vert_->setValue(qBound(0, vert_twips, layout_.vert.maximum));
}

void ImageView::mousePressEvent(QMouseEvent* event) {
  FocusCanvas();
  QWidget::mousePressEvent(event);
}

bool ImageView::eventFilter(QObject* watched, QEvent* event) {
  // The event is passed on, so the bar still handles the press.
  if (event->type() == QEvent::MouseButtonPress && (watched == horz_ || watched == vert_)) FocusCanvas();
  return QWidget::eventFilter(watched, event);
}

void ImageView::FocusCanvas() {
  if (canvas_ && canvas_->isVisible() && canvas_->isEnabled()) canvas_->setFocus(Qt::MouseFocusReason);
}

void ImageView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Relayout(false);
}

void ImageView::Relayout(bool reset) {
  // Frame and canvas sizes go to twips, the same units as the bar values.
  const int frame_w = width() * kTwipsPerPixel;
  const int frame_h = height() * kTwipsPerPixel;
  if (!HasImage()) {
    // Before the first image the canvas fills the frame and no bar shows.
    layout_ = ViewLayout{};
    horz_->hide();
    vert_->hide();
    corner_->hide();
    if (canvas_) canvas_->setGeometry(0, 0, width(), height());
    emit relaidOut();
    return;
  }
  // 32-bit twips: 800 % of the largest picture is 262,080.
  const int canvas_w = shown_size_.width() * kTwipsPerPixel;
  const int canvas_h = shown_size_.height() * kTwipsPerPixel;
  layout_ = ComputeViewLayout(frame_w, frame_h, canvas_w, canvas_h);

  auto apply = [&](QScrollBar* bar, const ScrollBarLayout& l) {
    if (!l.shown) {
      bar->hide();
      // A range of 0..0 pulls the hidden bar's value down to 0.
      bar->setRange(0, 0);
      return;
    }
    // Without reset the old value is clamped to the new maximum, e.g. 3000 with a maximum of 2000
    // becomes 2000; signals are blocked so the canvas moves once, in PlaceCanvas below, rather
    // than for each bar.
    const int keep = reset ? 0 : bar->value();
    QSignalBlocker block(bar);
    bar->setRange(0, l.maximum);
    bar->setPageStep(l.large_step);
    bar->setSingleStep(l.small_step);
    bar->setValue(qBound(0, keep, l.maximum));
  };
  apply(horz_, layout_.horz);
  apply(vert_, layout_.vert);
  if (layout_.horz.shown) {
    // The bar reaches the frame's bottom edge so no strip of the image
    // shows below it.
    const int top = Px(frame_h - kBarInset);
    // The height is at least kScrollHorzHeight and grows to reach the bottom edge.
    horz_->setGeometry(0, top, Px(layout_.horz.length), qMax(Px(kScrollHorzHeight), height() - top));
    horz_->show();
    horz_->raise();
  }
  if (layout_.vert.shown) {
    const int left = Px(frame_w - kBarInset);
    vert_->setGeometry(left, 0, qMax(Px(kScrollVertWidth), width() - left), Px(layout_.vert.length));
    vert_->show();
    vert_->raise();
  }
  // The corner fills the square left between the two bars, out to the frame's edges.
  if (layout_.corner_shown) {
    const int left = Px(frame_w - kBarInset);
    const int top = Px(frame_h - kBarInset);
    corner_->setGeometry(left, top, width() - left, height() - top);
    corner_->show();
    corner_->raise();
  } else {
    corner_->hide();
  }
  // The canvas takes the shown (zoomed) size, not the image size.
  if (canvas_) canvas_->resize(shown_size_);
  PlaceCanvas();
  emit relaidOut();
}

void ImageView::EnsureVisible(const QRect& pixels) {
  if (!HasImage() || pixels.isEmpty()) return;
  auto slide = [](QScrollBar* bar, bool shown, int first, int last, int room) {
    if (!shown) return;
    // If the area ends past the room, the view slides so that its last pixel is the last in sight;
    // if its first pixel is then still hidden, the first wins. E.g. from 0, room 400 and area
    // 350..500 give to = 101.
    const int from = bar->value() / kTwipsPerPixel;  // first pixel in sight
    int to = from;
    if (last >= from + room) to = last - room + 1;
    if (first < to) to = first;
    if (to != from) bar->setValue(qBound(bar->minimum(), to * kTwipsPerPixel, bar->maximum()));
  };
  // What the frame shows of the canvas: up to the bars.
  const int room_w = layout_.vert.shown ? vert_->x() : width();
  const int room_h = layout_.horz.shown ? horz_->y() : height();
  slide(horz_, layout_.horz.shown, pixels.left(), pixels.right(), room_w);
  slide(vert_, layout_.vert.shown, pixels.top(), pixels.bottom(), room_h);
}

// Does nothing without a canvas or before the first image, when Relayout has already made the
// canvas fill the frame.
void ImageView::PlaceCanvas() {
  if (!canvas_ || !HasImage()) return;
  // Canvas Left = -value of the bar, Top likewise; centred otherwise.
  const int left = layout_.horz.shown ? -horz_->value() : layout_.canvas_left;
  const int top = layout_.vert.shown ? -vert_->value() : layout_.canvas_top;
  canvas_->move(Px(left), Px(top));
}

}  // namespace zm::app
