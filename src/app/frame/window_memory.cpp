/*
 * Moves the main window's placement between the settings and Qt. Restoring builds the screens'
 * available areas with the primary screen first and lets KeepOnScreen fit the stored normal
 * rectangle. Saving writes the normal geometry and the Regions Panel state together.
 */
#include "app/frame/window_memory.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

namespace zm::app {

void RestoreWindowPlacement(QMainWindow& window, const SettingRead& read) {
  const auto placement = ReadWindowPlacement(read);
  if (!placement) return;
  std::vector<ScreenRect> screens;
  // The primary screen first: a window that fits no screen goes there.
  QList<QScreen*> all = QGuiApplication::screens();
  if (QScreen* primary = QGuiApplication::primaryScreen()) {
    all.removeAll(primary);
    all.prepend(primary);
  }
  for (const QScreen* s : all) {
    const QRect a = s->availableGeometry();
    screens.push_back({a.x(), a.y(), a.width(), a.height()});
  }
  // The larger of the layout's hint and any set minimum, in each dimension, is the smallest size
  // KeepOnScreen is given.
  const QSize min = window.minimumSizeHint().expandedTo(window.minimumSize());
  const ScreenRect r = KeepOnScreen(placement->normal, screens, min.width(), min.height());
  window.setGeometry(r.x, r.y, r.width, r.height);
  if (placement->maximised) window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

WindowPlacement CurrentWindowPlacement(const QMainWindow& window) {
  WindowPlacement p;
  p.maximised = window.isMaximized();
  // While maximised or minimised, geometry() is not the size to come back to, so the normal
  // geometry is stored instead.
  QRect g = window.isMaximized() || window.isMinimized() ? window.normalGeometry() : window.geometry();
  // An invalid normal geometry falls back to the current one.
  if (!g.isValid()) g = window.geometry();
  p.normal = {g.x(), g.y(), g.width(), g.height()};
  return p;
}

void SaveWindowState(const QMainWindow& window, bool panel_shown, int panel_width, const SettingsWriter& write) {
  if (write) write(WindowStateWrites(CurrentWindowPlacement(window), panel_shown, panel_width));
}

}  // namespace zm::app
