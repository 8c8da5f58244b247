/*
 * Tests the path helpers on strings (a backward pattern search, splitting and joining paths,
 * telling full paths from relative ones) and on files (checking, limited reads and atomic
 * replacement). String cases accept both slash and backslash as separators. Each file case works
 * in its own TempFolder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/frame/paths.h"
#include "temp_folder.h"

namespace zm {
namespace {

// One backward search. start is the 1-based position the search ends at, where 0 or anything past
// the end searches the whole text. expected is the 1-based position where the last match begins,
// or 0 when there is none.
struct LastCase {
  std::int32_t start;
  const char* text;
  const char* pattern;
  std::int32_t expected;
};

TEST(Paths, FindLastOccurrence) {
  // Worked: in "abcabc" the last "bc" begins at 5. With start 4 that match begins after the start,
  // so the one at 2 is returned. The search is case-sensitive, and an empty pattern, a longer
  // pattern, empty text or a negative start all give 0.
  const LastCase cases[] = {
      {0, "a\\b\\c", "\\", 4}, {3, "a\\b\\c", "\\", 2}, {1, "a\\b\\c", "\\", 0},
      {0, "abc", "x", 0},      {0, "abcabc", "bc", 5}, {4, "abcabc", "bc", 2},
      {99, "abcabc", "bc", 5}, {0, "ab", "abc", 0},   {0, "abc", "", 0},
      {-1, "abc", "c", 0},     {0, "aBc", "b", 0},    {0, "", "\\", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FindLastOccurrence(c.start, c.text, c.pattern), c.expected) << c.text << " " << c.start;
}

TEST(Paths, FileNameOfPath) {
  // The name is whatever follows the last separator of either kind. A mixed path still yields its
  // file name, and a path ending in a separator yields an empty name.
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\web\\map.gif", "map.gif"}, {"map.gif", "map.gif"}, {"C:\\web\\", ""}, {"", ""},
      {"/home/u/map.gif", "map.gif"},  {"/home/u/", ""},        {"a/b\\c.gif", "c.gif"},
      {"a\\b/c.gif", "c.gif"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(FileNameOfPath(in), out) << in;
}

TEST(Paths, TextBeforeFirstDotAndFolders) {
  EXPECT_EQ(TextBeforeFirstDot("photo.large.bmp"), "photo");
  EXPECT_EQ(TextBeforeFirstDot("README"), "README");
  // The first dot anywhere counts, even one in a folder name, so only "/a" is left.
  EXPECT_EQ(TextBeforeFirstDot("/a.b/pic.bmp"), "/a");
  EXPECT_EQ(FolderOfPath("/a/b/c.zon"), "/a/b");
  EXPECT_EQ(FolderOfPath("/c.zon"), "/");
  EXPECT_EQ(FolderOfPath("c.zon"), "");
  // A slash is added only when the folder does not already end in one, and an empty folder leaves
  // the name as it is.
  EXPECT_EQ(JoinPath("/a", "b"), "/a/b");
  EXPECT_EQ(JoinPath("/a/", "b"), "/a/b");
  EXPECT_EQ(JoinPath("/", "b"), "/b");
  EXPECT_EQ(JoinPath("", "b"), "b");
}

TEST(Paths, FullPaths) {
  EXPECT_TRUE(IsFullPath("/x/y.gif"));
  EXPECT_TRUE(IsFullPath("C:\\x\\y.gif"));
  // A letter and a colon make a path full even with no separator after them. A digit before the
  // colon is not a drive, and two leading backslashes also count as full.
  EXPECT_TRUE(IsFullPath("d:y.gif"));
  EXPECT_TRUE(IsFullPath("\\\\server\\share\\y.gif"));
  EXPECT_FALSE(IsFullPath("y.gif"));
  EXPECT_FALSE(IsFullPath("pics\\y.gif"));
  EXPECT_FALSE(IsFullPath("1:y.gif"));
  EXPECT_FALSE(IsFullPath(""));
}

TEST(Paths, FileExistsOnlyForFiles) {
  test::TempFolder t;
  EXPECT_FALSE(FileExists(""));
  // FileExists is false for a folder that exists; FolderExists answers for folders.
  EXPECT_FALSE(FileExists(t.path()));
  EXPECT_FALSE(FileExists(t.File("missing")));
  test::TempFolder::Write(t.File("f"), "x");
  EXPECT_TRUE(FileExists(t.File("f")));
  EXPECT_TRUE(FolderExists(t.path()));
}

TEST(Paths, AtomicWriteReplacesWholeFileAndKeepsMode) {
  test::TempFolder t;
  std::string f = t.File("out.txt");
  test::TempFolder::Write(f, "old contents that are longer");
  // The mode is changed after the first write, so the check below shows the replacement keeps it
  // rather than taking a new file's default mode.
  chmod(f.c_str(), 0640);
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(f, "new", &error)) << error;
  EXPECT_EQ(test::TempFolder::Read(f), "new");
  struct stat st {};
  stat(f.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // No temporary file is left behind.
  int entries = 0;
  // Only the target may remain in the folder once the replacement is done.
  for (auto& e : std::filesystem::directory_iterator(t.path())) (void)e, ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(Paths, AtomicWriteFailureLeavesOldFile) {
  test::TempFolder t;
  std::string error;
  EXPECT_FALSE(WriteFileAtomically(t.File("no/such/folder/x"), "x", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(WriteFileAtomically(t.path(), "x", &error));  // a folder is never replaced
  EXPECT_TRUE(FolderExists(t.path()));
  // With the extra true argument, missing parent folders are created before writing.
  EXPECT_TRUE(WriteFileAtomically(t.File("new/sub/x"), "x", &error, true)) << error;
  EXPECT_EQ(test::TempFolder::Read(t.File("new/sub/x")), "x");
}

TEST(Paths, AtomicWriteGoesThroughALink) {
  test::TempFolder t;
  test::TempFolder::Write(t.File("real"), "old");
  std::filesystem::create_symlink(t.File("real"), t.File("link"));
  // Writing through a symbolic link replaces the file it points to, and the link stays a link.
  ASSERT_TRUE(WriteFileAtomically(t.File("link"), "new"));
  EXPECT_TRUE(std::filesystem::is_symlink(t.File("link")));
  EXPECT_EQ(test::TempFolder::Read(t.File("real")), "new");
}

TEST(Paths, ReadFileLimited) {
  test::TempFolder t;
  test::TempFolder::Write(t.File("f"), "abcdef");
  std::string out;
  bool truncated = false;
  // A limit below the file size returns only the first bytes and sets truncated. A limit equal to
  // the size reads the file whole and clears the flag.
  ASSERT_TRUE(ReadFileLimited(t.File("f"), 4, out, &truncated));
  EXPECT_EQ(out, "abcd");
  EXPECT_TRUE(truncated);
  ASSERT_TRUE(ReadFileLimited(t.File("f"), 6, out, &truncated));
  EXPECT_EQ(out, "abcdef");
  EXPECT_FALSE(truncated);
  EXPECT_FALSE(ReadFileLimited(t.path(), 6, out));
}

}  // namespace
}  // namespace zm
