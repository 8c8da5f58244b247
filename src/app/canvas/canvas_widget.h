// picMapImg, the canvas: shows the image at one image pixel per logical pixel
// (or at a zoom, which only this widget knows), draws the region outlines it
// is given and forwards pointer moves and button releases in twips of the
// 100 % image. It decides nothing itself.
// The picture with its outlines is kept composed in a cache at screen
// resolution; a paint only copies from it, and only the areas whose outlines
// changed are composed again (thousands of long polygon sides cost far more
// than one frame to draw). The selected region's outline stays out of the
// cache: it is drawn over the copy with its grips on every paint, so moving,
// resizing or dragging it never composes the others again. A zoomed canvas
// too large to cache whole keeps only a window around what is shown.
#pragma once
#include <QImage>
#include <QRegion>
#include <QWidget>

class QPainter;
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "app/canvas/view_transform.h"

namespace zm::app {

// One outline as the canvas draws it. Boxes (rectangle, circle) are left,
// top, width, height in twips, possibly fractional; a side line runs from
// (x1, y1) to (x2, y2) in twips. Colours are RGB with red in the low byte.
struct CanvasOutline {
  enum class Kind { Rectangle, Circle, Side };
  Kind kind = Kind::Rectangle;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::uint32_t colour = 0;
  bool visible = true;
  // Part of the selected region: drawn above the others, with square grips
  // at a box's eight resize points or at a side's starting vertex.
  bool selected = false;
  bool operator==(const CanvasOutline&) const = default;
};

class CanvasWidget : public QWidget {
  Q_OBJECT
 public:
  explicit CanvasWidget(QWidget* parent = nullptr);

  // Shows `image` at 100 % and takes its size in logical pixels; a null
  // image clears.
  void SetPicture(const QImage& image);
  const QImage& picture() const { return image_; }

  // Shows the picture at `scale` (1 = 100 %): the widget takes the zoomed
  // size, the picture is drawn nearest-neighbour above 100 % and smoothed
  // below, outlines keep a one-pixel pen, and positions still go out in
  // twips of the 100 % image.
  void SetZoom(double scale);
  double zoom() const { return scale_; }
  // The picture's size at the zoom (its own size at 100 %).
  QSize ZoomedSize() const;
  // Twips of a canvas position in logical pixels at the zoom, taken as the
  // kind of position the pointer gives now (see ViewTransform).
  double PositionToTwips(double pixels) const;
  // Polygon corners are the image pixels under the pointer, box edges the
  // nearest boundaries; only a zoomed canvas tells them apart.
  void SetPositionKind(ViewTransform::Position kind) { position_kind_ = kind; }
  ViewTransform::Position positionKind() const { return position_kind_; }
  // The transform of the current zoom.
  ViewTransform transform() const { return ViewTransform(scale_); }

  // Replaces the outlines; only the areas whose outlines changed repaint.
  void SetOutlines(std::vector<CanvasOutline> outlines);
  // Replaces the outlines at some positions of outlines() and appends
  // others; only the areas of those that changed repaint.
  void UpdateOutlines(const std::vector<std::pair<std::size_t, CanvasOutline>>& changed,
                      const std::vector<CanvasOutline>& appended);
  const std::vector<CanvasOutline>& outlines() const { return outlines_; }

  // Keys pressed on the canvas go here first (Tab and Shift+Tab too); true
  // when they acted. Others go on: arrows scroll the view, Tab moves the
  // focus. Ctrl+Tab and F6 always move the focus on (Shift: back).
  std::function<bool(const QKeyEvent&)> key_handler;

  // The dotted focus ring around the selected outlines (empty when none),
  // drawn while the canvas has the keyboard focus.
  QRect FocusRingRect() const;
  // Point mode's handles over everything: a square at each vertex (`active`
  // filled in `colour`) and a circle at each side's midpoint, the polygon
  // closed back to the first vertex; positions in twips. Empty: none.
  void SetPointHandles(std::vector<QPointF> vertices, int active, std::uint32_t colour);
  const std::vector<QPointF>& pointHandles() const { return handles_; }
  int activePointHandle() const { return active_handle_; }
  // Logical pixels at whose centres vertex squares and midpoint circles sit.
  std::vector<QPoint> VertexHandleCentres() const;
  std::vector<QPoint> MidpointHandleCentres() const;
  static constexpr int kPointHandleSize = 7;  // pixels, the border included

  // The pointer shape by the program's number (see pointer_shapes.h).
  void SetPointerShape(int shape);
  int pointerShape() const { return pointer_shape_; }

  // Twips of a position in logical pixels at 100 %.
  static double ToTwips(double pixels);
  // Pixel rectangle (logical) an outline covers at a zoom, pen (and grips) included.
  static QRect OutlineBounds(const CanvasOutline& outline, double scale = 1.0);
  // Logical pixels at whose centres a selected outline draws its grips.
  static std::vector<QPoint> GripCentres(const CanvasOutline& outline, double scale = 1.0);
  static constexpr int kGripSize = 7;  // pixels, the border included

 signals:
  // buttons: 1 left, 2 right, 4 middle (the set held); shift: 1 Shift, 2 Ctrl, 4 Alt.
  void pointerMoved(int buttons, int shift, double x_twips, double y_twips);
  // button: the one released.
  void buttonReleased(int button, int shift, double x_twips, double y_twips);
  // A key acted on the selection: the view should show this area (pixels).
  void showArea(const QRect& area);
  // button: the one pressed (a drag still starts with the first movement).
  void buttonPressed(int button, int shift, double x_twips, double y_twips);
  // button: the one pressed the second time.
  void doubleClicked(int button, int shift, double x_twips, double y_twips);

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Drops the composed cache; the next paint composes what it shows.
  void InvalidateCache();
  // Gives the cache a place covering `needed` (logical pixels): the whole
  // widget when that is small enough, else a window around the shown part,
  // keeping what the old place had composed.
  void PlaceCache(const QRect& needed, qreal dpr);
  bool CachesWhole() const;
  // The picture drawn into the cache within `area`.
  void ComposePicture(QPainter& p, const QRect& area);
  // Composes the picture and the outlines not selected into the cache
  // within `area` (logical pixels), clipped to it.
  void Compose(const QRect& area);
  // Areas to repaint, and those of them to compose again, for one change.
  struct Damage {
    std::vector<QRect> repaint, recompose;
    bool selection_changed = false;
  };
  void Note(const CanvasOutline* before, const CanvasOutline* after, std::size_t at, Damage& damage);
  void Apply(const Damage& damage);

  QImage image_;  // the picture, premultiplied for quick copies
  std::vector<CanvasOutline> outlines_;
  std::vector<QRect> bounds_;          // OutlineBounds of each outline
  std::vector<std::size_t> selected_;  // positions of the selected outlines
  int pointer_shape_ = 0;
  // The area the point handles cover (logical pixels).
  QRegion PointHandleArea() const;

  std::vector<QPointF> handles_;  // point mode's vertices, twips
  int active_handle_ = -1;
  std::uint32_t handle_colour_ = 0;
  double scale_ = 1.0;
  ViewTransform::Position position_kind_ = ViewTransform::Position::kEdge;
  QImage reduced_;      // the picture at the zoom, smoothed, when below 100 %
  QImage cache_;        // cache_rect_ of the widget composed, at cache_dpr_
  QRect cache_rect_;    // logical; the whole widget unless it is too large
  QImage spare_;        // the window's previous buffer, for the next move
  qreal cache_dpr_ = 0;
  QRegion stale_;       // logical areas of cache_ still to compose
};

// Buttons and keys in the program's numbering.
int ButtonBits(Qt::MouseButtons buttons);
int ShiftBits(Qt::KeyboardModifiers modifiers);

}  // namespace zm::app
