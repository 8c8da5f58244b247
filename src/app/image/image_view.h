// picContainer: the frame that holds the canvas picMapImg at one image
// pixel per logical pixel (or at the canvas's zoom), centred when smaller
// than the frame and slid by the scroll bars scrollHorz / scrollVert
// otherwise. The rules live in core/image/view_layout.h; this widget only
// applies them, to the canvas's shown size.
#pragma once
#include <QPointer>
#include <QScrollBar>
#include <QSize>
#include <QWidget>

#include "core/image/view_layout.h"

namespace zm::app {

class ImageView : public QWidget {
  Q_OBJECT
 public:
  // Opening size of the frame: 7215 x 4095 twips.
  static constexpr int kInitialWidth = 481;
  static constexpr int kInitialHeight = 273;

  explicit ImageView(QWidget* parent = nullptr);

  // Takes the canvas widget (picMapImg) as its child.
  void SetCanvas(QWidget* canvas);
  QWidget* canvas() const { return canvas_; }

  // A new image of this size in pixels: sizes the canvas, centres it or
  // shows the bars it needs, each starting at 0. Then imageSizeChanged.
  void SetImageSize(QSize pixels);
  bool HasImage() const { return image_size_.isValid(); }
  QSize imageSize() const { return image_size_; }

  // The canvas's size on screen changed (a zoom): the layout and the bars'
  // ranges follow it, the bars keep their values where the new ranges
  // allow. Without an image it does nothing.
  void SetShownSize(QSize pixels);
  QSize shownSize() const { return shown_size_; }

  // The part of the frame the bars leave free, in the frame's pixels.
  QRect viewport() const;
  // Sets the bars (twips; a hidden bar stays at 0), clamped to their ranges.
  void ScrollTo(int horz_twips, int vert_twips);

  // Slides the bars, as little as needed, so the canvas area `pixels`
  // (its top-left corner first, when it is larger than the frame) shows.
  void EnsureVisible(const QRect& pixels);

  QScrollBar* scrollHorz() const { return horz_; }
  QScrollBar* scrollVert() const { return vert_; }
  QWidget* scrollCorner() const { return corner_; }
  const ViewLayout& view_layout() const { return layout_; }

  QSize sizeHint() const override { return {kInitialWidth, kInitialHeight}; }
  QSize minimumSizeHint() const override { return {64, 64}; }

 signals:
  // A new image was laid out (SetImageSize).
  void imageSizeChanged(QSize pixels);
  // The layout changed: a new image, a new shown size or a new frame size.
  void relaidOut();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  // A click anywhere in the frame (the grey around a small picture, the
  // bars, their corner) puts the keyboard on the picture.
  void mousePressEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Recomputes the layout for the frame's current size; `reset` puts the
  // bars back to 0 (a new image), otherwise their positions are kept.
  void Relayout(bool reset);
  void PlaceCanvas();
  void FocusCanvas();

  QPointer<QWidget> canvas_;
  QScrollBar* horz_;
  QScrollBar* vert_;
  QWidget* corner_;
  QSize image_size_;  // invalid before the first image
  QSize shown_size_;  // the canvas's size on screen
  ViewLayout layout_;
};

}  // namespace zm::app
