// Start-up: where the program and its settings live, and the settings
// loaded from Zonemark.ini (created with the defaults on the first run).
#pragma once
#include <string>

#include "core/frame/program_location.h"
#include "core/frame/settings.h"

namespace zm::app {

struct StartupState {
  ProgramLocation location;
  Settings settings;
  std::string show_splash_setting;  // General, Show Splash as read ("" = absent)
};

// Locates the program from `executable_path` (the running program's path
// when empty) and loads the settings.
StartupState PrepareStartup(const std::string& executable_path = {});

}  // namespace zm::app
