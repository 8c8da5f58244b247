/*
 * Shows a frameless 420x280 splash window with a picture, two sprites and a version label,
 * animated by a timer that steps a SplashTimeline. Each tick copies the timeline's sprite
 * visibility, plays its sound on the step it marks, and on the final step stops the timer, calls
 * the hand-over callback and closes. ShowSplash builds the window, marks it for deletion on close,
 * centres it on the primary screen and shows it.
 */
#include "app/guidance/splash_window.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "app/frame/svg_picture.h"
#include "app/guidance/sound_player.h"

namespace zm::app {

SplashWindow::SplashWindow(std::function<void()> hand_over, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), hand_over_(std::move(hand_over)) {
  setObjectName(QStringLiteral("frmSplash"));
  setWindowTitle(QStringLiteral("Zonemark"));
  setFixedSize(420, 280);

  auto* picture = new SvgPicture(QStringLiteral(":/pictures/splash.svg"), this);
  picture->setObjectName(QStringLiteral("picSplash"));
  picture->setGeometry(0, 0, 420, 280);

  sprite1_ = new SvgPicture(QStringLiteral(":/pictures/sprite1.svg"), this);
  sprite1_->setObjectName(QStringLiteral("picSprite1"));
  // Both sprites share one rectangle and start hidden; the timeline decides which one shows on
  // each tick.
  sprite1_->setGeometry(300, 40, 90, 90);
  sprite1_->hide();
  sprite2_ = new SvgPicture(QStringLiteral(":/pictures/sprite2.svg"), this);
  sprite2_->setObjectName(QStringLiteral("picSprite2"));
  sprite2_->setGeometry(300, 40, 90, 90);
  sprite2_->hide();

  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("SSPanel1"));
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Sunken);
  // The version panel sits along the bottom edge, 12 px in from each side and 10 px above the
  // bottom.
  panel->setGeometry(12, 240, 396, 30);
  auto* version = new QLabel(QString::fromStdString(SplashTimeline::VersionText()), panel);
  version->setObjectName(QStringLiteral("lblVersion"));
  version->setAlignment(Qt::AlignCenter);
  version->setGeometry(2, 2, 392, 26);

  timer_.setObjectName(QStringLiteral("Timer1"));
  timer_.setInterval(SplashTimeline::kIntervalMs);
  connect(&timer_, &QTimer::timeout, this, &SplashWindow::Tick);
  timer_.start();
}

void SplashWindow::Tick() {
  const auto step = timeline_.Tick();
  sprite1_->setVisible(timeline_.sprite1_visible());
  sprite2_->setVisible(timeline_.sprite2_visible());
  if (step.play_sound) PlaySound(QString::fromLatin1(SplashTimeline::kSound));
  if (step.finished) {
    // The timer stops before hand_over_ runs, so no further tick arrives during the handover.
    // Nothing after close() touches members, since the window may be deleted once closed.
    timer_.stop();
    if (hand_over_) hand_over_();
    close();
  }
}

SplashWindow* ShowSplash(std::function<void()> hand_over) {
  auto* splash = new SplashWindow(std::move(hand_over));
  splash->setAttribute(Qt::WA_DeleteOnClose);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    // Uses the whole screen geometry rather than the available area; on a 1920x1080 screen the
    // splash lands at (750, 400).
    const QRect r = screen->geometry();
    splash->move(r.x() + (r.width() - splash->width()) / 2, r.y() + (r.height() - splash->height()) / 2);
  }
  splash->show();
  return splash;
}

}  // namespace zm::app
