// The main window's size, position and maximised state, and whether the
// Regions Panel is shown, kept in the settings file's [Window] section from
// one run to the next.
#pragma once
#include "core/frame/window_placement.h"

class QDockWidget;
class QMainWindow;

namespace zm::app {

// Puts the window (not shown yet) where the settings say it was, kept on a
// visible screen; leaves the opening size and place when they say nothing.
void RestoreWindowPlacement(QMainWindow& window, const SettingRead& read);
// The window's placement now: its normal geometry, and whether it is maximised.
WindowPlacement CurrentWindowPlacement(const QMainWindow& window);
// Stores the placement and the Regions Panel's state in one write.
void SaveWindowState(const QMainWindow& window, bool panel_shown, int panel_width, const SettingsWriter& write);

}  // namespace zm::app
