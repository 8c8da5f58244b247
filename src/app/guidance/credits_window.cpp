/*
 * Runs the hidden credits dialog: the CreditsAnimation decides what shows, and this window only
 * mirrors it. A timer started in the constructor calls Tick, which advances the animation,
 * repaints the widgets from its state and plays any sound it names. Typing in the pass-phrase box
 * lets the animation react at once and resets the timer's interval. Randomness comes from a
 * caller's function or from a clock-seeded engine.
 */
#include "app/guidance/credits_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <chrono>

#include "app/frame/svg_picture.h"
#include "app/guidance/sound_player.h"

namespace zm::app {

namespace {

// An author picture that says "wack" when clicked.
class WackPicture : public SvgPicture {
 public:
  using SvgPicture::SvgPicture;

 protected:
  // Plays on release of the left button; other buttons do nothing here.
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) PlaySound(QString::fromLatin1(CreditsAnimation::kWackSound));
  }
};

// Unpacks a colour with red in the low byte: 0x0000FF gives "color: rgb(255,0,0);" and 0xFF0000
// gives "color: rgb(0,0,255);".
QString Css(std::uint32_t rgb) {
  return QStringLiteral("color: rgb(%1,%2,%3);").arg(rgb & 0xFF).arg((rgb >> 8) & 0xFF).arg((rgb >> 16) & 0xFF);
}

}  // namespace

// engine_ is declared before animation_, so it is already seeded when the default random function
// may first be called. That function draws uniformly from lo to hi, both included.
CreditsWindow::CreditsWindow(std::string pass_phrase, QWidget* parent, CreditsAnimation::Random random)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      pass_phrase_(std::move(pass_phrase)),
      engine_(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count())),
      animation_(random ? std::move(random)
                        : CreditsAnimation::Random([this](int lo, int hi) {
                            return std::uniform_int_distribution<int>(lo, hi)(engine_);
                          })) {
  setObjectName(QStringLiteral("frmRevorir"));
  setWindowTitle(QStringLiteral("Zonemark"));
  setFixedSize(440, 300);
  setStyleSheet(QStringLiteral("QDialog#frmRevorir { background: #fdf8ec; border: 2px solid #23425a; }"));

  note_ = new QLabel(QString::fromLatin1(CreditsAnimation::kNote), this);
  note_->setObjectName(QStringLiteral("lblNote"));
  note_->setWordWrap(true);
  note_->setGeometry(20, 16, 260, 140);
  // Both author pictures start hidden; Show makes them visible as the animation says.
  for (int i = 0; i < 2; ++i) {
    auto* p = new WackPicture(QStringLiteral(":/pictures/author%1.svg").arg(i + 1), this);
    p->setObjectName(QStringLiteral("picAuthor%1").arg(i + 1));
    p->setAccessibleName(QStringLiteral("The author"));
    p->setGeometry(i == 0 ? 300 : 320, i == 0 ? 16 : 110, 110, 130);
    p->hide();
    pictures_[i] = p;
  }
  wack_ = new QLabel(QStringLiteral("WACK"), this);
  wack_->setObjectName(QStringLiteral("lblWack"));
  QFont f = wack_->font();
  f.setPointSize(36);
  f.setBold(true);
  wack_->setFont(f);
  wack_->setAlignment(Qt::AlignCenter);
  wack_->setGeometry(20, 150, 400, 70);
  wack_->hide();

  text_ = new QLineEdit(this);
  text_->setObjectName(QStringLiteral("txtPhrase"));
  text_->setAccessibleName(QStringLiteral("Pass phrase"));
  text_->setGeometry(20, 250, 260, 28);
  auto* close = new QPushButton(QStringLiteral("&OK"), this);
  close->setObjectName(QStringLiteral("cmdClose"));
  close->setGeometry(330, 250, 90, 28);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  connect(text_, &QLineEdit::textChanged, this, [this](const QString& t) {
    // When the animation accepts the change, the new interval is taken and the widgets are updated
    // at once rather than at the next tick.
    if (animation_.TextChanged(t.toStdString(), pass_phrase_)) {
      timer_.setInterval(animation_.interval_ms());
      Show();
    }
  });

  timer_.setObjectName(QStringLiteral("Timer1"));
  timer_.setInterval(animation_.interval_ms());
  connect(&timer_, &QTimer::timeout, this, &CreditsWindow::Tick);
  // The timer runs from construction, whether or not the phrase has been typed.
  timer_.start();
}

void CreditsWindow::Tick() {
  // An empty sound means none this tick. The widgets are updated before the sound starts.
  const std::string sound = animation_.Tick();
  Show();
  if (!sound.empty()) PlaySound(QString::fromStdString(sound));
}

void CreditsWindow::Show() {
  for (int i = 0; i < 2; ++i) pictures_[i]->setVisible(animation_.picture_visible(i + 1));
  // Colours and the WACK label change only while wacking; otherwise they keep their last state,
  // and only the pictures follow each tick.
  if (animation_.wacking()) {
    note_->setStyleSheet(Css(animation_.label_colour()));
    wack_->setStyleSheet(Css(animation_.wack_colour()));
    wack_->setVisible(animation_.wack_visible());
  }
}

}  // namespace zm::app
