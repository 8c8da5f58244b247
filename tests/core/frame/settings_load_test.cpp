// The start-up load on a settings file the user may not read.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "core/frame/settings_store.h"
#include "temp_folder.h"

namespace zm {
namespace {

using test::TempFolder;

// Runs `check` as a user without read permission on other users' files: root
// reads every file whatever its mode, so as root it runs in a child process
// that drops to the unprivileged "nobody" ids first. True when it passed.
bool RunWithoutPrivilege(const std::function<bool()>& check) {
  if (geteuid() != 0) return check();
  pid_t pid = fork();
  if (pid == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    _exit(check() ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(SettingsLoad, AnUnreadableFileCountsAsAbsentAndIsLeftAlone) {
  TempFolder t;
  // The folder is open to everyone, so only the file's own mode stops a read
  // (and a rewrite would be possible).
  chmod(t.path().c_str(), 0777);
  const std::string ini = t.File("Zonemark.ini");
  const std::string content = "[Colour Options]\nSelected= 255\n[Path]\nImagePath=/srv/zon\n";
  TempFolder::Write(ini, content);
  chmod(ini.c_str(), 0000);
  bool passed = RunWithoutPrivilege([&] {
    Settings s = LoadSettingsAtStartup(ini, "/home/u");
    Settings defaults;
    defaults.default_HTML_path = defaults.default_zon_path = "/home/u";
    return s == defaults;
  });
  EXPECT_TRUE(passed) << "the first-run defaults are used";
  struct stat st {};
  ASSERT_EQ(stat(ini.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0u);
  chmod(ini.c_str(), 0644);
  EXPECT_EQ(TempFolder::Read(ini), content) << "nothing is overwritten";
}

}  // namespace
}  // namespace zm
