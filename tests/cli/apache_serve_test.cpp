// Serves Apache map files made by zonemark-compile through a real Apache
// httpd with mod_imagemap, and checks where each point of the image leads.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <set>
#include <fstream>
#include <thread>

#include "run_process.h"

namespace zm {
namespace {

namespace fs = std::filesystem;

// The compiler path and the fixture directory come from the ZONEMARK_COMPILE_EXE and
// ZONEMARK_FIXTURES macros; the Apache binary and module paths are fixed, and SetUp skips the test
// when either is missing.
const std::string kExe = ZONEMARK_COMPILE_EXE;
const std::string kFixtures = std::string(ZONEMARK_FIXTURES) + "/compile/";
const std::string kApache = "/usr/sbin/apache2";
const std::string kModules = "/usr/lib/apache2/modules/";

// Binds to loopback with port 0, so the kernel picks an unused port, reads it back with
// getsockname and closes the socket; -1 when bind or getsockname fails.
int FreeLoopbackPort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  int port = -1;
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0) {
    port = ntohs(a.sin_port);
  }
  close(s);
  return port;
}

// One HTTP/1.0 GET on the loopback port; the whole response, or empty.
std::string HttpGet(int port, const std::string& target) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string response;
  // The result stays empty when connect fails or the request is not sent whole; StartApache relies
  // on that to tell whether httpd answers yet.
  if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
    std::string req = "GET " + target + " HTTP/1.0\r\nHost: localhost\r\n\r\n";
    // HTTP/1.0 without keep-alive makes the server close the connection after its response, so
    // reading until recv returns 0 or an error collects the whole response.
    if (send(s, req.data(), req.size(), 0) == static_cast<ssize_t>(req.size())) {
      char buf[4096];
      ssize_t n;
      while ((n = recv(s, buf, sizeof buf, 0)) > 0) response.append(buf, static_cast<std::size_t>(n));
    }
  }
  close(s);
  return response;
}

// Gives the value of the Location header, so a test can compare where a click redirects.
std::string LocationOf(const std::string& response) {
  std::size_t at = response.find("\r\nLocation: ");
  // Without a Location header it returns the status line in parentheses, so a failed comparison
  // shows what the server answered instead.
  if (at == std::string::npos) return "(no redirect: " + response.substr(0, response.find("\r\n")) + ")";
  // 12 is the length of "\r\nLocation: ", which moves at to the first character of the value.
  at += 12;
  return response.substr(at, response.find("\r\n", at) - at);
}

class ApacheServe : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kApache) || !fs::exists(kModules + "mod_imagemap.so")) {
      GTEST_SKIP() << "Apache httpd with mod_imagemap is not installed (scripts/deps.sh --test installs apache2)";
    }
    // mkdtemp replaces the XXXXXX with a unique suffix and creates the directory.
    char name[] = "/tmp/zm_apacheXXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    root_ = name;
    fs::create_directories(root_ + "/htdocs");
    // Both directories are opened to 0755 so that httpd can still read them after switching to
    // nobody, which the config asks for only when the test runs as root.
    chmod(root_.c_str(), 0755);
    chmod((root_ + "/htdocs").c_str(), 0755);
    port_ = FreeLoopbackPort();
    ASSERT_GT(port_, 0);
    std::ofstream conf(root_ + "/httpd.conf");
    // The pid file, runtime directory and error log all live under root_, so TearDown's remove_all
    // clears every trace; the Files block hands each *.map request to mod_imagemap.
    conf << "ServerRoot \"" << root_ << "\"\n"
         << "DefaultRuntimeDir \"" << root_ << "\"\n"
         << "PidFile \"" << root_ << "/httpd.pid\"\n"
         << "ErrorLog \"" << root_ << "/error.log\"\n"
         << "Listen 127.0.0.1:" << port_ << "\n"
         << "ServerName localhost\n"
         << "LoadModule mpm_event_module " << kModules << "mod_mpm_event.so\n"
         << "LoadModule authz_core_module " << kModules << "mod_authz_core.so\n"
         << "LoadModule imagemap_module " << kModules << "mod_imagemap.so\n"
         << (getuid() == 0 ? "User nobody\nGroup nogroup\n" : "")
         << "DocumentRoot \"" << root_ << "/htdocs\"\n"
         << "<Directory \"" << root_ << "/htdocs\">\n  Require all granted\n</Directory>\n"
         << "<Files \"*.map\">\n  SetHandler imap-file\n</Files>\n";
  }

  void TearDown() override {
    // pid_ is -1 when httpd was never started or has already exited; otherwise SIGTERM stops it
    // and waitpid reaps it before the directory is removed.
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
    if (!root_.empty()) fs::remove_all(root_);
  }

  // Starts httpd; false (with the reason in why_) when it cannot.
  bool StartApache() {
    pid_ = fork();
    if (pid_ == 0) {
      // -D FOREGROUND keeps httpd in the forked process instead of detaching, so pid_ names the
      // server that TearDown stops.
      execl(kApache.c_str(), kApache.c_str(), "-f", (root_ + "/httpd.conf").c_str(), "-D", "FOREGROUND",
            static_cast<char*>(nullptr));
      // Reached only when execl fails; the parent then sees the child exit and reports the error
      // log.
      _exit(127);
    }
    // Up to 100 polls 100 ms apart, about ten seconds, before giving up.
    for (int i = 0; i < 100; ++i) {
      int status = 0;
      // A child that has already exited means httpd refused to start, so its error log becomes the
      // reason.
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        why_ = test::ReadWholeFile(root_ + "/error.log");
        return false;
      }
      // Any response to "/" shows that httpd is listening.
      if (!HttpGet(port_, "/").empty()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    why_ = "no answer on port " + std::to_string(port_);
    return false;
  }

  void CompileMap(const std::string& fixture, const std::string& map) {
    test::ProcessResult r =
        test::RunProcess({kExe, "--format", "apache", "-o", root_ + "/htdocs/" + map, kFixtures + fixture});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // The compiled map gets 0644 so that httpd running as nobody can read it.
    chmod((root_ + "/htdocs/" + map).c_str(), 0644);
    // Each call overwrites warnings_, so it holds only the standard error of the latest compile.
    warnings_ = r.err;
  }

  std::string Click(const std::string& map, int x, int y) {
    // mod_imagemap reads the query "x,y" as the clicked point, e.g. /shop.map?50,40.
    return LocationOf(HttpGet(port_, "/" + map + "?" + std::to_string(x) + "," + std::to_string(y)));
  }

  // root_ is the temporary server root, why_ the reason httpd did not start, warnings_ the latest
  // compiler standard error.
  std::string root_, why_, warnings_;
  int port_ = -1;
  pid_t pid_ = -1;
};

struct ClickCase {
  int x, y;
  const char* target;  // the end of the Location the server answers with
};

TEST_F(ApacheServe, PointsLeadToTheirRegionsFrontMostFirst) {
  CompileMap("shop.zon", "shop.map");
  CompileMap("overlap.zon", "overlap.map");
  // Because warnings_ keeps only the last compile, this checks the warnings from overlap.zon.
  EXPECT_NE(warnings_.find("Region 5 is left out"), std::string::npos) << warnings_;
  // An httpd that cannot start skips the test instead of failing it.
  if (!StartApache()) GTEST_SKIP() << "Apache httpd could not start: " << why_;

  const std::string base = "http://localhost/";  // the Host header names no port
  for (const ClickCase& c : std::vector<ClickCase>{
           {50, 40, "products.htm"}, {130, 140, "contact.htm"}, {50, 120, "map.htm"},
           {50, 105, "map.htm"}, {300, 10, "index.htm"}, {135, 75, "index.htm"}}) {
    // Each failure names the map and the point, since the cases run in one loop.
    EXPECT_EQ(Click("shop.map", c.x, c.y), base + c.target) << "shop.map at " << c.x << "," << c.y;
  }
  for (const ClickCase& c : std::vector<ClickCase>{
           {80, 80, "circle.htm"},      // inside the circle and the rectangle behind it
           {110, 95, "circle.htm"},     // the same
           {150, 100, "rect.htm"},      // the rectangle alone
           {65, 150, "rect.htm"},
           {5, 250, "tri.htm"},         // the part of the clipped triangle inside the image
           {50, 210, "tri.htm"},
           {230, 250, "my%20page.htm"}, // a URL with a space
           {310, 10, "home.htm"},       // the region without a URL is not in the map
           {400, 400, "home.htm"},      // outside every region
           {0, 320, "home.htm"}}) {
    EXPECT_EQ(Click("overlap.map", c.x, c.y), base + c.target) << "overlap.map at " << c.x << "," << c.y;
  }
}

// An Apache map imported and compiled again leads every point where the
// original does.
TEST_F(ApacheServe, ImportedMapsRedirectLikeTheirOriginals) {
  CompileMap("shop.zon", "shop.map");
  CompileMap("overlap.zon", "overlap.map");
  for (const char* map : {"shop", "overlap"}) {
    const std::string from = root_ + "/htdocs/" + map + ".map";
    const std::string to = root_ + "/htdocs/" + map + "-imported.map";
    // The Apache map is read back with the ncsa importer and compiled again into a second file
    // beside it.
    test::ProcessResult r = test::RunProcess({kExe, "--from", "ncsa", "--format", "apache", "-o", to, from});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    chmod(to.c_str(), 0644);
  }
  if (!StartApache()) GTEST_SKIP() << "Apache httpd could not start: " << why_;
  // The fixed seed 7 gives the same points on every run, so a failure can be reproduced.
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> coordinate(0, 420);
  for (const std::string map : {"shop", "overlap"}) {
    std::set<std::string> seen;
    for (int i = 0; i < 150; ++i) {
      int x = coordinate(rng), y = coordinate(rng);
      std::string original = Click(map + ".map", x, y);
      EXPECT_EQ(Click(map + "-imported.map", x, y), original) << map << " at " << x << "," << y;
      seen.insert(original);
    }
    // At least three distinct Locations show that the random points did not all land on one region
    // or the default.
    EXPECT_GE(seen.size(), 3u) << map << ": the points reach several regions";
  }
}

}  // namespace
}  // namespace zm
