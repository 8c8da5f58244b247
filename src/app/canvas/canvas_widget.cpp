#include "app/canvas/canvas_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cmath>

#include "app/canvas/pointer_shapes.h"
#include "app/canvas/view_transform.h"
#include "app/canvas/zoom_levels.h"
#include "core/frame/units.h"

namespace zm::app {

namespace {

QColor ColourOf(std::uint32_t rgb) {
  return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

// A box in logical pixels at a zoom.
QRectF BoxPixels(const CanvasOutline& o, double scale) { return ViewTransform(scale).BoxToScreen(o.x1, o.y1, o.x2, o.y2); }

// Where a side line's end falls: the centre of its image pixel, which at
// 100 % is the centre of one logical pixel.
double SidePixel(double twips, double scale) { return ViewTransform(scale).CentreToScreen(twips); }

// The largest circle centred in the box (a 240 x 80 box draws diameter 80).
QRectF CircleInBox(const QRectF& box) {
  const double d = std::min(box.width(), box.height());
  return QRectF(box.center().x() - d / 2, box.center().y() - d / 2, d, d);
}

// The part of the segment a-b inside `r` (Liang-Barsky); false when none.
bool ClipSegment(QPointF& a, QPointF& b, const QRectF& r) {
  double t0 = 0, t1 = 1;
  const double dx = b.x() - a.x(), dy = b.y() - a.y();
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  const QPointF from = a;
  a = from + QPointF(dx, dy) * t0;
  b = from + QPointF(dx, dy) * t1;
  return true;
}

// `area`: the part being painted. Zoomed in, a side can be many screens
// long; only its piece near the area is handed to the painter, which would
// otherwise step along all of it.
void PaintOutline(QPainter& p, const CanvasOutline& o, double scale, const QRect& area = QRect()) {
  QPen pen(ColourOf(o.colour));
  pen.setWidthF(1.0);  // one logical pixel, whatever the screen density
  pen.setCapStyle(Qt::SquareCap);
  pen.setJoinStyle(Qt::MiterJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);  // transparent inside
  switch (o.kind) {
    case CanvasOutline::Kind::Rectangle: {
      const QRectF box = BoxPixels(o, scale);
      if (box.width() < 1 || box.height() < 1) {
        p.drawLine(QPointF(box.left() + 0.5, box.top() + 0.5),
                   QPointF(box.right() + 0.5, box.bottom() + 0.5));
        return;
      }
      // The line runs through the box's outermost pixels, inside the box.
      p.setRenderHint(QPainter::Antialiasing, false);
      p.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
      return;
    }
    case CanvasOutline::Kind::Circle: {
      const QRectF circle = CircleInBox(BoxPixels(o, scale));
      p.setRenderHint(QPainter::Antialiasing, true);
      if (circle.width() < 1) {
        p.drawPoint(circle.center());
      } else {
        p.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
      }
      p.setRenderHint(QPainter::Antialiasing, false);
      return;
    }
    case CanvasOutline::Kind::Side: {
      p.setRenderHint(QPainter::Antialiasing, false);
      QPointF a(SidePixel(o.x1, scale), SidePixel(o.y1, scale));
      QPointF b(SidePixel(o.x2, scale), SidePixel(o.y2, scale));
      // A margin keeps the cut ends well away from the pixels painted.
      constexpr int kCutMargin = 16;
      if (scale > 1.0 && !area.isNull() &&
          !ClipSegment(a, b, QRectF(area.adjusted(-kCutMargin, -kCutMargin, kCutMargin, kCutMargin))))
        return;
      p.drawLine(a, b);
      return;
    }
  }
}

// A grip: a square filled in the outline's colour, with a one-pixel border
// that stands out against that colour (and so against the outline).
void PaintGrip(QPainter& p, const QPoint& centre, std::uint32_t colour) {
  const QColor fill = ColourOf(colour);
  const QColor border = qGray(fill.rgb()) >= 128 ? QColor(Qt::black) : QColor(Qt::white);
  const int half = CanvasWidget::kGripSize / 2;
  const QRect square(centre.x() - half, centre.y() - half, CanvasWidget::kGripSize, CanvasWidget::kGripSize);
  p.fillRect(square, border);
  p.fillRect(square.adjusted(1, 1, -1, -1), fill);
}

// A vertex of point mode: a white square with a dark border, or, when it
// is the active one, a grip in the outline's colour.
void PaintVertexHandle(QPainter& p, const QPoint& centre, bool active, std::uint32_t colour) {
  const int half = CanvasWidget::kPointHandleSize / 2;
  const QRect square(centre.x() - half, centre.y() - half, CanvasWidget::kPointHandleSize,
                     CanvasWidget::kPointHandleSize);
  if (active) {
    PaintGrip(p, centre, colour);
    return;
  }
  p.fillRect(square, Qt::black);
  p.fillRect(square.adjusted(1, 1, -1, -1), Qt::white);
}

// A side's midpoint: a small white circle with a dark border.
void PaintMidpointHandle(QPainter& p, const QPoint& centre) {
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(Qt::black, 1.0));
  p.setBrush(Qt::white);
  const double r = (CanvasWidget::kPointHandleSize - 1) / 2.0;
  p.drawEllipse(QPointF(centre) + QPointF(0.5, 0.5), r, r);
  p.setBrush(Qt::NoBrush);
  p.setRenderHint(QPainter::Antialiasing, false);
}

constexpr int kMaxComposeRects = 16;

// Many rectangles make one area: a region built from that many costs more
// than the repaint it saves.
QRegion AreaOf(const std::vector<QRect>& rects) {
  QRegion area;
  if (rects.size() > kMaxComposeRects) {
    QRect all;
    for (const QRect& r : rects) all |= r;
    area = all;
  } else {
    for (const QRect& r : rects) area += r;
  }
  return area;
}

}  // namespace

int ButtonBits(Qt::MouseButtons buttons) {
  int bits = 0;
  if (buttons & Qt::LeftButton) bits |= 1;
  if (buttons & Qt::RightButton) bits |= 2;
  if (buttons & Qt::MiddleButton) bits |= 4;
  return bits;
}

int ShiftBits(Qt::KeyboardModifiers modifiers) {
  int bits = 0;
  if (modifiers & Qt::ShiftModifier) bits |= 1;
  if (modifiers & Qt::ControlModifier) bits |= 2;
  if (modifiers & Qt::AltModifier) bits |= 4;
  return bits;
}

CanvasWidget::CanvasWidget(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("picMapImg"));
  setAccessibleName(QStringLiteral("Image canvas"));
  setAccessibleDescription(QStringLiteral("The image with its hotspot regions"));
  setMouseTracking(true);  // hovering drives the pointer shape and the read-outs
  // A click (or Tab) puts the keyboard here, so keys never go unseen to
  // another control, such as the URL box, while the user works on the picture.
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setCursor(PointerForShape(pointer_shape_));
}

double CanvasWidget::ToTwips(double pixels) { return ViewTransform().EdgeToTwips(pixels); }

double CanvasWidget::PositionToTwips(double pixels) const { return transform().ToTwips(pixels, position_kind_); }

QSize CanvasWidget::ZoomedSize() const {
  if (image_.isNull()) return size();
  return QSize(ZoomedExtent(image_.width(), scale_), ZoomedExtent(image_.height(), scale_));
}

QRect CanvasWidget::OutlineBounds(const CanvasOutline& o, double scale) {
  QRectF r;
  if (o.kind == CanvasOutline::Kind::Side) {
    if (scale == 1.0) {
      const ViewTransform view;
      r = QRectF(QPointF(view.EdgeToScreen(o.x1), view.EdgeToScreen(o.y1)),
                 QPointF(view.EdgeToScreen(o.x2), view.EdgeToScreen(o.y2)))
              .normalized();
    } else {
      r = QRectF(QPointF(SidePixel(o.x1, scale), SidePixel(o.y1, scale)),
                 QPointF(SidePixel(o.x2, scale), SidePixel(o.y2, scale)))
              .normalized();
    }
  } else {
    r = BoxPixels(o, scale);
  }
  // Generous margin for the pen and antialiasing, and for the grips.
  const int m = o.selected ? kGripSize / 2 + 2 : 2;
  return r.toAlignedRect().adjusted(-m, -m, m + 1, m + 1);
}

std::vector<QPoint> CanvasWidget::GripCentres(const CanvasOutline& o, double scale) {
  if (o.kind == CanvasOutline::Kind::Side) {
    if (scale != 1.0)
      return {QPoint(int(std::floor(SidePixel(o.x1, scale))), int(std::floor(SidePixel(o.y1, scale))))};
    const ViewTransform view;
    return {QPoint(int(std::floor(view.EdgeToScreen(o.x1))), int(std::floor(view.EdgeToScreen(o.y1))))};
  }
  // The outermost pixels of the box, where its outline runs.
  const QRectF box = BoxPixels(o, scale);
  const int l = int(std::floor(box.left())), t = int(std::floor(box.top()));
  const int r = std::max(l, int(std::ceil(box.right())) - 1), b = std::max(t, int(std::ceil(box.bottom())) - 1);
  const int mx = l + (r - l) / 2, my = t + (b - t) / 2;
  return {QPoint(l, t), QPoint(mx, t), QPoint(r, t), QPoint(l, my),
          QPoint(r, my), QPoint(l, b), QPoint(mx, b), QPoint(r, b)};
}

void CanvasWidget::SetPicture(const QImage& image) {
  image_ = image;
  // One image pixel per logical pixel, whatever the screen density.
  image_.setDevicePixelRatio(1.0);
  // A new picture shows at 100 %.
  const bool rezoom = scale_ != 1.0;
  scale_ = 1.0;
  reduced_ = QImage();
  if (rezoom)
    for (std::size_t i = 0; i < outlines_.size(); ++i) bounds_[i] = OutlineBounds(outlines_[i]);
  if (!image.isNull()) resize(image.width(), image.height());
  InvalidateCache();
  update();
}

void CanvasWidget::SetZoom(double scale) {
  scale = ClampZoom(scale);
  if (scale == scale_) return;
  scale_ = scale;
  reduced_ = QImage();
  // Below 100 % the picture is shown from a smoothed copy at the zoomed size.
  if (scale_ < 1.0 && !image_.isNull())
    reduced_ = image_.scaled(ZoomedSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  for (std::size_t i = 0; i < outlines_.size(); ++i) bounds_[i] = OutlineBounds(outlines_[i], scale_);
  if (!image_.isNull()) resize(ZoomedSize());
  InvalidateCache();
  update();
}

void CanvasWidget::Note(const CanvasOutline* before, const CanvasOutline* after, std::size_t at, Damage& damage) {
  if (before && after && *before == *after) return;
  // A selected outline is not in the cache: its area only repaints.
  if (before && before->visible) {
    damage.repaint.push_back(bounds_[at]);
    if (!before->selected) damage.recompose.push_back(bounds_[at]);
  }
  if (after && after->visible) {
    const QRect r = OutlineBounds(*after, scale_);
    damage.repaint.push_back(r);
    if (!after->selected) damage.recompose.push_back(r);
  }
  if ((before && before->selected) != (after && after->selected)) damage.selection_changed = true;
}

void CanvasWidget::Apply(const Damage& damage) {
  if (damage.selection_changed) {
    selected_.clear();
    for (std::size_t i = 0; i < outlines_.size(); ++i)
      if (outlines_[i].selected) selected_.push_back(i);
  }
  // Composed when shown: areas scrolled out of sight cost nothing until they return.
  const QRegion recompose = AreaOf(damage.recompose);
  if (!cache_.isNull() && !recompose.isEmpty()) stale_ += recompose & QRegion(cache_rect_);
  const QRegion repaint = AreaOf(damage.repaint);
  if (!repaint.isEmpty()) update(repaint);
}

void CanvasWidget::SetOutlines(std::vector<CanvasOutline> outlines) {
  Damage damage;
  const std::size_t n = std::max(outlines.size(), outlines_.size());
  std::vector<QRect> bounds(outlines.size());
  for (std::size_t i = 0; i < n; ++i) {
    const CanvasOutline* before = i < outlines_.size() ? &outlines_[i] : nullptr;
    const CanvasOutline* after = i < outlines.size() ? &outlines[i] : nullptr;
    if (after) bounds[i] = before && *before == *after ? bounds_[i] : OutlineBounds(*after, scale_);
    Note(before, after, i, damage);
  }
  outlines_ = std::move(outlines);
  bounds_ = std::move(bounds);
  Apply(damage);
}

void CanvasWidget::UpdateOutlines(const std::vector<std::pair<std::size_t, CanvasOutline>>& changed,
                                  const std::vector<CanvasOutline>& appended) {
  Damage damage;
  for (const auto& [at, outline] : changed) {
    if (at >= outlines_.size()) continue;
    Note(&outlines_[at], &outline, at, damage);
    outlines_[at] = outline;
    bounds_[at] = OutlineBounds(outline, scale_);
  }
  for (const CanvasOutline& outline : appended) {
    Note(nullptr, &outline, outlines_.size(), damage);
    outlines_.push_back(outline);
    bounds_.push_back(OutlineBounds(outline, scale_));
  }
  Apply(damage);
}

std::vector<QPoint> CanvasWidget::VertexHandleCentres() const {
  std::vector<QPoint> out;
  out.reserve(handles_.size());
  for (const QPointF& v : handles_)
    out.emplace_back(int(std::floor(SidePixel(v.x(), scale_))), int(std::floor(SidePixel(v.y(), scale_))));
  return out;
}

std::vector<QPoint> CanvasWidget::MidpointHandleCentres() const {
  std::vector<QPoint> out;
  const std::size_t n = handles_.size();
  if (n < 2) return out;
  out.reserve(n);
  for (std::size_t k = 0; k < n; ++k) {
    const QPointF& a = handles_[k];
    const QPointF& b = handles_[(k + 1) % n];
    out.emplace_back(int(std::floor((SidePixel(a.x(), scale_) + SidePixel(b.x(), scale_)) / 2)),
                     int(std::floor((SidePixel(a.y(), scale_) + SidePixel(b.y(), scale_)) / 2)));
  }
  return out;
}

QRegion CanvasWidget::PointHandleArea() const {
  std::vector<QRect> rects;
  const int reach = kPointHandleSize / 2 + 2;
  for (const QPoint& c : VertexHandleCentres()) rects.emplace_back(c.x() - reach, c.y() - reach, 2 * reach + 1, 2 * reach + 1);
  for (const QPoint& c : MidpointHandleCentres()) rects.emplace_back(c.x() - reach, c.y() - reach, 2 * reach + 1, 2 * reach + 1);
  return AreaOf(rects);
}

void CanvasWidget::SetPointHandles(std::vector<QPointF> vertices, int active, std::uint32_t colour) {
  if (vertices == handles_ && active == active_handle_ && colour == handle_colour_) return;
  QRegion area = PointHandleArea();
  handles_ = std::move(vertices);
  active_handle_ = active;
  handle_colour_ = colour;
  area += PointHandleArea();
  // The selected sides' grips give way to the handles (and come back).
  for (std::size_t i : selected_) area += bounds_[i];
  update(area);
}

void CanvasWidget::SetPointerShape(int shape) {
  if (shape == pointer_shape_) return;
  pointer_shape_ = shape;
  setCursor(PointerForShape(shape));
}

void CanvasWidget::InvalidateCache() {
  cache_ = QImage();
  spare_ = QImage();
  cache_rect_ = QRect();
  cache_dpr_ = 0;
  stale_ = QRegion();
}

// The largest canvas cached whole: the largest picture a .zon holds at 100 %
// (2184 x 2184) and then some. Beyond it (zoomed in, or a larger picture) a
// window is kept.
bool CanvasWidget::CachesWhole() const { return qint64(width()) * height() <= qint64(2400) * 2400; }

void CanvasWidget::PlaceCache(const QRect& needed, qreal dpr) {
  QRect place = rect();
  if (!CachesWhole()) {
    // What is shown now, and a margin so that scrolling a little composes
    // only the strip that comes into sight.
    constexpr int kMargin = 256;
    QRect shown = visibleRegion().boundingRect() | needed;
    place = shown.adjusted(-kMargin, -kMargin, kMargin, kMargin) & rect();
  }
  const QSize device_size = (QSizeF(place.size()) * dpr).toSize();
  // Scrolling moves a window of the same size: the buffer before last is reused.
  QImage cache = spare_.size() == device_size ? std::move(spare_) : QImage(device_size, QImage::Format_RGB32);
  spare_ = QImage();
  if (cache.isNull()) {  // no memory for it
    InvalidateCache();
    return;
  }
  cache.setDevicePixelRatio(dpr);
  QRegion stale(place);
  if (!cache_.isNull() && cache_dpr_ == dpr) {
    // Keep what the old place had composed.
    const QRegion kept = (QRegion(cache_rect_ & place)) - stale_;
    QPainter p(&cache);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& r : kept) {
      const QRectF source((r.x() - cache_rect_.x()) * dpr, (r.y() - cache_rect_.y()) * dpr, r.width() * dpr,
                          r.height() * dpr);
      p.drawImage(QRectF(r.translated(-place.topLeft())), cache_, source);
    }
    stale -= kept;
  }
  if (!CachesWhole()) spare_ = std::move(cache_);
  cache_ = std::move(cache);
  cache_rect_ = place;
  cache_dpr_ = dpr;
  stale_ = stale;
}

void CanvasWidget::resizeEvent(QResizeEvent* event) {
  InvalidateCache();
  QWidget::resizeEvent(event);
}

void CanvasWidget::changeEvent(QEvent* event) {
  // The window colour fills what the picture does not cover.
  if (event->type() == QEvent::PaletteChange) InvalidateCache();
  QWidget::changeEvent(event);
}

void CanvasWidget::ComposePicture(QPainter& p, const QRect& area) {
  // A picture with transparent parts shows the window colour through them.
  if (image_.hasAlphaChannel()) p.fillRect(area, palette().color(QPalette::Window));
  QRect shown;  // logical pixels the picture covers
  if (scale_ == 1.0) {
    p.drawImage(area, image_, area);
    shown = image_.rect();
  } else if (!reduced_.isNull()) {
    p.drawImage(area, reduced_, area);
    shown = reduced_.rect();
  } else {
    // Nearest neighbour: image pixel i covers [i x scale, (i + 1) x scale).
    // Only the image pixels under the area are handed to the painter.
    const QRect extent(QPoint(0, 0), ZoomedSize());
    const QRect target = area & extent;
    if (!target.isEmpty()) {
      const int x0 = std::clamp(int(std::floor(target.left() / scale_)), 0, image_.width() - 1);
      const int y0 = std::clamp(int(std::floor(target.top() / scale_)), 0, image_.height() - 1);
      const int x1 = std::clamp(int(std::floor((target.right() + 1) / scale_)), x0, image_.width() - 1);
      const int y1 = std::clamp(int(std::floor((target.bottom() + 1) / scale_)), y0, image_.height() - 1);
      const QRectF source(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
      const QRectF onto(x0 * scale_, y0 * scale_, source.width() * scale_, source.height() * scale_);
      p.setRenderHint(QPainter::SmoothPixmapTransform, false);
      p.drawImage(onto, image_, source);
    }
    shown = extent;
  }
  // The widget may be larger than the picture before a layout settles.
  const QRegion rest = QRegion(area) - QRegion(shown);
  for (const QRect& r : rest) p.fillRect(r, palette().color(QPalette::Window));
}

void CanvasWidget::Compose(const QRect& area) {
  QPainter p(&cache_);
  p.translate(-cache_rect_.topLeft());
  p.setClipRect(area);
  if (image_.isNull()) {
    p.fillRect(area, palette().color(QPalette::Window));
  } else {
    ComposePicture(p, area);
  }
  for (std::size_t i = 0; i < outlines_.size(); ++i) {
    const CanvasOutline& o = outlines_[i];
    if (!o.visible || o.selected) continue;
    if (!area.intersects(bounds_[i])) continue;
    PaintOutline(p, o, scale_, area);
  }
}

void CanvasWidget::paintEvent(QPaintEvent* event) {
  const qreal dpr = devicePixelRatioF();
  const QSize device_size = (QSizeF(size()) * dpr).toSize();
  if (device_size.isEmpty()) return;
  const QRegion asked = event->region() & QRegion(rect());
  const QRect needed = asked.boundingRect();
  if (needed.isEmpty()) return;
  const bool misplaced = CachesWhole() ? cache_rect_ != rect() : !cache_rect_.contains(needed);
  if (cache_.isNull() || cache_dpr_ != dpr || misplaced) {
    PlaceCache(needed, dpr);
    if (cache_.isNull()) return;  // no memory for it: leave the area as it is
  }
  QRegion due = stale_ & asked;
  // Many scattered changes (a whole new set of outlines) compose as one
  // area: every composition walks all the outlines.
  if (due.rectCount() > kMaxComposeRects) due = due.boundingRect();
  for (const QRect& r : due) Compose(r);
  stale_ -= due;

  QPainter p(this);
  for (const QRect& r : asked) {
    const QRectF source((r.x() - cache_rect_.x()) * dpr, (r.y() - cache_rect_.y()) * dpr, r.width() * dpr,
                        r.height() * dpr);
    p.drawImage(QRectF(r), cache_, source);
  }
  // The selected region over the copy: its outline, then its grips on top.
  const QRect shown = needed;
  for (std::size_t i : selected_)
    if (outlines_[i].visible && shown.intersects(bounds_[i])) PaintOutline(p, outlines_[i], scale_, shown);
  for (std::size_t i : selected_) {
    // In point mode the polygon's vertices carry handles instead of grips.
    if (!handles_.empty() && outlines_[i].kind == CanvasOutline::Kind::Side) continue;
    if (outlines_[i].visible && shown.intersects(bounds_[i]))
      for (const QPoint& centre : GripCentres(outlines_[i], scale_)) PaintGrip(p, centre, outlines_[i].colour);
  }
  if (!handles_.empty()) {
    for (const QPoint& centre : MidpointHandleCentres()) PaintMidpointHandle(p, centre);
    const std::vector<QPoint> vertices = VertexHandleCentres();
    for (std::size_t k = 0; k < vertices.size(); ++k)
      PaintVertexHandle(p, vertices[k], int(k) == active_handle_, handle_colour_);
  }
  // The keyboard's place: dots of both colours show on any picture.
  const QRect ring = hasFocus() ? FocusRingRect() : QRect();
  if (!ring.isEmpty() && shown.intersects(ring)) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 1));
    p.drawRect(ring);
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.drawRect(ring);
  }
}

// Within the selected outlines' repaint bounds, so it is drawn and wiped
// with them; outside the grips.
QRect CanvasWidget::FocusRingRect() const {
  QRect all;
  for (std::size_t i : selected_)
    if (outlines_[i].visible) all |= bounds_[i];
  return all.isEmpty() ? QRect() : all.adjusted(0, 0, -1, -1);
}

bool CanvasWidget::event(QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
    // No keyboard trap: these always leave the canvas.
    if ((tab && (key->modifiers() & Qt::ControlModifier)) || key->key() == Qt::Key_F6) {
      focusNextPrevChild(!back);
      return true;
    }
    // Tab selects the next region before it would move the focus.
    if (tab && !(key->modifiers() & Qt::AltModifier) && key_handler && key_handler(*key)) {
      key->accept();
      if (const QRect ring = FocusRingRect(); !ring.isEmpty()) emit showArea(ring);
      return true;
    }
  }
  return QWidget::event(event);
}

void CanvasWidget::keyPressEvent(QKeyEvent* event) {
  if (key_handler && key_handler(*event)) {
    event->accept();
    if (const QRect ring = FocusRingRect(); !ring.isEmpty()) emit showArea(ring);
    return;
  }
  QWidget::keyPressEvent(event);
}

void CanvasWidget::focusInEvent(QFocusEvent* event) {
  update(FocusRingRect());
  QWidget::focusInEvent(event);
}

void CanvasWidget::focusOutEvent(QFocusEvent* event) {
  update(FocusRingRect());
  QWidget::focusOutEvent(event);
}

void CanvasWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPointF pos = event->position();
  emit pointerMoved(ButtonBits(event->buttons()), ShiftBits(event->modifiers()), PositionToTwips(pos.x()),
                    PositionToTwips(pos.y()));
}

void CanvasWidget::mouseReleaseEvent(QMouseEvent* event) {
  const QPointF pos = event->position();
  emit buttonReleased(ButtonBits(event->button()), ShiftBits(event->modifiers()), PositionToTwips(pos.x()),
                      PositionToTwips(pos.y()));
}

// A press alone does nothing: a drag starts with the first movement (point
// mode alone notes where the button went down).
void CanvasWidget::mousePressEvent(QMouseEvent* event) {
  const QPointF pos = event->position();
  emit buttonPressed(ButtonBits(event->button()), ShiftBits(event->modifiers()), PositionToTwips(pos.x()),
                     PositionToTwips(pos.y()));
  event->accept();
}

// The second press of a double click; its release still follows.
void CanvasWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPointF pos = event->position();
  emit doubleClicked(ButtonBits(event->button()), ShiftBits(event->modifiers()), PositionToTwips(pos.x()),
                     PositionToTwips(pos.y()));
  event->accept();
}

}  // namespace zm::app
