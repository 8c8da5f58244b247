/*
 * Builds the start-up state: locates the program from the given path, or the running program's
 * when it is empty, then loads the settings and reads the raw Show Splash value from the located
 * settings file.
 */
#include "app/frame/startup.h"

#include "core/frame/command_line.h"
#include "core/frame/settings_store.h"

namespace zm::app {

StartupState PrepareStartup(const std::string& executable_path) {
  StartupState state;
  const std::string exe = executable_path.empty() ? CurrentExecutablePath() : executable_path;
  state.location = LocateProgram(exe);
  state.settings = LoadSettingsAtStartup(state.location.settings_path, state.location.default_folder);
  state.show_splash_setting = ReadSetting(state.location.settings_path, kShowSplashSection, kShowSplashKey);
  return state;
}

}  // namespace zm::app
