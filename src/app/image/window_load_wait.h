// The window's way of waiting for the imaging kit: events keep flowing, so
// the window repaints and the busy pointer shows, but no click, key or
// shortcut reaches it; Esc stops the load, and so does a request to close
// the main window, which is kept for the caller to carry out once the
// command that loaded has finished.
#pragma once
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "core/image/load_wait.h"

namespace zm::app {

class WindowLoadWait : public QObject, public zm::LoadWait {
  Q_OBJECT
 public:
  // `window`: the window whose closing stops a load (may be null).
  explicit WindowLoadWait(QWidget* window = nullptr, QObject* parent = nullptr);

  Result Wait(const std::function<bool()>& done, std::chrono::milliseconds limit) override;
  bool waiting() const { return waiting_; }
  // Asks the running wait to answer Stopped.
  void RequestStop() { stop_ = true; }
  // True once (then false) when closing the window stopped a load.
  bool TakeCloseRequest();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> window_;
  bool waiting_ = false;
  bool stop_ = false;
  bool close_requested_ = false;
};

}  // namespace zm::app
