// The whole editor window as the program puts it together (document
// commands, menu bar, file drops, Regions Panel) over a settings file in a
// scratch folder, with scripted answers; and small helpers to load an image
// and draw regions through the canvas model.
#pragma once
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>

#include "app/document/document_wiring.h"
#include "app/document/file_drop.h"
#include "app/frame/main_window.h"
#include "app/frame/menu_wiring.h"
#include "app/panel/regions_panel.h"
#include "core/links/add_url_model.h"
#include "support/scripted_prompts.h"

namespace zm::test {

struct EditorWindow {
  // `ini` is the settings file; the window is shown.
  explicit EditorWindow(const QString& ini, ScriptedPrompts& prompts) : prompts(prompts) {
    Settings settings;
    settings.show_tips = 1;   // no tool guides
    settings.show_intro = 1;  // no introduction
    window = std::make_unique<app::MainWindow>(settings, &prompts);
    documents = new app::DocumentWiring(*window, "", window.get());
    menus = new app::MenuWiring(*window, *documents, ini.toStdString(), window.get());
    drops = new app::FileDrop(*window, *documents, window.get());
    panel = new app::RegionsPanel(*window);
  }
  ~EditorWindow() { window->confirm_exit = nullptr; }

  void Show() {
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QApplication::setActiveWindow(window.get());
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
  }

  // Create with `image` (no questions: the document is unchanged).
  void Create(const QString& image) {
    documents->commands().CreateWithImage(image.toStdString());
    QVERIFY(window->document().image_loaded);
  }

  CanvasModel& model() { return window->canvasModel(); }
  Document& doc() { return window->document(); }

  void AnswerUrl(const std::string& url, const std::string& target = "") {
    prompts.AnswerDialog([url, target](DialogModel& d) {
      auto& m = dynamic_cast<AddUrlModel&>(d);
      m.txtURL = url;
      m.txtTarget = target;
      m.Ok();
    });
  }
  // A rectangle from corner to corner, in pixels, drawn with the rectangle tool.
  void DrawRectangle(int l, int t, int r, int b, const std::string& url) {
    model().suppress_tool_guide = true;
    model().SelectTool(kToolRectangle);
    AnswerUrl(url);
    model().CanvasPointerMoved(kButtonLeft, 0, l * 15, t * 15);
    model().CanvasPointerMoved(kButtonLeft, 0, r * 15, b * 15);
    model().CanvasButtonReleased(kButtonLeft, 0, r * 15, b * 15);
    model().suppress_tool_guide = true;
    model().SelectTool(kToolSelect);
  }
  void DrawPolygon(const std::vector<QPoint>& corners, const std::string& url, const std::string& target) {
    model().suppress_tool_guide = true;
    model().SelectTool(kToolPolygon);
    for (QPoint p : corners) model().CanvasButtonReleased(kButtonLeft, 0, p.x() * 15, p.y() * 15);
    AnswerUrl(url, target);
    model().CanvasButtonReleased(kButtonRight, 0, corners[0].x() * 15, corners[0].y() * 15);
    model().suppress_tool_guide = true;
    model().SelectTool(kToolSelect);
  }

  ScriptedPrompts& prompts;
  std::unique_ptr<app::MainWindow> window;
  app::DocumentWiring* documents = nullptr;
  app::MenuWiring* menus = nullptr;
  app::FileDrop* drops = nullptr;
  app::RegionsPanel* panel = nullptr;
};

// Copies a fixture into `folder`; the copy's path.
inline QString CopyFixture(const QTemporaryDir& folder, const QString& fixture) {
  const QString from = QStringLiteral(ZONEMARK_FIXTURES "/") + fixture;
  const QString to = folder.filePath(QFileInfo(from).fileName());
  QFile::remove(to);
  if (!QFile::copy(from, to)) return {};
  QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  return to;
}

}  // namespace zm::test
