/*
 * Waits for the imaging kit by running the event loop itself, with itself as an application-wide
 * event filter. Wait returns Done, Stopped or TimedOut, and a close of the watched window is held
 * back for TakeCloseRequest. The 100 ms timer wakes the loop so the time limit is checked even
 * when no other event comes.
 */
#include "app/image/window_load_wait.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>

namespace zm::app {

WindowLoadWait::WindowLoadWait(QWidget* window, QObject* parent) : QObject(parent), window_(window) {}

// Reading the flag clears it, so one close request is reported once.
bool WindowLoadWait::TakeCloseRequest() {
  const bool requested = close_requested_;
  close_requested_ = false;
  return requested;
}

// stop_ is cleared at the start, so a RequestStop made outside a wait does not end this one.
// done() is checked before stop_, so a load that completes in the same round as an Esc counts as
// Done.
LoadWait::Result WindowLoadWait::Wait(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  if (done()) return Result::Done;
  waiting_ = true;
  stop_ = false;
  QCoreApplication* app = QCoreApplication::instance();
  app->installEventFilter(this);
  // Wakes the loop now and then to look at the clock.
  QTimer tick;
  tick.start(100);
  QElapsedTimer clock;
  clock.start();
  Result result = Result::Done;
  for (;;) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    if (done()) break;
    if (stop_) {
      result = Result::Stopped;
      break;
    }
    if (clock.elapsed() >= limit.count()) {
      result = Result::TimedOut;
      break;
    }
  }
  app->removeEventFilter(this);
  waiting_ = false;
  stop_ = false;
  return result;
}

// Every key press is swallowed, and Esc also asks the wait to stop. A Close of the watched window
// is ignored, so the window stays open; a Close of any other object passes.
bool WindowLoadWait::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) stop_ = true;
      return true;
    case QEvent::Close:
      if (window_ && watched == window_) {
        stop_ = true;
        close_requested_ = true;
        event->ignore();
        return true;
      }
      return false;
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
      // The window shows but takes no input while a picture loads.
      return true;
    default:
      return false;
  }
}

}  // namespace zm::app
