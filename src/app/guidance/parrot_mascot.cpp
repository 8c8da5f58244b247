/*
 * Shows the main window's parrot as four stacked SVG poses and drives them from a ParrotAnimation
 * on a QTimer. Each tick reads the squawk setting, advances the animation, shows only the poses it
 * marks visible, adopts its interval and plays any sound it names. FillParent keeps all four poses
 * covering the area when it is resized.
 */
#include "app/guidance/parrot_mascot.h"

#include <QResizeEvent>
#include <chrono>

#include "app/frame/svg_picture.h"
#include "app/guidance/sound_player.h"

namespace zm::app {

namespace {

// Keeps the four poses the size of the picParrot area.
class FillParent : public QObject {
 public:
  FillParent(QWidget* area, QWidget** poses) : QObject(area), poses_(poses) {}

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Resize) {
      const QSize s = static_cast<QResizeEvent*>(e)->size();
      for (int i = 0; i < 4; ++i) poses_[i]->setGeometry(0, 0, s.width(), s.height());
    }
    // Returns false so the area still handles its own resize.
    return false;
  }

 private:
  // Points at the mascot's own poses_ array, not a copy, and reads exactly four entries from it.
  QWidget** poses_;
};

}  // namespace

ParrotMascot::ParrotMascot(QWidget* area, std::function<int()> squawk_setting, ParrotAnimation::Random random)
    : QObject(area),
      area_(area),
      squawk_setting_(std::move(squawk_setting)),
      engine_(std::make_shared<std::mt19937>(
          static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()))),
      animation_(random ? std::move(random) : ParrotAnimation::Random([engine = engine_](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(*engine);
      })) {
  for (int i = 0; i < 4; ++i) {
    auto* pose = new SvgPicture(QStringLiteral(":/pictures/parrot%1.svg").arg(i + 1), area);
    pose->setObjectName(QStringLiteral("picParrot%1").arg(i + 1));
    pose->setGeometry(area->rect());
    // Clicks pass through the poses to the area beneath.
    pose->setAttribute(Qt::WA_TransparentForMouseEvents);
    poses_[i] = pose;
  }
  area->installEventFilter(new FillParent(area, poses_));
  // Shows the animation's starting poses before the first tick.
  ShowPoses();
  timer_.setObjectName(QStringLiteral("Timer1"));
  timer_.setInterval(ParrotAnimation::kRestIntervalMs);
  connect(&timer_, &QTimer::timeout, this, &ParrotMascot::Tick);
  timer_.start();
}

void ParrotMascot::SetMinimised(bool minimised) {
  // Starting only when inactive avoids restarting a running timer's countdown on a repeated "not
  // minimised" call.
  if (minimised)
    timer_.stop();
  else if (!timer_.isActive())
    timer_.start();
}

void ParrotMascot::Tick() {
  // With no setting callback, the squawk setting counts as 0.
  const int squawk = squawk_setting_ ? squawk_setting_() : 0;
  const std::string sound = animation_.Tick(static_cast<std::int16_t>(squawk));
  ShowPoses();
  // The interval is reset only when the animation's interval differs, so a running countdown is
  // not disturbed on every tick.
  if (timer_.interval() != animation_.interval_ms()) timer_.setInterval(animation_.interval_ms());
  if (!sound.empty()) PlaySound(QString::fromStdString(sound));
}

void ParrotMascot::ShowPoses() {
  // The animation numbers its poses 1 to 4, so array slot i maps to visible(i + 1).
  for (int i = 0; i < 4; ++i) poses_[i]->setVisible(animation_.visible(i + 1));
}

}  // namespace zm::app
