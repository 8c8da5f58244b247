// The base of Qt tests that drive the real main window with its document
// commands by key and mouse events: the window shown and active (no tool
// guides, no introduction), scripted answers, and the canvas gestures.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>
#include <string>

#include "app/canvas/canvas_widget.h"
#include "app/document/document_wiring.h"
#include "app/frame/main_window.h"
#include "core/links/add_url_model.h"
#include "support/scripted_prompts.h"

namespace zm::test {

class WiredWindowTest : public QObject {
 protected:
  // For the test's init() and cleanup().
  void OpenWindow() {
    prompts_ = ScriptedPrompts();
    Settings settings;
    settings.show_tips = 1;   // no tool guides
    settings.show_intro = 1;  // no introduction
    w_ = new app::MainWindow(settings, &prompts_);
    wiring_ = new app::DocumentWiring(*w_, "", w_);
    w_->show();
    QVERIFY(QTest::qWaitForWindowExposed(w_));
    QApplication::setActiveWindow(w_);
    QVERIFY(QTest::qWaitForWindowActive(w_));
  }
  void CloseWindow() {
    w_->confirm_exit = nullptr;
    delete w_;
    w_ = nullptr;
    wiring_ = nullptr;
  }

  void Press(QPoint at) { QTest::mousePress(w_->canvas(), Qt::LeftButton, {}, at); }
  void Move(QPoint at, Qt::MouseButtons held) {
    app::CanvasWidget* c = w_->canvas();
    QMouseEvent e(QEvent::MouseMove, QPointF(at), c->mapToGlobal(QPointF(at)), Qt::NoButton, held, Qt::NoModifier);
    QApplication::sendEvent(c, &e);
  }
  void Release(QPoint at) { QTest::mouseRelease(w_->canvas(), Qt::LeftButton, {}, at); }
  // The URL dialog's next showing is answered with `url` and OK.
  void AnswerUrl(const std::string& url) {
    prompts_.AnswerDialog([url](DialogModel& m) {
      auto& dialog = dynamic_cast<AddUrlModel&>(m);
      dialog.txtURL = url;
      dialog.Ok();
    });
  }
  // The rectangle tool, a drag from `from` to `to`, and `url` for it; the
  // rectangle tool stays chosen.
  void DrawRectangle(QPoint from, QPoint to, const std::string& url) {
    QTest::mouseClick(w_->toolButton(2), Qt::LeftButton);
    AnswerUrl(url);
    Press(from);
    Move(from, Qt::LeftButton);
    Move(to, Qt::LeftButton);
    Release(to);
  }

  ScriptedPrompts prompts_;
  app::MainWindow* w_ = nullptr;
  app::DocumentWiring* wiring_ = nullptr;
};

}  // namespace zm::test
