// zonemark-compile --trace and --trace-all on a picture made here (a 24-bit
// BMP, which the image reader knows), run as a process.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "bmp_file.h"
#include "run_process.h"

namespace zm {
namespace {

namespace fs = std::filesystem;

// Path of the compiler binary, fixed when the test is built, which each case runs as a child
// process.
const std::string kExe = ZONEMARK_COMPILE_EXE;

// 120x80 white, with #203040 boxes [10,40)x[10,30) and [60,100)x[40,70).
void WritePicture(const std::string& path) {
  test::WriteBmp(path, 120, 80, [](int x, int y) {
    // Box pixel counts: [10,40)x[10,30) is 30 x 20 = 600, [60,100)x[40,70) is 40 x 30 = 1200, and
    // the whole picture is 120 x 80 = 9600.
    const bool ink = (x >= 10 && x < 40 && y >= 10 && y < 30) || (x >= 60 && x < 100 && y >= 40 && y < 70);
    // Ink 0x203040 is the colour the --trace-all cases name as #203040.
    return ink ? 0x203040u : 0xffffffu;
  });
}

// One command line and what it must produce: exit code 0 on success, 1 when nothing fits or the
// input is bad, 2 for argument errors.
struct TraceCase {
  const char* name;
  // Inserted between the executable and the picture path, so the picture is always the last
  // argument.
  std::vector<std::string> args;  // before the picture
  int exit_code;
  // Substrings searched for in stderr and stdout. An empty one always matches, because find("")
  // returns 0.
  std::string err_has;
  std::string out_has;
};

// Lets gtest print a failing parameter by its name instead of its raw bytes.
std::ostream& operator<<(std::ostream& os, const TraceCase& c) { return os << c.name; }

class CliTrace : public testing::TestWithParam<TraceCase> {};

TEST_P(CliTrace, ExitReportAndOutput) {
  // mkdtemp replaces the XXXXXX in place. The buffer then names both the picture's folder and the
  // child's working directory.
  char name[] = "/tmp/zm_cli_traceXXXXXX";
  ASSERT_NE(mkdtemp(name), nullptr);
  const std::string picture = std::string(name) + "/boxes.bmp";
  WritePicture(picture);
  std::vector<std::string> args{kExe};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  args.push_back(picture);
  const test::ProcessResult r = test::RunProcess(args, name);
  // Removed straight after the run, before any expectation is checked.
  fs::remove_all(name);
  EXPECT_EQ(r.exit_code, GetParam().exit_code) << r.err;
  EXPECT_NE(r.err.find(GetParam().err_has), std::string::npos) << r.err;
  EXPECT_NE(r.out.find(GetParam().out_has), std::string::npos) << r.out;
}

// Worked cases: --trace 15,15 reports 10,10, the box's top-left pixel. A minimum size of 601 drops
// the 600-pixel box and keeps the one at 60,40, while 5000 drops both. The client map lists the
// last ink pixels 39 and 29, since the box ranges are half-open. Tracing the white at 0,0 reports
// all 9600 pixels, boxes included.
INSTANTIATE_TEST_SUITE_P(
    Pictures, CliTrace,
    testing::Values(
        TraceCase{"AllOfAColour", {"--trace-all", "#203040"}, 0,
                  "600 pixels, 4 corners\nzonemark-compile: traced at 60,40: 1200 pixels, 4 corners\n", "\"url\""},
        TraceCase{"AllAsClientMap", {"--trace-all", "#203040", "--format", "client"}, 0, "",
                  "SHAPE=POLYGON COORDS=\" 10, 10, 39, 10, 39, 29, 10, 29, 10, 10\""},
        TraceCase{"OneArea", {"--trace", "15,15"}, 0, "traced at 10,10: 600 pixels, 4 corners\n", "\"regions\""},
        TraceCase{"BackgroundHolesFilled", {"--trace", "0,0"}, 0, "9600 pixels, 4 corners", ""},
        TraceCase{"MinimumSizeLeavesOut", {"--trace-all", "#203040", "--min-size", "601"}, 0, "traced at 60,40", ""},
        TraceCase{"NothingOfThatColour", {"--trace-all", "#ff0000"}, 1, "nothing was traced", ""},
        TraceCase{"NothingBigEnough", {"--trace-all", "#203040", "--min-size", "5000"}, 1, "nothing was traced", ""},
        TraceCase{"PixelOffThePicture", {"--trace", "500,5"}, 1, "outside the picture", ""},
        TraceCase{"PointNotAPair", {"--trace", "5"}, 2, "X,Y", ""},
        TraceCase{"ColourNotHex", {"--trace-all", "red"}, 2, "#rrggbb", ""},
        TraceCase{"MinSizeWithoutTraceAll", {"--trace", "1,1", "--min-size", "3"}, 2, "--min-size", ""},
        TraceCase{"ToleranceTooLarge", {"--trace", "1,1", "--tolerance", "256"}, 2, "0 to 255", ""},
        TraceCase{"ToleranceWithoutTrace", {"--tolerance", "3"}, 2, "belong to a trace", ""},
        TraceCase{"BothTraces", {"--trace", "1,1", "--trace-all", "#000000"}, 2, "cannot go together", "" }),
    [](const testing::TestParamInfo<TraceCase>& info) { return std::string(info.param.name); });

// A text file given as the picture must fail with exit code 1 and a "cannot read" message, not an
// argument error.
TEST(CliTraceFile, NotAPictureIsReported) {
  char name[] = "/tmp/zm_cli_traceXXXXXX";
  ASSERT_NE(mkdtemp(name), nullptr);
  const std::string path = std::string(name) + "/notes.txt";
  std::ofstream(path) << "not a picture\n";
  const test::ProcessResult r = test::RunProcess({kExe, "--trace", "1,1", path}, name);
  fs::remove_all(name);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("cannot read"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace zm
