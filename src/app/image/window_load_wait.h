// The window's way of waiting for the imaging kit: events keep flowing, so
// the window repaints and the busy pointer shows, but no click, key or
// shortcut reaches it; Esc stops the load, and so does a request to close
// a window, which is kept for the caller to carry out once the command
// that loaded has finished.
#pragma once
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "core/image/load_wait.h"

namespace zm::app {

class WindowLoadWait : public QObject, public zm::LoadWait {
  Q_OBJECT
 public:
  explicit WindowLoadWait(QObject* parent = nullptr);

  Result Wait(const std::function<bool()>& done, std::chrono::milliseconds limit) override;
  bool waiting() const { return waiting_; }
  // Asks the running wait to answer Stopped.
  void RequestStop() { stop_ = true; }
  // The window whose closing stopped a load (null if none), asked once.
  QPointer<QWidget> TakeCloseRequest();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool waiting_ = false;
  bool stop_ = false;
  QPointer<QWidget> close_request_;
};

}  // namespace zm::app
