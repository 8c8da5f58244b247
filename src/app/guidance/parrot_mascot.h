// The parrot in the main window: picParrot1..4 stacked inside the picParrot
// area, moved by Timer1 through the core's ParrotAnimation.
#pragma once
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <random>

#include "core/guidance/parrot.h"

class QWidget;

namespace zm::app {

class ParrotMascot : public QObject {
  Q_OBJECT
 public:
  // Fills `area` (picParrot) with the four poses. `squawk_setting` gives the
  // current parrot_squawk each tick. `random` defaults to a generator
  // seeded from the clock.
  ParrotMascot(QWidget* area, std::function<int()> squawk_setting,
               ParrotAnimation::Random random = nullptr);

  // Timer1 runs except while the main window is minimised.
  void SetMinimised(bool minimised);
  QTimer* timer() { return &timer_; }
  const ParrotAnimation& animation() const { return animation_; }
  // One tick, as Timer1 does (tests).
  void Tick();

 private:
  void ShowPoses();

  QWidget* area_;
  std::function<int()> squawk_setting_;
  std::shared_ptr<std::mt19937> engine_;
  ParrotAnimation animation_;
  QWidget* poses_[4] = {};
  QTimer timer_;
};

}  // namespace zm::app
