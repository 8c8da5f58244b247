#include "core/frame/program_location.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/frame/paths.h"

#ifndef ZONEMARK_INSTALL_BINDIR
#define ZONEMARK_INSTALL_BINDIR "/usr/local/bin"
#endif

namespace zm {
namespace fs = std::filesystem;
namespace {

constexpr const char* kSettingsFileName = "Zonemark.ini";

std::optional<std::string> Env(const char* name) {
  const char* v = std::getenv(name);
  if (!v) return std::nullopt;
  return std::string(v);
}

// A folder for comparison: links and dot segments resolved where possible.
std::string Canonical(const std::string& folder) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::path(folder), ec);
  if (ec) p = fs::path(folder).lexically_normal();
  std::string s = p.string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

std::string StripTrailingSlash(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

bool Usable(const std::optional<std::string>& v) { return v && !v->empty() && (*v)[0] == '/'; }

}  // namespace

ProgramLocation LocateProgramWith(const std::string& executable_path, const std::string& install_bindir,
                                  const LocationEnvironment& env) {
  ProgramLocation loc;
  std::string exe = executable_path;
  if (!exe.empty() && exe[0] != '/') {
    std::error_code ec;
    exe = fs::absolute(fs::path(exe), ec).string();
  }
  loc.program_dir = StripTrailingSlash(FolderOfPath(exe));
  if (loc.program_dir.empty()) loc.program_dir.assign(1, '.');
  // Installed: in the configured bin folder, or in any prefix that `cmake
  // --install --prefix` or a package laid out with our shared files beside it.
  loc.installed = (!install_bindir.empty() && Canonical(loc.program_dir) == Canonical(install_bindir)) ||
                  FolderExists(JoinPath(loc.program_dir, "../share/zonemark/help"));

  if (env.zonemark_home && !env.zonemark_home->empty()) {
    std::string home = StripTrailingSlash(*env.zonemark_home);
    loc.settings_path = JoinPath(home, kSettingsFileName);
    loc.default_folder = home;
    return loc;
  }
  if (!loc.installed) {
    loc.settings_path = JoinPath(loc.program_dir, kSettingsFileName);
    loc.default_folder = loc.program_dir;
    return loc;
  }
  std::string home = Usable(env.home) ? StripTrailingSlash(*env.home) : std::string("/");
  std::string config = Usable(env.xdg_config_home) ? StripTrailingSlash(*env.xdg_config_home)
                                                  : JoinPath(home, ".config");
  loc.default_folder = home;
  // The configuration folder and ours in it may be made, never the folder
  // they belong in (a missing home): then the settings live in memory only.
  if (!FolderExists(FolderOfPath(config))) return loc;
  loc.settings_path = JoinPath(JoinPath(config, "zonemark"), kSettingsFileName);
  return loc;
}

ProgramLocation LocateProgram(const std::string& executable_path) {
  LocationEnvironment env;
  env.zonemark_home = Env("ZONEMARK_HOME");
  env.xdg_config_home = Env("XDG_CONFIG_HOME");
  env.home = Env("HOME");
  if (!Usable(env.home)) {
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) env.home = std::string(pw->pw_dir);
  }
  return LocateProgramWith(executable_path, ZONEMARK_INSTALL_BINDIR, env);
}

std::string CurrentExecutablePath() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string{} : p.string();
}

}  // namespace zm
