// Runs zonemark-compile as a process on the project fixtures.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "core/compile/compile_text.h"
#include "run_process.h"

namespace zm {
namespace {

namespace fs = std::filesystem;

// Path of the compiler executable, fixed at build time by the ZONEMARK_COMPILE_EXE macro; every
// Run puts it in front of the test's arguments.
const std::string kExe = ZONEMARK_COMPILE_EXE;
// Folder of the compile fixtures with a trailing slash, so a fixture name can be appended
// directly, as in kFixtures + "shop.zon".
const std::string kFixtures = std::string(ZONEMARK_FIXTURES) + "/compile/";

// Each test gets its own fresh temporary folder, which is also where relative paths such as
// "out.html" or "shop.map" are checked, so the compiler is run with that folder as its working
// directory.
class CliProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place and creates the folder, so the array must be
    // writable and not a string literal.
    char name[] = "/tmp/zm_cli_testXXXXXX";
    // ASSERT_NE in SetUp ends the test before dir_ is set if the folder cannot be made.
    ASSERT_NE(mkdtemp(name), nullptr);
    dir_ = name;
  }
  // Removes the folder with everything the test or the compiler wrote into it, including FIFOs,
  // devices and symbolic links.
  void TearDown() override { fs::remove_all(dir_); }

  // A copy of a fixture in the test's own folder.
  std::string Copy(const std::string& fixture) {
    // copy_file with default options throws if the target already exists, so each fixture can be
    // copied only once per test.
    fs::copy_file(kFixtures + fixture, dir_ + "/" + fixture);
    return dir_ + "/" + fixture;
  }

  test::ProcessResult Run(std::vector<std::string> args) {
    // The executable goes first so that args becomes a full argv; an empty vector runs the program
    // with no arguments at all.
    args.insert(args.begin(), kExe);
    // dir_ is passed alongside the arguments, and the tests look for relative outputs under dir_,
    // so it is the process's working directory.
    return test::RunProcess(args, dir_);
  }

  // Absolute path of the per-test folder, set in SetUp and removed in TearDown.
  std::string dir_;
};

// Ends every line, the last one included, with CR LF, as the classic HTML outputs expect;
// CrLf({"a", ""}) gives "a\r\n\r\n".
std::string CrLf(std::initializer_list<std::string> lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

// Ends every line with LF and then adds a single CR LF after the last one, as the expected map
// outputs are built; Lf({"a", "b"}) gives "a\nb\n\r\n".
std::string Lf(std::initializer_list<std::string> lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s + "\r\n";
}

// Uses both the separate-value and the "=" spelling of options, so every run that includes it
// checks both ways of parsing.
const std::vector<std::string> kShopAttributes = {"--alt", "Our shop", "--hspace=5", "--align", "left"};

// The exact client-side HTML for shop.zon with kShopAttributes; with_target adds the circle's
// TARGET, which the old-layout fixtures do not have.
std::string ClientExample(bool with_target) {
  return CrLf({"<IMG SRC=\"shop.gif\" USEMAP=\"#shop\" ALT=\"Our shop\" HSPACE=5 BORDER=0 ALIGN=left>", "",
               HtmlCreditComment(), HtmlAddressComment(), "<MAP NAME=\"shop\">",
               "<AREA SHAPE=RECT COORDS=\"10, 20,110, 70\" HREF=\"products.htm\">",
               std::string("<AREA SHAPE=CIRCLE COORDS=\" 130, 130, 30\" HREF=\"contact.htm\"") +
                   (with_target ? " TARGET=\"main\">" : ">"),
               "<AREA SHAPE=POLYGON COORDS=\" 20, 100, 80, 100, 50, 150, 20, 100\" HREF=\"map.htm\">", "</MAP>"});
}

// Compares each classic format's output for the same project byte for byte, along with the exit
// code and, for the first run, an empty standard error.
TEST_F(CliProcess, WorkedExamplesByteForByte) {
  std::string shop = Copy("shop.zon");
  std::vector<std::string> client = kShopAttributes;
  client.push_back(shop);
  test::ProcessResult r = Run(client);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, ClientExample(true));
  EXPECT_EQ(r.err, "");

  // The NCSA map file gives the circle as centre and a point on its edge: centre 130,130 with
  // radius 30 becomes "130,130 130,100".
  r = Run({"--format", "ncsa", shop});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, Lf({MapCreditComment(), MapAddressComment(), "default  index.htm",
                       "rectangle  products.htm  10,20 110,70", "circle  contact.htm  130,130 130,100",
                       "polygon  map.htm  20,100 80,100 50,150 20,100"}));

  r = Run({"--format=cern", shop});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, Lf({"default  index.htm", "rect  (10, 20) (110, 70)  products.htm",
                       "circ  (130, 130)  30  contact.htm", "poly  (20, 100) (80, 100) (50, 150) (20, 100)  map.htm"}));

  // The anchor format writes the image as a server-side ISMAP link; --script-path is joined with
  // the map file name taken from the project's name, which gives "/cgi-bin/imagemap/shop.map".
  std::vector<std::string> anchor = kShopAttributes;
  anchor.insert(anchor.end(), {"--format", "anchor", "--script-path", "/cgi-bin/imagemap", shop});
  r = Run(anchor);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, CrLf({HtmlCreditComment(), HtmlAddressComment(),
                         "<!-- Please enter the path to your map server script and your full map file path name. -->",
                         "<!-- e.g <A HREF=\"/cgi-bin/htimage/~pellwick/test.map\"> -->",
                         "<!-- where '/cgi-bin/htimage' is the script path and '/~pellwick/test.map' is the map "
                         "file path -->",
                         "", "<A HREF=\"/cgi-bin/imagemap/shop.map\">",
                         "<IMG SRC=\"shop.gif\" ALT=\"Our shop\" HSPACE=5 BORDER=0 ALIGN=left ISMAP>", "</A>"}));

  // --map-file-title takes the place of the whole HREF, and without kShopAttributes the IMG keeps
  // only SRC, BORDER=0 and ISMAP.
  r = Run({"--format", "anchor", "--map-file-title", "other.map", shop});
  EXPECT_NE(r.out.find("<A HREF=\"other.map\">\r\n<IMG SRC=\"shop.gif\" BORDER=0 ISMAP>\r\n"), std::string::npos);
}

// A GIF header is all the size reader needs.
void WriteGifHeader(const std::string& path, int width, int height) {
  // Writes the six-byte signature and then width and height as 16-bit little-endian values; 640
  // becomes the bytes 0x80 and 0x02, and 480 becomes 0xE0 and 0x01.
  std::ofstream(path, std::ios::binary) << "GIF89a" << char(width & 0xFF) << char(width >> 8) << char(height & 0xFF)
                                        << char(height >> 8);
}

// The size of the image comes from the header written beside the project, and the checker's
// findings go to standard error as one line each, in the order N2, N1, W1.
TEST_F(CliProcess, Html5WorkedExampleWithFindingsOnStandardError) {
  std::string shop = Copy("shop_texts.zon");
  WriteGifHeader(dir_ + "/shop.gif", 640, 480);
  std::vector<std::string> args = {"--format=html5"};
  args.insert(args.end(), kShopAttributes.begin(), kShopAttributes.end());
  args.push_back(shop);
  test::ProcessResult r = Run(args);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, test::ReadWholeFile(kFixtures + "worked_example.html"));
  // Standard error is compared as a whole, so any extra finding or a change in wording or order
  // fails this test.
  EXPECT_EQ(r.err, shop + ": note N2: a default URL is set; HTML has no place for it, so it is not written\n" +
                       shop + ": region 2 (circle): note N1: target \"main\" names a frame; frames are obsolete\n" +
                       shop + ": region 3 (polygon): warning W1: a URL but no alt; the HTML5 output uses \"Map\" "
                              "derived from it\n");
  // --image-size is taken over the image; without either, no width and height and a warning.
  r = Run({"--format", "html5", "--image-size", "320x200", shop});
  // With --image-size 320x200 and the 640x480 header still present, the given size wins; this run
  // has no --alt, so alt is empty.
  EXPECT_NE(r.out.find("alt=\"\" width=\"320\" height=\"200\" usemap=\"#shop\">"), std::string::npos) << r.out;
  // Once the picture is removed and no --image-size is given, the img loses its width and height,
  // and both a general warning and finding W7 appear.
  fs::remove(dir_ + "/shop.gif");
  r = Run({"--format", "html5", shop});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.out.find("<img src=\"shop.gif\" alt=\"\" usemap=\"#shop\">"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("zonemark-compile: warning: the size of the image 'shop.gif' is unknown (give --image-size "
                       "WxH); the img element has no width and height."),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("warning W7: the image has no alt"), std::string::npos) << r.err;
}

TEST_F(CliProcess, ResponsiveFormsMatchTheirGoldenFiles) {
  std::string shop = Copy("shop_texts.zon");
  WriteGifHeader(dir_ + "/shop.gif", 640, 480);
  struct Case {
    const char* format;
    const char* golden;
  };
  // Each format is checked against its own golden file and, like html5, must still report the
  // checker's findings on standard error.
  for (const Case& c : {Case{"svg", "worked_example_svg.html"}, Case{"html5-responsive", "worked_example_responsive.html"}}) {
    std::vector<std::string> args = {std::string("--format=") + c.format};
    args.insert(args.end(), kShopAttributes.begin(), kShopAttributes.end());
    args.push_back(shop);
    test::ProcessResult r = Run(args);
    EXPECT_EQ(r.exit_code, 0) << c.format << r.err;
    EXPECT_EQ(r.out, test::ReadWholeFile(kFixtures + c.golden)) << c.format;
    // The checker's findings as for html5.
    EXPECT_NE(r.err.find("region 3 (polygon): warning W1"), std::string::npos) << c.format << r.err;
  }
}

// svg refuses to compile without an image size, exiting 2 with nothing on standard output;
// html5-responsive goes ahead in the same case.
TEST_F(CliProcess, SvgRefusesWithoutTheImageSize) {
  std::string shop = Copy("shop_texts.zon");
  const std::string out = dir_ + "/out.html";
  // No shop.gif exists in the folder and no --image-size is given, so the size cannot be known.
  test::ProcessResult r = Run({"--format", "svg", "-o", out, shop});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("format 'svg' needs the size of the image 'shop.gif'"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("--image-size"), std::string::npos) << r.err;
  // The refusal comes before -o is opened, so the output file is never created.
  EXPECT_FALSE(fs::exists(out));
  // The rescaling map does without: natural size, with a warning, as html5.
  r = Run({"--format", "html5-responsive", shop});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("<img src=\"shop.gif\" alt=\"\" usemap=\"#shop\" style=\"max-width: 100%; height: auto\">"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.err.find("the img element has no width and height"), std::string::npos) << r.err;
  // The viewBox is offset by 0.5: a 20x10 size gives "0.5 0.5 20 10".
  r = Run({"--format", "svg", "--image-size=20x10", shop});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("<svg viewBox=\"0.5 0.5 20 10\""), std::string::npos) << r.out;
}

// The stored texts do not match the records, so they are ignored with a warning, while the
// region's own data, such as its URL products2.htm, is still compiled.
TEST_F(CliProcess, TextsWrittenForOtherRecordsAreDroppedWithANotice) {
  std::string stale = Copy("shop_stale_texts.zon");
  test::ProcessResult r = Run({"--format", "html5", "--image-size=640x480", stale});
  EXPECT_EQ(r.exit_code, 0);
  // rfind(x, 0) == 0 is a starts-with test, so the notice must be the first line on standard
  // error.
  EXPECT_EQ(r.err.rfind("zonemark-compile: warning: Alternative texts stored in this file belong to an older version "
                        "of it and were not loaded.\n",
                        0),
            0u)
      << r.err;
  EXPECT_NE(r.out.find("href=\"products2.htm\" alt=\"Products2\">"), std::string::npos) << r.out;
  // The classic output of the same file is what it always was.
  r = Run({stale});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.out.find("HREF=\"products2.htm\">"), std::string::npos);
}

// Exit code 3 means lint failed: errors always fail, warnings fail only with --strict, and notes
// never fail; findings are written to standard output.
TEST_F(CliProcess, LintExitCodes) {
  std::string shop = Copy("shop_texts.zon");
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::vector<std::string> codes;  // the findings' codes in order
  };
  const Case cases[] = {
      // Notes and warnings: a pass unless --strict.
      {{"--lint", "--image-size=640x480", "--alt=Our shop"}, 0, {"N2", "N1", "W1"}},
      {{"--lint", "--strict", "--image-size=640x480", "--alt=Our shop"}, 3, {"N2", "N1", "W1"}},
      // Without the default URL a warning is still left.
      {{"--lint", "--strict", "--image-size=640x480", "--alt=Our shop", "--default-url="}, 3, {"N1", "W1"}},
      // An error fails with or without --strict.
      {{"--lint", "--image-size=640x480", "--alt=Our shop", "--map-name=our shop"}, 3, {"E1", "N2", "N1", "W1"}},
      // A region outside a small image: E3.
      {{"--lint", "--image-size=40x30", "--alt=Our shop"}, 3, {"N2", "W10", "E3", "N1", "E3", "W1"}},
  };
  // Each case appends the project path to its arguments; args[1] and args[2] in the failure
  // message identify the case.
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back(shop);
    test::ProcessResult r = Run(args);
    EXPECT_EQ(r.exit_code, c.exit_code) << args[1] << " " << args[2] << "\n" << r.out << r.err;
    std::vector<std::string> codes;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
      // Every output line must start with the project path and ": ", so the compiler writes
      // nothing else to standard output in lint mode.
      ASSERT_EQ(line.rfind(shop + ": ", 0), 0u) << line;
      // Each line ends in the name of its finding's help page.
      const std::size_t help = line.rfind(" (help: check-");
      ASSERT_NE(help, std::string::npos) << line;
      // Cuts the help suffix so that the last ": " is the one after the code.
      line.erase(help);
      std::size_t colon = line.rfind(": ");
      // The code is the word between the space before that colon and the colon. For "p: note N2: a
      // default URL is set", colon is found after "N2", the previous space is just before it, and
      // "N2" is extracted.
      std::size_t code = line.rfind(' ', colon - 1) + 1;
      codes.push_back(line.substr(code, colon - code));
    }
    EXPECT_EQ(codes, c.codes) << r.out;
  }
  // Notes never count, not even with --strict.
  test::ProcessResult r = Run({"--lint", "--strict", "--image-size=640x480", "--alt=Our shop", Copy("shop_notes.zon")});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 2) << r.out;
}

// Each finding of --lint ends in the name of its help page, the code in small letters.
TEST_F(CliProcess, LintLinesNameTheirHelpPage) {
  // "our shop" has a space, which gives error E1, so the run fails with exit 3 and all three kinds
  // of finding appear.
  test::ProcessResult r =
      Run({"--lint", "--image-size=640x480", "--map-name=our shop", "--alt=Our shop", Copy("shop_texts.zon")});
  EXPECT_EQ(r.exit_code, 3) << r.err;
  const std::pair<const char*, const char*> expected[] = {
      {"error E1: ", " (help: check-e1)"}, {"note N2: ", " (help: check-n2)"}, {"warning W1: ", " (help: check-w1)"}};
  for (const auto& [finding, help] : expected) {
    const std::size_t at = r.out.find(finding);
    ASSERT_NE(at, std::string::npos) << finding << "\n" << r.out;
    // Takes the finding's line from its label up to the next newline; the help suffix must be at
    // the end of that line.
    const std::string line = r.out.substr(at, r.out.find('\n', at) - at);
    EXPECT_TRUE(line.ends_with(help)) << line;
  }
}

// Old file layouts compile to the same client HTML apart from targets, and reading them never
// changes the file on disk.
TEST_F(CliProcess, OldLayoutsAreReadAndLeftUnchanged) {
  for (const char* fixture : {"shop_v111.zon", "shop_unversioned.zon"}) {
    std::string path = Copy(fixture);
    std::string before = test::ReadWholeFile(path);
    std::vector<std::string> args = kShopAttributes;
    args.insert(args.end(), {"--map-name", "shop", path});
    test::ProcessResult r = Run(args);
    EXPECT_EQ(r.exit_code, 0) << fixture << r.err;
    EXPECT_EQ(r.out, ClientExample(false)) << fixture;  // old layouts have no targets
    // Compiling with -o absent must leave the project byte for byte unchanged, so the reader does
    // not upgrade or rewrite it.
    EXPECT_EQ(test::ReadWholeFile(path), before) << fixture;

    // Without a map name the project's (empty) one is compiled, with a warning.
    r = Run({path});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_NE(r.out.find("USEMAP=\"#\""), std::string::npos);
    EXPECT_NE(r.err.find("map name is empty"), std::string::npos) << r.err;
    r = Run({"--format", "ncsa", path});
    EXPECT_NE(r.err.find("default URL is empty"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("default"), std::string::npos);
    EXPECT_EQ(test::ReadWholeFile(path), before) << fixture;
  }
}

// Count of the places `needle` occurs in `text`.
int Occurrences(const std::string& text, const std::string& needle) {
  int n = 0;
  // The search resumes one character after each match, so overlapping matches are counted:
  // Occurrences("aaa", "aa") is 2.
  for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

// The shop project with one record replaced by a text item.
std::string WithTextRecord(std::string bytes, int item, const std::string& text) {
  // A project is read as 128-byte records; the new record is zero-filled, with the text's length
  // in byte 0 and the text from byte 2.
  std::string record(128, '\0');
  // The length fits in one byte, so texts are expected to stay under 256 characters.
  record[0] = static_cast<char>(text.size());
  record.replace(2, text.size(), text);
  // item is 1-based: item 17 replaces bytes 2048 to 2175. The tests rely on items 3, 4, 5, 7, 17
  // and 18 being the image name, default URL, map name, region 1's URL, and region 2's URL and
  // target, as their expected outputs show.
  return bytes.replace(128 * (item - 1), 128, record);
}

// The editor's verdict, and messages that name the program, the file and the reason.
TEST_F(CliProcess, UnreadableProjectsExitOneAndWriteNothing) {
  // Read failures exit 1 with exactly one line on standard error, write nothing to standard output
  // or to -o, and leave the file as it was.
  const std::string shop = test::ReadWholeFile(kFixtures + "shop.zon");
  // A project whose first two records are replaced by the texts "1.12" and "Begin" must be
  // refused.
  std::string v112 = WithTextRecord(WithTextRecord(shop, 1, "1.12"), 2, "Begin");
  // A 143-byte file, one full 128-byte record and part of a second, filled with 0x55 except the
  // first two bytes of each record; it must be refused.
  std::string brush(143, '\x55');
  brush[0] = brush[1] = brush[128] = brush[129] = '\0';
  // A folder with a project's name, to reach the system's "Is a directory" error.
  fs::create_directory(dir_ + "/folder.zon");
  struct Case {
    std::string name;
    std::optional<std::string> bytes;  // nullopt: a fixture of that name, or no file
    std::string message;               // after "zonemark-compile: " and the quoted path
  };
  const Case cases[] = {
      {"not_a_project.zon", std::nullopt, " is not a valid Zonemark project: "},
      {"shop_truncated.zon", std::nullopt, " is not a valid Zonemark project: region 2 is cut short.\n"},
      {"missing.zon", std::nullopt, ": No such file or directory\n"},
      {"folder.zon", std::nullopt, ": Is a directory\n"},
      {"v112.zon", v112, " is not a valid Zonemark project: "},
      {"brush.zon", brush, " is not a valid Zonemark project: "},
  };
  for (const auto& c : cases) {
    std::string path = dir_ + "/" + c.name;
    // Cases with bytes are written as they are; the others come from a fixture when one exists,
    // otherwise no file exists, as for missing.zon.
    if (c.bytes) std::ofstream(path, std::ios::binary) << *c.bytes;
    else if (fs::exists(kFixtures + c.name)) Copy(c.name);
    // A directory or missing path has no content to compare, so the check after the run is skipped
    // for it.
    const std::string before = fs::is_regular_file(path) ? test::ReadWholeFile(path) : "";
    test::ProcessResult r = Run({"-o", "out.html", path});
    EXPECT_EQ(r.exit_code, 1) << c.name;
    // Messages from the system start with ':' and follow "cannot read 'path'"; the project's own
    // reasons follow just "'path'".
    const std::string prefix = c.message[0] == ':' ? "zonemark-compile: cannot read '" : "zonemark-compile: '";
    EXPECT_EQ(r.err.rfind(prefix + path + "'" + c.message, 0), 0u) << c.name << ": " << r.err;
    // Exactly one newline: the reason is a single line, with nothing printed before or after it.
    EXPECT_EQ(Occurrences(r.err, "\n"), 1) << r.err;
    EXPECT_EQ(r.out, "");
    // The -o target is relative, so it lands in dir_; it must not exist, not even empty.
    EXPECT_FALSE(fs::exists(dir_ + "/out.html")) << c.name;
    if (fs::is_regular_file(path)) {
      EXPECT_EQ(test::ReadWholeFile(path), before) << c.name;
    }
  }
}

TEST_F(CliProcess, WriteFailureNamesTheFileOnce) {
  // The folder in the output path does not exist, so opening the output fails with the system's
  // reason.
  test::ProcessResult r = Run({"-o", dir_ + "/no/such/folder/out.html", Copy("shop.zon")});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err.rfind("zonemark-compile: ", 0), 0u) << r.err;
  EXPECT_EQ(Occurrences(r.err, dir_ + "/no/such/folder"), 1) << r.err;
  // "annot" matches both "cannot" and "Cannot", so this checks that the failure is reported only
  // once, in either case.
  EXPECT_EQ(Occurrences(r.err, "annot"), 1) << r.err;
  EXPECT_NE(r.err.find("No such file or directory"), std::string::npos) << r.err;
}

// Where -o points decides how it is written: '-' is standard output, a
// device is written into, a read-only file or a link loop is refused with
// one line naming the program, the file and the reason.
TEST_F(CliProcess, OutputTargetsKeepTheirNature) {
  const std::string shop = Copy("shop.zon");
  // The expected bytes come from a plain run to standard output; writing to "-" must produce the
  // same.
  const std::string expected = Run({shop}).out;
  ASSERT_FALSE(expected.empty());
  for (const char* dash : {"-", "--output=-"}) {
    // "--output=-" is one argument and dash[1] is nonzero for it; the plain "-" is given as the
    // value of -o.
    test::ProcessResult r = dash[1] ? Run({dash, shop}) : Run({"-o", dash, shop});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, expected);
    // "-" must not be taken as a file name, so no file called "-" may appear in dir_.
    EXPECT_FALSE(fs::exists(dir_ + "/-"));
  }

  const std::string device = dir_ + "/nulldev";
  // mknod needs privileges the test may not have; if it fails, that part of the test is skipped.
  if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    test::ProcessResult r = Run({"-o", "nulldev", shop});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(fs::is_character_file(device));
  }

  const std::string read_only = dir_ + "/ro.html";
  std::ofstream(read_only) << "old";
  // Leaves only read permission, so writing fails while the old content "old" must stay.
  fs::permissions(read_only, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  test::ProcessResult r = Run({"-o", read_only, shop});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "zonemark-compile: cannot write '" + read_only + "': the file is read-only.\n");
  EXPECT_EQ(test::ReadWholeFile(read_only), "old");

  // The link points to its own name, so resolving it loops; the link must still exist afterwards.
  fs::create_symlink("loop", dir_ + "/loop");
  r = Run({"-o", dir_ + "/loop", shop});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "zonemark-compile: cannot write '" + dir_ + "/loop': its symbolic links form a loop.\n");
  EXPECT_TRUE(fs::is_symlink(dir_ + "/loop"));
}

// A pipe whose reader takes one byte and leaves: the write fails with the
// system's reason and the compiler exits 1, instead of dying by SIGPIPE.
TEST_F(CliProcess, APipeWhoseReaderLeavesEarlyIsAWriteFailure) {
  const std::string project = dir_ + "/big.zon.json";
  // The one-megabyte blob in "ext" is kept through to the json output, which makes that output far
  // larger than the reader's single byte.
  std::ofstream(project) << "{\"format\": \"zonemark-project\", \"version\": 1, \"image\": \"shop.gif\", "
                            "\"regions\": [{\"kind\": \"rect\", \"url\": \"a.htm\", \"top\": 0, \"left\": 0, "
                            "\"height\": 15, \"width\": 15, \"ext\": {\"blob\": \""
                         << std::string(1 << 20, 'x') << "\"}}]}\n";
  const std::string fifo = dir_ + "/pipe";
  // A FIFO as -o lets the test control when the reading end goes away.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO for reading blocks until a writer opens it, so the thread waits for the
  // compiler, reads one byte, and closes the reading end.
  std::thread reader([&] {
    int fd = open(fifo.c_str(), O_RDONLY);
    char byte;
    if (fd >= 0) {
      (void)!read(fd, &byte, 1);
      close(fd);
    }
  });
  // Run must come before join: the reader stays blocked in open until the compiler opens the FIFO
  // for writing.
  test::ProcessResult r = Run({"--format", "json", "-o", fifo, project});
  reader.join();
  EXPECT_EQ(r.exit_code, 1) << r.err;
  // The system's text for the error is reported with a final period, and the FIFO itself is left
  // in place.
  EXPECT_EQ(r.err, "zonemark-compile: cannot write '" + fifo + "': Broken pipe.\n");
  EXPECT_TRUE(fs::is_fifo(fifo));
}

// A control character in a URL would split a map line or the HTML: the
// compile names the region and writes nothing. The Apache dialect escapes it.
TEST_F(CliProcess, AControlCharacterInAValueIsRefusedAndNothingIsWritten) {
  // Each case writes one bad text into a copy of shop.zon and either expects a refusal with exit 1
  // and no output file, or a successful compile when reason is empty.
  const std::string shop = test::ReadWholeFile(kFixtures + "shop.zon");
  struct Case {
    std::string format;
    int item;
    std::string text;
    std::string reason;  // empty: compiled
  };
  // In this table NCSA accepts a newline in a target and a quote is accepted only by html5; apache
  // compiles the CR LF URL as %0D%0A.
  const Case cases[] = {
      {"client", 17, "contact\r\n.htm", "region 2's URL holds a carriage return (0x0D)"},
      {"ncsa", 17, "contact\n.htm", "region 2's URL holds a line feed (0x0A)"},
      {"cern", 7, std::string("prod\0ucts.htm", 12), "region 1's URL holds a NUL character (0x00)"},
      {"client", 18, "main\n", "region 2's target holds a line feed (0x0A)"},
      {"ncsa", 4, "index\n.htm", "the default URL holds a line feed (0x0A)"},
      {"client", 5, "shop\t", "the map name holds a tab (0x09)"},
      {"ncsa", 18, "main\n", ""},
      {"apache", 17, "contact\r\n.htm", ""},
      {"html5", 17, "contact\n.htm", "region 2's URL holds a line feed (0x0A)"},
      // A quote would end the classic HTML's attribute; HTML5 escapes it.
      {"client", 17, "x\" onmouseover=\"alert(1)",
       "region 2's URL holds a double quote (\"), which would break the compiled HTML; the html5 format escapes it"},
      {"ncsa", 4, "index\".htm",
       "the default URL holds a double quote (\"), which would break the compiled map file; the html5 format "
       "escapes it"},
      {"html5", 17, "x\" onmouseover=\"alert(1)", ""},
  };
  for (const Case& c : cases) {
    const std::string path = dir_ + "/damaged.zon";
    // The same path is written over for each case; WithTextRecord works on a copy of the fixture
    // bytes.
    std::ofstream(path, std::ios::binary) << WithTextRecord(shop, c.item, c.text);
    // Removes the previous case's output so the exists check below sees only this case.
    fs::remove(dir_ + "/out");
    std::vector<std::string> args = {"--format", c.format, "-o", "out", path};
    // html5 needs a size, and with no picture present the size warning would add to standard
    // error, which the failing cases compare whole.
    if (c.format == "html5") args.insert(args.begin(), {"--image-size", "640x480"});
    test::ProcessResult r = Run(args);
    if (c.reason.empty()) {
      EXPECT_EQ(r.exit_code, 0) << c.format << ": " << r.err;
      if (c.format == "apache") {
        // Apache writes control characters percent-encoded, so CR LF becomes %0D%0A.
        EXPECT_NE(test::ReadWholeFile(dir_ + "/out").find("contact%0D%0A.htm"), std::string::npos);
      }
      continue;
    }
    EXPECT_EQ(r.exit_code, 1) << c.format << " " << c.item;
    // Standard error is compared whole: the reason names the region and the field, and the line
    // ends with "Nothing was written.".
    EXPECT_EQ(r.err, "zonemark-compile: cannot compile '" + path + "': " + c.reason + ". Nothing was written.\n");
    EXPECT_FALSE(fs::exists(dir_ + "/out")) << c.format << " " << c.item;
  }
}

// --lint fails where the compile of the format named (client by default) would.
TEST_F(CliProcess, LintFailsWhereTheCompileWould) {
  // Lint is judged by the rules of the --format given, client by default: a double quote is error
  // E6 for client but allowed for html5.
  const std::string shop = test::ReadWholeFile(kFixtures + "shop.zon");
  struct Case {
    std::vector<std::string> args;
    std::string url;
    int exit_code;
    std::string line;  // the error reported, or empty
  };
  const Case cases[] = {
      {{"--lint"}, "contact\n.htm", 3, "region 2 (circle): error E5: the URL holds a line feed (0x0A)"},
      {{"--lint", "--format", "html5"}, "contact\n.htm", 3,
       "region 2 (circle): error E5: the URL holds a line feed (0x0A)"},
      {{"--lint"}, "contact\".htm", 3,
       "region 2 (circle): error E6: the URL holds a double quote (\"), which would break the compiled HTML; the "
       "HTML5 output escapes it"},
      {{"--lint", "--format", "html5"}, "contact\".htm", 0, ""},
  };
  for (const Case& c : cases) {
    const std::string path = dir_ + "/lint.zon";
    // Item 17 is region 2's URL, as the expected lines show with "region 2 (circle)".
    std::ofstream(path, std::ios::binary) << WithTextRecord(shop, 17, c.url);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--image-size", "640x480", path});
    test::ProcessResult r = Run(args);
    EXPECT_EQ(r.exit_code, c.exit_code) << r.out << r.err;
    if (!c.line.empty()) EXPECT_NE(r.out.find(path + ": " + c.line + " (help: check-"), std::string::npos) << r.out;
    std::size_t errors = 0;
    // Counts error lines; each case expects exactly one error, or none when line is empty.
    for (std::size_t at = r.out.find(": error "); at != std::string::npos; at = r.out.find(": error ", at + 1)) ++errors;
    EXPECT_EQ(errors, c.line.empty() ? 0u : 1u) << r.out;
  }
}

// A backslash in a name picked on this system is part of the name.
TEST_F(CliProcess, ImageNameKeepsItsBackslash) {
  // The image name is item 3; a backslash there stays as it is and is not treated as a path
  // separator.
  std::string path = dir_ + "/odd.zon";
  std::ofstream(path, std::ios::binary) << WithTextRecord(test::ReadWholeFile(kFixtures + "shop.zon"), 3,
                                                          "we\\ird.gif");
  // A file with that exact name must exist in dir_; it holds only the GIF signature.
  std::ofstream(dir_ + "/we\\ird.gif") << "GIF89a";
  test::ProcessResult r = Run({path});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // The output must begin with the IMG tag, with the backslash written as is.
  EXPECT_EQ(r.out.rfind("<IMG SRC=\"we\\ird.gif\"", 0), 0u) << r.out.substr(0, 60);
}

TEST_F(CliProcess, WrongEndItemCompilesWithAWarning) {
  // A project whose end item is wrong still compiles, with a warning, and its last region, the
  // polygon linking to map.htm, still appears.
  test::ProcessResult r = Run({Copy("shop_bad_end.zon")});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.err.find("warning"), std::string::npos);
  EXPECT_NE(r.out.find("HREF=\"map.htm\""), std::string::npos);
}

TEST_F(CliProcess, OutputFileHoldsTheSameBytesAndReplacesOldContent) {
  std::string shop = Copy("shop.zon");
  // The old content of 5000 bytes is longer than the map, so leftover bytes would show if the file
  // were not cut to the new length.
  std::ofstream(dir_ + "/shop.map") << std::string(5000, 'x');
  test::ProcessResult to_file = Run({"--format", "ncsa", "-o", "shop.map", shop});
  EXPECT_EQ(to_file.exit_code, 0) << to_file.err;
  EXPECT_EQ(to_file.out, "");
  // Output written with -o must equal what standard output gets, byte for byte.
  EXPECT_EQ(test::ReadWholeFile(dir_ + "/shop.map"), Run({"--format", "ncsa", shop}).out);
}

TEST_F(CliProcess, RefusesToWriteOverTheProject) {
  std::string shop = Copy("shop.zon");
  std::string before = test::ReadWholeFile(shop);
  // -o naming the project itself exits 1, and the project is left byte for byte unchanged.
  test::ProcessResult r = Run({"-o", shop, shop});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(test::ReadWholeFile(shop), before);
  // Nor over the picture the project names.
  std::ofstream(dir_ + "/shop.gif") << "GIF89a";
  // The picture the project names is protected the same way; the relative "shop.gif" is resolved
  // in dir_.
  r = Run({"-o", "shop.gif", shop});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "zonemark-compile: the output file is the project's picture; it was left unchanged.\n");
  EXPECT_EQ(test::ReadWholeFile(dir_ + "/shop.gif"), "GIF89a");
}

TEST_F(CliProcess, WritesWindows1252) {
  // A UTF-8 argument is written out as its single Windows-1252 byte, \xE9, in the map name and the
  // project's texts.
  test::ProcessResult r = Run({"--map-name", "caf\xC3\xA9", Copy("cafe.zon")});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("<IMG SRC=\"caf\xE9.gif\" USEMAP=\"#caf\xE9\""), std::string::npos);
  EXPECT_NE(r.out.find("HREF=\"caf\xE9.htm\""), std::string::npos);
  // A character Windows-1252 lacks is an error, not a silent replacement.
  r = Run({"--alt", "\xE2\x98\x83", Copy("shop.zon")});
  // A character outside Windows-1252 fails with exit 1, writes nothing, and the error names the
  // field as the "alternate description".
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("alternate description"), std::string::npos) << r.err;
}

TEST_F(CliProcess, UsageHelpAndVersion) {
  // An unknown format is a usage error: exit 2 and the usage text on standard error.
  test::ProcessResult r = Run({"--format", "gif", "x.zon"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("Usage: zonemark-compile"), std::string::npos);
  // No arguments at all is also a usage error.
  r = Run({});
  EXPECT_EQ(r.exit_code, 2);
  r = Run({"--help"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.out.find("Usage: zonemark-compile"), std::string::npos);
  // The help text is checked with its line break, so rewrapping the help changes this test.
  EXPECT_NE(r.out.find("html5, html5-responsive, svg\nand json are UTF-8."), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("(help: check-{code})"), std::string::npos) << r.out;
  r = Run({"--version"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out.rfind("zonemark-compile ", 0), 0u);
}

TEST_F(CliProcess, EmptyOptionValuesFollowTheEditorsRules) {
  // "--border=" and "--hspace" "" are empty values given in both option spellings.
  test::ProcessResult r = Run({"--border=", "--hspace", "", "--alt=", Copy("shop.zon")});
  EXPECT_EQ(r.exit_code, 0);
  // An empty border becomes BORDER=0, while an empty hspace or alt leaves its attribute out, so
  // only SRC, USEMAP and BORDER are left.
  EXPECT_EQ(r.out.substr(0, r.out.find("\r\n")), "<IMG SRC=\"shop.gif\" USEMAP=\"#shop\" BORDER=0>");
}

// The JSON project: written by --format json, read back by content, and
// turned into the very .zon it came from by --format zon.
TEST_F(CliProcess, JsonProjectFormatsAndReadingByContent) {
  std::string shop = Copy("shop.zon");
  // The JSON layout is checked at fixed points, including two-space indentation and each region
  // written on its own lines.
  test::ProcessResult r = Run({"--format", "json", shop});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out.rfind("{\n  \"format\": \"zonemark-project\",\n", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("{ \"kind\": \"circle\", \"url\": \"contact.htm\", \"target\": \"main\",\n"),
            std::string::npos);
  const std::string json = dir_ + "/shop.zon.json";
  std::ofstream(json, std::ios::binary) << r.out;

  // The input is recognised as JSON by its content, and --format zon must give back a .zon byte
  // for byte equal to the original.
  r = Run({"--format", "zon", "-o", dir_ + "/back.zon", json});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(test::ReadWholeFile(dir_ + "/back.zon") == test::ReadWholeFile(shop));

  std::vector<std::string> client = kShopAttributes;
  client.push_back(json);
  // The JSON project compiles to exactly the same client HTML as the .zon it came from.
  r = Run(client);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, ClientExample(true));

  // A binary .zon never goes to standard output.
  r = Run({"--format", "zon", json});
  // Without -o, --format zon is a usage error with exit 2 and nothing written.
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find("name it with -o FILE"), std::string::npos) << r.err;
}

TEST_F(CliProcess, BrokenJsonProjectNamesThePathAndWritesNothing) {
  const std::string json = dir_ + "/bad.json";
  // A polygon given one point lacks the key "finish"; the reason names both the JSON path
  // regions[0] and the region number 1.
  std::ofstream(json, std::ios::binary) << "{\"format\": \"zonemark-project\", \"version\": 1, \"regions\": "
                                           "[{\"kind\": \"poly\", \"url\": \"a\", \"points\": [[1, 2]]}]}";
  test::ProcessResult r = Run({"-o", dir_ + "/out.html", json});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "zonemark-compile: '" + json +
                       "' is not a valid Zonemark project: regions[0]: the key \"finish\" is missing (region 1).\n");
  EXPECT_FALSE(fs::exists(dir_ + "/out.html"));

  // A .zon whose texts do not fit is refused before anything is written.
  std::ofstream(json, std::ios::binary) << "{\"format\": \"zonemark-project\", \"version\": 1, \"map_name\": \"\u2713\"}";
  // A map name that cannot be stored in a .zon is refused with exit 1 before out.zon is created.
  r = Run({"--format", "zon", "-o", dir_ + "/out.zon", json});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("The map name holds a character that cannot be saved"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir_ + "/out.zon"));
}

// Import: any format in, any format out; what was skipped or changed is
// reported on standard error with its line.
TEST_F(CliProcess, ImportsAMapFromAPageOrAMapFile) {
  std::string shop = Copy("shop.zon");
  std::vector<std::string> client = kShopAttributes;
  // The page is first compiled with the shop's attributes, so importing it can be checked as a
  // round trip.
  client.insert(client.end(), {"-o", dir_ + "/shop.html", shop});
  ASSERT_EQ(Run(client).exit_code, 0);

  // The page's <img> gives the image and its attributes back.
  test::ProcessResult r = Run({"--from", "auto", dir_ + "/shop.html"});
  // Importing the page with --from auto gives back the same HTML, and nothing on standard error.
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, ClientExample(true));
  EXPECT_EQ(r.err, "");

  ASSERT_EQ(Run({"--format", "ncsa", "-o", dir_ + "/shop.map", shop}).exit_code, 0);
  // An NCSA map names no image, so the import warns but still compiles the same map.
  r = Run({"--from=ncsa", "--format", "ncsa", dir_ + "/shop.map"});
  EXPECT_EQ(r.out, test::ReadWholeFile(dir_ + "/shop.map"));
  EXPECT_EQ(r.err, "zonemark-compile: warning: no image names the map; give one with --image NAME.\n");

  // With --image the import can go on to a .zon; the check below shows only the file name shop.gif
  // was kept, without the pics/ folder.
  r = Run({"--from", "auto", "--image", "pics/shop.gif", "--format", "zon", "-o", dir_ + "/imported.zon",
           dir_ + "/shop.map"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  r = Run({"--format", "json", dir_ + "/imported.zon"});
  EXPECT_NE(r.out.find("\"image\": \"shop.gif\",\n  \"map_name\": \"shop\",\n  \"default_url\": \"index.htm\""),
            std::string::npos) << r.out;
}

TEST_F(CliProcess, AnImportWithoutItsPictureOrAnyRegionStopsWithTheReason) {
  const std::string map = dir_ + "/plain.map";
  // A map file with one region but no image and no --image: the import stops with exit 2 and
  // nothing on standard output.
  std::ofstream(map, std::ios::binary) << "rect a.html 1,2 3,4\n";
  test::ProcessResult r = Run({"--from", "ncsa", map});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.err, "zonemark-compile: '" + map + "' names no image; give one with --image NAME.\n");
  EXPECT_EQ(r.out, "");

  const std::string page = dir_ + "/default-only.html";
  // A page whose only area is the default yields no region and fails with exit 1.
  std::ofstream(page, std::ios::binary) << "<img src=x.gif usemap=#m><map name=m><area shape=default href=a.html></map>\n";
  r = Run({"--from", "html", page});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "zonemark-compile: cannot import '" + page + "': it yields no region.\n");
}

TEST_F(CliProcess, ImportChoosesAMapAndReportsWhatItLeftOut) {
  const std::string page = dir_ + "/page.html";
  std::ofstream(page, std::ios::binary) << "<map name=first><area shape=rect coords=1,2,3,4 href=a></map>\n"
                                           "<map name=second>\n<area shape=rect coords=1,2,3 href=b>\n"
                                           "<area shape=rect coords=5,6,7,8 href=c></map>\n"
                                           "<img src=\"x.gif\" usemap=\"#second\">\n";
  test::ProcessResult r = Run({"--from", "html", page});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.out.find("<MAP NAME=\"second\">\r\n<AREA SHAPE=RECT COORDS=\"5, 6,7, 8\" HREF=\"c\">\r\n</MAP>"),
            std::string::npos)
      << r.out;
  // The warning counts the areas in the file, 2 for "second", although only one of them is kept.
  EXPECT_EQ(r.err,
            "zonemark-compile: warning: '" + page +
                "' holds 2 maps; importing second (2 areas) (choose one with --map).\n"
                "zonemark-compile: " + page + ":3: skipped: a rectangle needs 4 numbers and has 3\n");

  // --map picks the first map, even though the img does not use it.
  r = Run({"--from", "html", "--map", "first", "--format", "cern", page});
  EXPECT_EQ(r.out, Lf({"rect  (1, 2) (3, 4)  a"}));

  // An unknown map name fails with exit 1 and lists each map with its area count.
  r = Run({"--from", "html", "--map", "third", page});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "zonemark-compile: '" + page + "' has no map named 'third'; it has first (1 area), second (2 areas).\n");

  // A GIF signature is neither HTML nor a map file, so --from auto cannot tell its format and
  // fails with exit 1.
  std::ofstream(page, std::ios::binary) << "GIF89a";
  r = Run({"--from", "auto", page});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "zonemark-compile: cannot import '" + page +
                       "': it is neither an HTML page with a map nor an NCSA or CERN map file (name its format with "
                       "--from html, ncsa or cern).\n");
}

}  // namespace
}  // namespace zm
