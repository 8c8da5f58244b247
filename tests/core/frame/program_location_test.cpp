/*
 * Tests where the program keeps its settings file and its default working folder.
 * LocateProgramWith takes the executable's path, the folder an installed copy is expected in, and
 * a LocationEnvironment, so no real installation is needed. A build-tree copy keeps everything
 * beside the executable. An installed copy uses the configuration folder and the home. The
 * environment's first field overrides both.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/frame/program_location.h"
#include "temp_folder.h"

namespace zm {
namespace {

TEST(ProgramLocation, BuildTreeCopyKeepsSettingsBesideExecutable) {
  LocationEnvironment env{std::nullopt, std::nullopt, std::string("/home/u")};
  ProgramLocation loc = LocateProgramWith("/work/build/src/app/zonemark", "/usr/local/bin", env);
  EXPECT_FALSE(loc.installed);
  EXPECT_EQ(loc.program_dir, "/work/build/src/app");
  EXPECT_EQ(loc.settings_path, "/work/build/src/app/Zonemark.ini");
  EXPECT_EQ(loc.default_folder, "/work/build/src/app");
}

TEST(ProgramLocation, InstalledCopyUsesConfigFolderAndHome) {
  test::TempFolder home;
  LocationEnvironment env{std::nullopt, std::nullopt, home.path() + "/"};
  // The expected folder is given with a trailing slash and still matches the executable's folder;
  // the home's trailing slash is dropped from the default folder.
  ProgramLocation loc = LocateProgramWith("/usr/local/bin/zonemark", "/usr/local/bin/", env);
  EXPECT_TRUE(loc.installed);
  EXPECT_EQ(loc.program_dir, "/usr/local/bin");
  EXPECT_EQ(loc.settings_path, home.File(".config/zonemark/Zonemark.ini"));
  EXPECT_EQ(loc.default_folder, home.path());
  env.xdg_config_home = "/cfg";
  EXPECT_EQ(LocateProgramWith("/usr/local/bin/zonemark", "/usr/local/bin", env).settings_path,
            "/cfg/zonemark/Zonemark.ini");
  // A configuration folder that is not an absolute path is ignored, and .config under the home is
  // used.
  env.xdg_config_home = "relative/ignored";
  EXPECT_EQ(LocateProgramWith("/usr/local/bin/zonemark", "/usr/local/bin", env).settings_path,
            home.File(".config/zonemark/Zonemark.ini"));
}

// The configuration folder (and ours in it) may be made; the folder it
// belongs in never is. Without it the settings are kept in memory (an
// empty path), and nothing is said.
TEST(ProgramLocation, AMissingHomeIsNeverMade) {
  test::TempFolder home;
  struct Case {
    const char* name;
    std::optional<std::string> xdg_config_home;
    std::string home;
    std::string settings_path;
  };
  // An empty expected path means the settings stay in memory. In the last case the home is missing
  // but the configuration folder's parent exists, so a file path is still given. The default
  // folder is the given home even when it does not exist.
  const Case cases[] = {
      {"home there, .config not yet", std::nullopt, home.path(), home.File(".config/zonemark/Zonemark.ini")},
      {"home missing", std::nullopt, home.File("gone/u"), ""},
      {"config folder's parent missing", home.File("gone/.config"), home.path(), ""},
      {"config folder missing, its parent there", home.File("cfg"), home.File("gone"),
       home.File("cfg/zonemark/Zonemark.ini")},
  };
  for (const Case& c : cases) {
    const LocationEnvironment env{std::nullopt, c.xdg_config_home, c.home};
    const ProgramLocation loc = LocateProgramWith("/usr/local/bin/zonemark", "/usr/local/bin", env);
    EXPECT_EQ(loc.settings_path, c.settings_path) << c.name;
    EXPECT_EQ(loc.default_folder, c.home) << c.name;
  }
  // Nothing under the missing folders was created while locating.
  EXPECT_FALSE(std::filesystem::exists(home.File("gone")));
}

// A copy installed under another prefix (cmake --install --prefix, a
// package) is recognised by the shared files laid out beside its bin folder.
TEST(ProgramLocation, AnyPrefixWithSharedFilesCountsAsInstalled) {
  test::TempFolder prefix;
  std::filesystem::create_directories(prefix.File("bin"));
  LocationEnvironment env{std::nullopt, std::string("/cfg"), std::string("/home/u")};
  // A bin folder alone does not make an installed copy.
  EXPECT_FALSE(LocateProgramWith(prefix.File("bin/zonemark"), "/usr/bin", env).installed);
  std::filesystem::create_directories(prefix.File("share/zonemark/help"));
  // With share/zonemark/help beside bin, the copy counts as installed even though its folder
  // differs from /usr/bin, and the absolute configuration folder is used.
  ProgramLocation loc = LocateProgramWith(prefix.File("bin/zonemark"), "/usr/bin", env);
  EXPECT_TRUE(loc.installed);
  EXPECT_EQ(loc.settings_path, "/cfg/zonemark/Zonemark.ini");
}

TEST(ProgramLocation, ZonemarkHomeOverridesBoth) {
  LocationEnvironment env{std::string("/tmp/scratch/"), std::string("/cfg"), std::string("/home/u")};
  for (const char* exe : {"/usr/local/bin/zonemark", "/work/build/zonemark"}) {
    ProgramLocation loc = LocateProgramWith(exe, "/usr/local/bin", env);
    EXPECT_EQ(loc.settings_path, "/tmp/scratch/Zonemark.ini");
    EXPECT_EQ(loc.default_folder, "/tmp/scratch");
  }
}

TEST(ProgramLocation, CurrentExecutableIsKnown) {
  std::string exe = CurrentExecutablePath();
  ASSERT_FALSE(exe.empty());
  ProgramLocation loc = LocateProgram(exe);
  // The test binary runs from a build tree, so it is not installed, and its path begins with the
  // located program folder followed by a slash.
  EXPECT_FALSE(loc.installed);
  EXPECT_EQ(exe.rfind(loc.program_dir + "/", 0), 0u);
}

}  // namespace
}  // namespace zm
