// The file writer on real files: links, devices, pipes, one's own standard
// output, read-only files and folders, a full file system, and kills in
// the middle of a save.
#include "core/frame/file_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <thread>
#include <vector>

#include "core/frame/paths.h"
#include "core/frame/temp_folder.h"
#include "support/child_process.h"

namespace zm {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

std::vector<std::string> Temporaries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) {
    std::string name = e.path().filename().string();
    if (name.rfind(".zonemark-", 0) == 0) names.push_back(name);
  }
  return names;
}

struct stat StatOf(const std::string& path) {
  struct stat st {};
  lstat(path.c_str(), &st);
  return st;
}

std::string Write(const std::string& path, std::string_view bytes, const WriteOptions& options = {}) {
  std::string error;
  if (!WriteFileAtomically(path, bytes, &error, options)) return error.empty() ? "failed without a reason" : error;
  return {};
}

// --- Links -----------------------------------------------------------------

struct LinkCase {
  const char* name;
  // Links to make, in order: (link name, what it points to). "@" stands for
  // the test folder.
  std::vector<std::pair<std::string, std::string>> links;
  const char* write_to;    // the name given to the writer
  const char* lands_in;    // where the bytes must end up
  const char* old_bytes;   // what lands_in holds before, nullptr: nothing
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class WriterLinks : public ::testing::TestWithParam<LinkCase> {};

TEST_P(WriterLinks, BytesLandWhereTheLinksPointAndTheLinksStay) {
  const LinkCase& c = GetParam();
  TempFolder t;
  fs::create_directory(t.File("sub"));
  if (c.old_bytes) TempFolder::Write(t.File(c.lands_in), c.old_bytes);
  for (const auto& [link, to] : c.links) {
    std::string target = to;
    if (target.rfind("@", 0) == 0) target = t.path() + target.substr(1);
    fs::create_symlink(target, t.File(link));
  }
  for (WriteOptions options : {WriteOptions{}, WriteOptions{false, false}}) {
    ASSERT_EQ(Write(t.File(c.write_to), "new bytes", options), "");
    EXPECT_EQ(TempFolder::Read(t.File(c.lands_in)), "new bytes");
    EXPECT_TRUE(S_ISREG(StatOf(t.File(c.lands_in)).st_mode));
    for (const auto& link : c.links) EXPECT_TRUE(fs::is_symlink(t.File(link.first))) << link.first;
    EXPECT_TRUE(Temporaries(t.path()).empty());
    EXPECT_TRUE(Temporaries(t.File("sub")).empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WriterLinks,
    ::testing::Values(LinkCase{"ToAFile", {{"link", "real"}}, "link", "real", "old"},
                      LinkCase{"Chained", {{"b", "sub/real"}, {"a", "b"}}, "a", "sub/real", "old"},
                      LinkCase{"Absolute", {{"link", "@/sub/real"}}, "link", "sub/real", "old"},
                      LinkCase{"InsideALinkedFolder", {{"dir", "sub"}, {"sub/link", "real"}}, "dir/link", "sub/real",
                               "old"},
                      LinkCase{"DanglingMakesTheFileItNames", {{"link", "made.txt"}}, "link", "made.txt", nullptr},
                      LinkCase{"DanglingIntoAFolder", {{"link", "sub/made.txt"}}, "link", "sub/made.txt", nullptr},
                      LinkCase{"DanglingRelativeToItsOwnFolder", {{"sub/link", "made.txt"}}, "sub/link",
                               "sub/made.txt", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Writer, ALinkLoopIsAClearErrorAndChangesNothing) {
  TempFolder t;
  fs::create_symlink("b", t.File("a"));
  fs::create_symlink("a", t.File("b"));
  fs::create_symlink("self", t.File("self"));
  for (const char* name : {"a", "self"}) {
    EXPECT_EQ(Write(t.File(name), "x"), "Cannot write '" + t.File(name) + "': its symbolic links form a loop.");
    EXPECT_TRUE(fs::is_symlink(t.File(name)));
  }
  EXPECT_TRUE(fs::is_symlink(t.File("b")));
  EXPECT_TRUE(Temporaries(t.path()).empty());
}

// --- What is not a regular file is written into, never replaced -------------

// A character device that swallows what is written (a copy of /dev/null's
// node where the system lets us make one, else a link to /dev/null when the
// test cannot replace that anyway); empty when neither can be had.
std::string NullDevice(const TempFolder& t) {
  const std::string node = t.File("nulldev");
  if (mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    int fd = open(node.c_str(), O_WRONLY);
    if (fd >= 0) {
      close(fd);
      return node;
    }
    unlink(node.c_str());  // a file system mounted without devices
  }
  if (geteuid() != 0 && S_ISCHR(StatOf("/dev/null").st_mode)) {
    fs::create_symlink("/dev/null", node);
    return node;
  }
  return {};
}

TEST(Writer, ACharacterDeviceIsWrittenIntoAndStaysADevice) {
  TempFolder t;
  const std::string device = NullDevice(t);
  if (device.empty()) GTEST_SKIP() << "no character device can be made here";
  fs::create_symlink(device, t.File("Zonemark.ini"));
  for (const std::string& name : {device, t.File("Zonemark.ini")}) {
    EXPECT_EQ(Write(name, "[General]\n"), "") << name;
    EXPECT_TRUE(fs::is_character_file(device));
  }
  EXPECT_TRUE(fs::is_symlink(t.File("Zonemark.ini")));
  EXPECT_TRUE(Temporaries(t.path()).empty());
}

TEST(Writer, APipeIsWrittenIntoWhenSomeoneReads) {
  TempFolder t;
  const std::string fifo = t.File("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string bytes = "map bytes\n";
  std::string received;
  int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  std::thread reader([&] {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    char buf[64];
    while (received.size() < bytes.size() && std::chrono::steady_clock::now() < deadline) {
      ssize_t n = read(fd, buf, sizeof buf);
      if (n > 0) received.append(buf, static_cast<std::size_t>(n));
      else std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  EXPECT_EQ(Write(fifo, bytes), "");
  reader.join();
  close(fd);
  EXPECT_EQ(received, bytes);
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(Temporaries(t.path()).empty());
}

TEST(Writer, APipeNobodyReadsIsRefusedAfterAShortWait) {
  TempFolder t;
  const std::string fifo = t.File("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Write(fifo, "x"), "Cannot write '" + fifo + "': no program is reading from the pipe.");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_TRUE(fs::is_fifo(fifo));
}

// A reader that takes one byte and closes the pipe: the write fails with
// the system's reason instead of ending the program by SIGPIPE, which a
// child process shows by its exit status.
TEST(Writer, APipeWhoseReaderLeavesEarlyFailsTheWriteAndTheProgramGoesOn) {
  TempFolder t;
  const std::string fifo = t.File("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::thread reader([&] {
    int fd = open(fifo.c_str(), O_RDONLY);
    char byte;
    if (fd >= 0) {
      (void)!read(fd, &byte, 1);
      close(fd);
    }
  });
  const std::string result = test::InChild([&] { return Write(fifo, std::string(1 << 20, 'x')); }, false);
  reader.join();
  EXPECT_EQ(result, "Cannot write '" + fifo + "': Broken pipe.");
  EXPECT_TRUE(fs::is_fifo(fifo));
}

// A reader that opens the pipe and never reads: once the pipe is full the
// write waits a short while for progress, then gives up.
TEST(Writer, APipeWhoseReaderStopsReadingIsRefusedAfterAShortWait) {
  TempFolder t;
  const std::string fifo = t.File("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(Write(fifo, std::string(4 << 20, 'x')),
            "Cannot write '" + fifo + "': the program reading from the pipe stopped reading.");
  close(fd);
  EXPECT_TRUE(fs::is_fifo(fifo));
}

// The same through one's own standard output, when it is a pipe.
TEST(Writer, AnOwnOutputPipeWhoseReaderStopsReadingIsRefusedAfterAShortWait) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const std::string result = test::InChild(
      [&] {
        close(fds[0]);
        if (dup2(fds[1], 1) < 0) return std::string("cannot redirect");
        return Write("/dev/stdout", std::string(4 << 20, 'x'));
      },
      /*as_nobody=*/false);
  close(fds[0]);
  close(fds[1]);
  EXPECT_EQ(result, "Cannot write '/dev/stdout': the program reading from the pipe stopped reading.");
}

TEST(Writer, FoldersAndSocketsAreRefused) {
  TempFolder t;
  fs::create_directory(t.File("folder"));
  EXPECT_EQ(Write(t.File("folder"), "x"), "Cannot write '" + t.File("folder") + "': it is a folder.");
  EXPECT_TRUE(fs::is_directory(t.File("folder")));
  int s = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string sock = t.File("sock");
  ASSERT_LT(sock.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, sock.c_str());
  ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  EXPECT_EQ(Write(sock, "x"), "Cannot write '" + sock + "': it is a socket.");
  EXPECT_TRUE(fs::is_socket(sock));
  close(s);
  EXPECT_EQ(Write("", "x"), "No file name was given.");
}

// Standard output redirected with ">>" is appended to, not replaced: the
// names of one's own open files are written through the open file.
class WriterOwnOutput : public ::testing::TestWithParam<const char*> {};

TEST_P(WriterOwnOutput, AppendsToTheRedirectedFile) {
  const std::string name = GetParam();
  if (!fs::exists(name)) GTEST_SKIP() << name << " is not there";
  TempFolder t;
  const std::string file = t.File("f");
  TempFolder::Write(file, "old\n");
  std::string result = test::InChild(
      [&] {
        int fd = open(file.c_str(), O_WRONLY | O_APPEND);
        if (fd < 0 || dup2(fd, 1) < 0) return std::string("cannot redirect");
        return Write(name, "new\n");
      },
      /*as_nobody=*/false);
  EXPECT_EQ(result, "");
  EXPECT_EQ(TempFolder::Read(file), "old\nnew\n");
  EXPECT_TRUE(Temporaries(t.path()).empty());
}

INSTANTIATE_TEST_SUITE_P(Names, WriterOwnOutput, ::testing::Values("/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"),
                         [](const auto& info) {
                           std::string n = info.param;
                           for (char& c : n)
                             if (c == '/') c = '_';
                           return n.substr(1);
                         });

// --- The target's nature -----------------------------------------------------

TEST(Writer, AReadOnlyFileIsRefusedAndLeftAsItWas) {
  TempFolder t;
  const std::string f = t.File("ro.map");
  TempFolder::Write(f, "old");
  chmod(f.c_str(), 0444);
  fs::create_symlink("ro.map", t.File("link"));
  for (const std::string& name : {f, t.File("link")}) {
    EXPECT_EQ(Write(name, "new"), "Cannot write '" + name + "': the file is read-only.");
  }
  EXPECT_EQ(TempFolder::Read(f), "old");
  EXPECT_EQ(StatOf(f).st_mode & 07777, 0444u);
  EXPECT_TRUE(Temporaries(t.path()).empty());
}

TEST(Writer, AReplacedFileKeepsItsModeOwnerAndGroup) {
  TempFolder t;
  const std::string f = t.File("kept");
  TempFolder::Write(f, "old");
  if (geteuid() == 0) {
    ASSERT_EQ(chown(f.c_str(), test::kNobody, test::kNobody), 0);
  }
  chmod(f.c_str(), 02664);
  const struct stat before = StatOf(f);
  for (WriteOptions options : {WriteOptions{}, WriteOptions{false, false}}) {
    ASSERT_EQ(Write(f, "new", options), "");
    const struct stat after = StatOf(f);
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
  }
  EXPECT_EQ(TempFolder::Read(f), "new");
}

TEST(Writer, ANewFileGetsTheUsualMode) {
  TempFolder t;
  const mode_t mask = umask(022);
  EXPECT_EQ(Write(t.File("fresh"), "x"), "");
  EXPECT_EQ(Write(t.File("fresh-named"), "x", WriteOptions{false, false}), "");
  umask(mask);
  EXPECT_EQ(StatOf(t.File("fresh")).st_mode & 07777, 0644u);
  EXPECT_EQ(StatOf(t.File("fresh-named")).st_mode & 07777, 0644u);
}

// A folder the user cannot write to: a writable file in it is overwritten in
// place (a rename there cannot work), a read-only one is refused, and a new
// file cannot be made.
TEST(Writer, AFolderThatCannotBeWrittenFallsBackToWritingInPlace) {
  TempFolder t;
  chmod(t.path().c_str(), 0755);
  const std::string folder = t.File("locked");
  fs::create_directory(folder);
  const std::string f = folder + "/f.zon", ro = folder + "/ro.zon";
  TempFolder::Write(f, "old contents, longer than the new");
  TempFolder::Write(ro, "old");
  chmod(f.c_str(), 0666);
  chmod(ro.c_str(), 0444);
  chmod(folder.c_str(), 0555);
  const ino_t inode = StatOf(f).st_ino;
  // A sticky folder (like /tmp): another user's writable file there can be
  // written but not replaced.
  const std::string sticky = t.File("sticky"), shared = t.File("sticky/shared.map");
  fs::create_directory(sticky);
  chmod(sticky.c_str(), 01777);
  TempFolder::Write(shared, "old");
  chmod(shared.c_str(), 0666);
  const struct stat shared_before = StatOf(shared);
  std::string result = test::InChild([&]() -> std::string {
    if (std::string e = Write(shared, "shared"); !e.empty()) return "sticky folder: " + e;
    if (std::string e = Write(f, "new"); !e.empty()) return "writable file: " + e;
    if (std::string e = Write(f, "newer", WriteOptions{false, false}); !e.empty()) return "named: " + e;
    if (Write(ro, "new") != "Cannot write '" + ro + "': the file is read-only.") return "read-only file written";
    std::string e = Write(folder + "/new.zon", "x");
    if (e != "Cannot create a file in '" + folder + "': Permission denied.") return "new file: " + e;
    return {};
  });
  chmod(folder.c_str(), 0755);
  EXPECT_EQ(result, "");
  EXPECT_EQ(TempFolder::Read(f), "newer");
  EXPECT_EQ(StatOf(f).st_ino, inode);
  EXPECT_EQ(StatOf(f).st_mode & 07777, 0666u);
  EXPECT_EQ(TempFolder::Read(ro), "old");
  EXPECT_TRUE(Temporaries(folder).empty());
  EXPECT_EQ(TempFolder::Read(shared), "shared");
  EXPECT_EQ(StatOf(shared).st_uid, shared_before.st_uid);
  EXPECT_TRUE(Temporaries(sticky).empty());
}

// A small file system of our own, filled to the brim.
class FullFileSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    chmod(t_.path().c_str(), 0755);
    mount_ = t_.File("fs");
    fs::create_directory(mount_);
    if (mount("zonemark-test", mount_.c_str(), "tmpfs", 0, "size=256k,mode=0777") != 0)
      GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) umount2(mount_.c_str(), MNT_DETACH);
  }
  // Fills the file system until no byte more fits.
  void Fill() {
    int fd = open((mount_ + "/filler").c_str(), O_WRONLY | O_CREAT, 0600);
    std::string block(4096, 'f');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    while (write(fd, "f", 1) > 0) {
    }
    close(fd);
  }
  TempFolder t_;
  std::string mount_;
  bool mounted_ = false;
};

TEST_F(FullFileSystem, ASaveThatDoesNotFitLeavesTheOldFileAndNoTemporary) {
  const std::string f = mount_ + "/project.zon";
  const std::string old(8192, 'o');
  TempFolder::Write(f, old);
  chmod(f.c_str(), 0666);
  Fill();
  const std::string bigger(64 * 1024, 'n');
  for (WriteOptions options : {WriteOptions{}, WriteOptions{false, false}}) {
    const std::string e = Write(f, bigger, options);
    EXPECT_NE(e.find("No space left on device"), std::string::npos) << e;
    EXPECT_EQ(TempFolder::Read(f), old);
    EXPECT_TRUE(Temporaries(mount_).empty());
  }
  // Writing in place (the folder cannot be written to) claims the space
  // before touching the file.
  chmod(mount_.c_str(), 0555);
  std::string result = test::InChild([&] { return Write(f, bigger); });
  chmod(mount_.c_str(), 0777);
  EXPECT_NE(result.find("No space left on device"), std::string::npos) << result;
  EXPECT_EQ(TempFolder::Read(f), old);
}

// --- Temporary files ---------------------------------------------------------

TEST(Writer, TemporaryNamesAreRecognised) {
  EXPECT_TRUE(IsTemporaryName(".zonemark-123-aZ09xY"));
  EXPECT_TRUE(IsTemporaryName(".zonemark-123-build-7.example.org-aZ09xY"));
  EXPECT_TRUE(IsTemporaryName(".zonemark-123-" + ThisHostTag() + "-aZ09xY"));
  for (const char* other : {".zonemark-aZ09xY", ".zonemark-123-aZ09x", ".zonemark-123-aZ09xY~", ".zonemark-x-aZ09xY",
                            "zonemark-123-aZ09xY", ".zonemark-123-aZ.9xY", ".zonemark--aZ09xY",
                            ".zonemark-123-host-aZ09x", ".zonemark-123-ho st-aZ09xY", ".zonemark-123--aZ09xY"})
    EXPECT_FALSE(IsTemporaryName(other)) << other;
}

// Sets a file's modification time `age` into the past.
void MakeOlder(const std::string& path, std::chrono::seconds age) {
  const timespec times[2] = {{time(nullptr) - age.count(), 0}, {time(nullptr) - age.count(), 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// A process id that belonged to a process which has ended.
pid_t DeadProcessId() {
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) _exit(0);
  waitpid(pid, nullptr, 0);
  return pid;
}

TEST(Writer, TemporariesOfEndedProcessesAreRemovedWhenTheFolderIsWritten) {
  TempFolder t;
  const std::string host = ThisHostTag();
  const std::string dead_pid = std::to_string(DeadProcessId());
  const std::string dead = ".zonemark-" + dead_pid + "-" + host + "-Ab12Cd";
  const std::string alive = ".zonemark-" + std::to_string(getppid()) + "-" + host + "-Ab12Cd";
  const std::string own = ".zonemark-" + std::to_string(getpid()) + "-" + host + "-Ab12Cd";
  // The same dead process id on another machine sharing the folder, and one
  // of an older version that named no host: their owners cannot be asked.
  const std::string other_host = ".zonemark-" + dead_pid + "-" + host + "x-Ab12Cd";
  const std::string no_host = ".zonemark-" + dead_pid + "-Ab12Cd";
  // Made here by a process now gone, but moments ago.
  const std::string young = ".zonemark-" + dead_pid + "-" + host + "-Ef34Gh";
  const std::vector<std::string> others = {".zonemark-notes", dead + "x", "keep.txt"};
  for (const std::string& n : {dead, alive, own, other_host, no_host}) {
    TempFolder::Write(t.File(n), "partial");
    MakeOlder(t.File(n), std::chrono::minutes(2));
  }
  TempFolder::Write(t.File(young), "partial");
  for (const std::string& n : others) TempFolder::Write(t.File(n), "mine");
  const std::string dead_folder = ".zonemark-" + dead_pid + "-" + host + "-Dir123";
  fs::create_directory(t.File(dead_folder));
  MakeOlder(t.File(dead_folder), std::chrono::minutes(2));
  ASSERT_EQ(Write(t.File("project.zon"), "x"), "");
  EXPECT_FALSE(fs::exists(t.File(dead)));
  for (const std::string& n : {alive, own, other_host, no_host, young}) EXPECT_TRUE(fs::exists(t.File(n))) << n;
  for (const std::string& n : others) EXPECT_EQ(TempFolder::Read(t.File(n)), "mine") << n;
  EXPECT_TRUE(fs::is_directory(t.File(dead_folder))) << "only files are removed";
}

class WriterKilled : public ::testing::TestWithParam<bool> {};

// Saves killed at random moments leave the old file whole (or the new one
// whole), and no temporary file outlives the next save in that folder.
TEST_P(WriterKilled, LeavesAWholeFileAndNoTemporary) {
  WriteOptions options;
  options.unnamed_temporary = GetParam();
  TempFolder t;
  const std::string f = t.File("project.zon");
  const std::string a(1 << 20, 'a'), b(1 << 20, 'b');
  TempFolder::Write(f, a);
  int left_over = 0;
  test::KillDuringWrites(
      30, std::chrono::microseconds(50000),
      [&] {
        for (int i = 0;; ++i) WriteFileAtomically(f, i % 2 ? a : b, nullptr, options);
      },
      [&](int round) {
        const std::string now = TempFolder::Read(f);
        EXPECT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes";
        if (!Temporaries(t.path()).empty()) ++left_over;
        // The next save in the folder, a minute later, clears what a killed
        // one left.
        for (const std::string& n : Temporaries(t.path())) MakeOlder(t.File(n), std::chrono::minutes(2));
        ASSERT_EQ(Write(t.File("other.zon"), "x", options), "");
        EXPECT_TRUE(Temporaries(t.path()).empty()) << "round " << round;
      });
  const int probe = open(t.path().c_str(), O_TMPFILE | O_WRONLY, 0600);
  if (probe >= 0) close(probe);
  if (options.unnamed_temporary && probe >= 0) {
    // Only the moment between naming the finished file and renaming it can
    // leave a name behind.
    EXPECT_LE(left_over, 3);
  }
  RecordProperty("left_over", left_over);
}

INSTANTIATE_TEST_SUITE_P(Temporary, WriterKilled, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Unnamed" : "Named"; });

// --- Reading ---------------------------------------------------------------

TEST(Reader, ReadsByTheFileNotByTheLimit) {
  TempFolder t;
  TempFolder::Write(t.File("small"), "abc");
  std::string out;
  bool truncated = true;
  ASSERT_TRUE(ReadFileLimited(t.File("small"), 64u << 20, out, &truncated));
  EXPECT_EQ(out, "abc");
  EXPECT_FALSE(truncated);
  EXPECT_LT(out.capacity(), 64u << 10) << "the buffer follows the file's size";

  // A file that reports no size still reads whole.
  ASSERT_TRUE(ReadFileLimited("/proc/self/status", 1 << 20, out, &truncated));
  EXPECT_NE(out.find("Pid:"), std::string::npos);
  EXPECT_FALSE(truncated);

  const std::string big(100000, 'x');
  TempFolder::Write(t.File("big"), big);
  ASSERT_TRUE(ReadFileLimited(t.File("big"), 99999, out, &truncated));
  EXPECT_EQ(out.size(), 99999u);
  EXPECT_TRUE(truncated);
  ASSERT_TRUE(ReadFileLimited(t.File("big"), 100000, out, &truncated));
  EXPECT_EQ(out, big);
  EXPECT_FALSE(truncated);
  ASSERT_TRUE(ReadFileLimited(t.File("big"), 0, out, &truncated));
  EXPECT_EQ(out, "");
  EXPECT_TRUE(truncated);
}

TEST(Reader, APipeOrAFolderIsNotReadAndNothingWaits) {
  TempFolder t;
  ASSERT_EQ(mkfifo(t.File("pipe").c_str(), 0600), 0);
  std::string out = "stale";
  EXPECT_FALSE(ReadFileLimited(t.File("pipe"), 100, out));
  EXPECT_EQ(out, "");
  EXPECT_FALSE(ReadFileLimited(t.path(), 100, out));
  EXPECT_FALSE(ReadFileLimited(t.File("missing"), 100, out));
  EXPECT_FALSE(ReadFileLimited("", 100, out));
}

}  // namespace
}  // namespace zm
