// Where the program keeps its settings file and what its default folders
// are. A copy running from the install prefix it was built for keeps its
// settings in the user's configuration folder and defaults to the home
// folder; any other copy (build tree, a copied folder) keeps Zonemark.ini
// beside the executable. ZONEMARK_HOME points both at a scratch folder.
// An installed copy whose home does not exist keeps its settings in memory.
#pragma once
#include <optional>
#include <string>

namespace zm {

struct ProgramLocation {
  std::string program_dir;     // folder of the executable, no trailing '/'
  std::string settings_path;   // full path of Zonemark.ini; empty: kept in memory
  std::string default_folder;  // first-run default of the two path settings
  bool installed = false;      // running from the configured install prefix
};

// The environment the decision depends on (unset variables are nullopt).
struct LocationEnvironment {
  std::optional<std::string> zonemark_home;
  std::optional<std::string> xdg_config_home;
  std::optional<std::string> home;
};

// Decides from the executable's path and the real environment.
ProgramLocation LocateProgram(const std::string& executable_path);

// The same decision with everything passed in (for tests).
ProgramLocation LocateProgramWith(const std::string& executable_path, const std::string& install_bindir,
                                  const LocationEnvironment& env);

// The running executable's path (from /proc/self/exe); empty when unknown.
std::string CurrentExecutablePath();

}  // namespace zm
