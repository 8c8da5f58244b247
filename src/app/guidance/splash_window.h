// frmSplash: the borderless opening window with its sprite animation. After
// 60 ticks of 50 ms it calls the hand-over (showing frmMain) and closes.
#pragma once
#include <QTimer>
#include <QWidget>
#include <functional>

#include "core/guidance/splash.h"

class QLabel;

namespace zm::app {

class SplashWindow : public QWidget {
  Q_OBJECT
 public:
  explicit SplashWindow(std::function<void()> hand_over, QWidget* parent = nullptr);
  QTimer* timer() { return &timer_; }
  const SplashTimeline& timeline() const { return timeline_; }
  // One tick, as the timer does (tests).
  void Tick();

 private:
  std::function<void()> hand_over_;
  SplashTimeline timeline_;
  QWidget* sprite1_ = nullptr;
  QWidget* sprite2_ = nullptr;
  QTimer timer_;
};

// Shows the splash centred on the screen; it deletes itself after the
// hand-over.
SplashWindow* ShowSplash(std::function<void()> hand_over);

}  // namespace zm::app
