/*
 * Tests the settings store at three levels. First, the text functions that read, set or remove one
 * key of an INI-style text. Second, the parsing of stored numbers. Third, the file functions that
 * load every setting at start-up and read or write single keys. The text cases fix the matching
 * rules and the exact layout each edit produces, and every edit is read back with SettingFromText.
 * The file cases compare whole files, so any unexpected byte change fails them.
 */
#include <gtest/gtest.h>

#include "core/frame/settings_store.h"
#include "temp_folder.h"

namespace zm {
namespace {

using test::TempFolder;

// The exact first-run text: twelve keys, non-negative numbers with a leading blank, and both path
// keys set to the home passed to LoadSettingsAtStartup.
const char kFirstRunFile[] =
    "[General]\n"
    "Tool Tips= 0\n"
    "Show Intro= 0\n"
    "Format Prompt= 1\n"
    "Default Map Format= 0\n"
    "Default Server Format= 0\n"
    "Default Script Path=\n"
    "[Colour Options]\n"
    "Standard= 0\n"
    "Selected= 65535\n"
    "[Path]\n"
    "HTMLPath=/home/u\n"
    "ImagePath=/home/u\n"
    "[Cursor Options]\n"
    "Style= 0\n"
    "[Parrot Options]\n"
    "Squawk= 0\n";

// value is nullopt when the key is not found, and an empty string when the key is there with
// nothing after the equals sign.
struct ReadCase {
  const char* text;
  const char* section;
  const char* key;
  std::optional<std::string> value;
};

TEST(SettingsText, Reads) {
  // Sections and keys match without regard to case, and blanks around names, values and brackets
  // are trimmed. Only the first section of the requested name is searched, and the first matching
  // key in it wins. A three-byte prefix before the first section, a missing closing bracket and an
  // equals sign inside the value are all tolerated.
  const ReadCase cases[] = {
      {"[General]\nTool Tips= 1\n", "general", "TOOL TIPS", "1"},
      {"[General]\r\nTool Tips =  a b  \r\n", "General", "Tool Tips", "a b"},
      {"  [ General ]  \nKey\t=\tv\t\n", "General", "Key", "v"},
      {"[General]\nKey=\n", "General", "Key", ""},
      {"[General]\n;Key=1\n", "General", "Key", std::nullopt},
      {"[Other]\nKey=1\n", "General", "Key", std::nullopt},
      {"Key=1\n[General]\n", "General", "Key", std::nullopt},
      {"[General]\nKey=1\nKey=2\n", "General", "Key", "1"},
      {"[General]\nA=1\n[General]\nKey=2\n", "General", "Key", std::nullopt},
      {"[General]\nKey=a=b", "General", "Key", "a=b"},
      {"\xEF\xBB\xBF[General]\nKey=x\n", "General", "Key", "x"},
      {"[General\nKey=x\n", "General", "Key", "x"},
      {"", "General", "Key", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SettingFromText(c.text, c.section, c.key), c.value) << c.text;
}

TEST(SettingsText, CutsAt249CharactersNeverSplittingOne) {
  std::string ascii(300, 'a');
  EXPECT_EQ(*SettingFromText("[P]\nK=" + ascii + "\n", "P", "K"), std::string(249, 'a'));
  std::string greek;
  // Characters are counted, not bytes: 260 two-byte characters are cut to 249 of them, which is
  // 498 bytes, and no character is split.
  for (int i = 0; i < 260; ++i) greek += "\xCE\xB1";  // alpha, two bytes each
  std::string got = *SettingFromText("[P]\nK=" + greek + "\n", "P", "K");
  EXPECT_EQ(got.size(), 249u * 2);
  EXPECT_EQ(got, greek.substr(0, 498));
}

struct WriteCase {
  const char* before;
  const char* section;
  const char* key;
  const char* value;
  const char* after;
};

TEST(SettingsText, Writes) {
  // An existing key is rewritten in place as Key=value, in the caller's spelling with no blanks. A
  // new key goes after the last key of its section, before any blank line, with that file's line
  // ending. A missing section is appended with \n endings. Only the first section of the name is
  // edited. A lone CR at the end still ends a line, and a replaced last line loses any ending it
  // had.
  const WriteCase cases[] = {
      {"", "General", "Key", "1", "[General]\nKey=1\n"},
      {"; note\n[General]\nkey = old\nOther=2\n", "GENERAL", "Key", "new",
       "; note\n[General]\nKey=new\nOther=2\n"},
      {"[General]\r\nA=1\r\n\r\n[Path]\r\nB=2\r\n", "General", "C", "3",
       "[General]\r\nA=1\r\nC=3\r\n\r\n[Path]\r\nB=2\r\n"},
      {"[General]\nA=1", "General", "B", "", "[General]\nA=1\nB=\n"},
      {"[General]\nA=1", "Path", "B", "x", "[General]\nA=1\n[Path]\nB=x\n"},
      {"[General]\nA=1", "General", "A", "2", "[General]\nA=2"},
      {"[General]\nA=1\n[General]\nA=5\n", "General", "A", "2", "[General]\nA=2\n[General]\nA=5\n"},
      {"\xEF\xBB\xBF[General]\nA=1\n", "General", "A", "2", "\xEF\xBB\xBF[General]\nA=2\n"},
      // A last line ending in a lone CR still opens its section (found by fuzzing:
      // the key went into a second [General] that the reader never reached).
      {"[General\r", "General", "A", "1", "[General\r\nA=1\n"},
      {"[General]\nA=1\r", "General", "A", "2", "[General]\nA=2"},
  };
  for (const auto& c : cases) {
    auto after = TextWithSetting(c.before, c.section, c.key, c.value);
    ASSERT_TRUE(after) << c.before;
    EXPECT_EQ(*after, c.after) << c.before;
    EXPECT_EQ(SettingFromText(*after, c.section, c.key), c.value);
  }
  // A value with a line break cannot be stored as one line, so nullopt is returned.
  EXPECT_FALSE(TextWithSetting("", "General", "Key", "two\nlines"));
}

TEST(SettingsText, Removes) {
  // Every matching key in the first matching section is removed with its whole line. Commented
  // lines, keys before any section, keys in other sections and later repeats of the section stay.
  const WriteCase cases[] = {
      {"[R]\nA=1\nB=2\n", "r", "a", nullptr, "[R]\nB=2\n"},
      {"[R]\r\nA=1\r\nB=2", "R", "B", nullptr, "[R]\r\nA=1\r\n"},
      {"[R]\nA=1\nA=2\n[R]\nA=3\n", "R", "A", nullptr, "[R]\n[R]\nA=3\n"},
      {"\xEF\xBB\xBF[R]\n;A=1\nA=2\n", "R", "A", nullptr, "\xEF\xBB\xBF[R]\n;A=1\n"},
      {"A=1\n[S]\nA=2\n[R]\nA=3\n", "R", "A", nullptr, "A=1\n[S]\nA=2\n[R]\n"},
  };
  for (const auto& c : cases) {
    auto after = TextWithoutSetting(c.before, c.section, c.key);
    ASSERT_TRUE(after) << c.before;
    EXPECT_EQ(*after, c.after) << c.before;
    EXPECT_EQ(SettingFromText(*after, c.section, c.key), std::nullopt) << c.before;
  }
  // A key found only in another section gives nullopt, not an unchanged copy.
  EXPECT_FALSE(TextWithoutSetting("[R]\nB=1\n[S]\nA=1\n", "R", "A")) << "nothing to remove";
}

struct NumberCase {
  const char* text;
  std::int16_t as16;
  std::int32_t as32;
};

TEST(SettingsNumbers, LeadingNumberRoundedHalfEven) {
  // The leading number may follow blanks or tabs and may have a sign touching its digits, a
  // fraction and an exponent. Anything after it is ignored, and text with no leading number gives
  // 0. Results are rounded half to even, and a result outside the type gives 0, not the nearest
  // limit. For example, 32767.5 rounds to 32768, too big for 16 bits, while -32768.5 rounds to the
  // even -32768 and is kept.
  const NumberCase cases[] = {
      {"", 0, 0},          {" 0", 0, 0},           {"  12abc", 12, 12},   {"-1", -1, -1},
      {"+7", 7, 7},        {"2.5", 2, 2},          {"3.5", 4, 4},         {"-2.5", -2, -2},
      {".5", 0, 0},        {"1.5x", 2, 2},         {"1e2", 100, 100},     {"1e", 1, 1},
      {"1.5e1", 15, 15},   {"abc", 0, 0},          {"- 5", 0, 0},         {"\t 42", 42, 42},
      {"32767", 32767, 32767},  {"32767.5", 0, 32768}, {"-32768", -32768, -32768},
      {"32768", 0, 32768}, {"65535", 0, 65535},    {"-32768.5", -32768, -32768},
      {"2147483647", 0, 2147483647}, {"2147483648", 0, 0}, {"1e400", 0, 0}, {"1e-400", 0, 0},
      {"&H10", 0, 0},      {"5.", 5, 5},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SettingToInt16(c.text), c.as16) << c.text;
    EXPECT_EQ(SettingToInt32(c.text), c.as32) << c.text;
  }
  EXPECT_EQ(FirstRunNumber(0), " 0");
  EXPECT_EQ(FirstRunNumber(65535), " 65535");
  EXPECT_EQ(FirstRunNumber(-1), "-1");
}

TEST(SettingsFile, FirstRunWritesTwelveKeysThenReadsThemBack) {
  TempFolder t;
  std::string ini = t.File("Zonemark.ini");
  Settings first = LoadSettingsAtStartup(ini, "/home/u");
  Settings expected;
  expected.default_HTML_path = expected.default_zon_path = "/home/u";
  EXPECT_EQ(first, expected);
  EXPECT_EQ(TempFolder::Read(ini), kFirstRunFile);
  // Once the file exists its own paths are used, so a different home no longer changes the result.
  EXPECT_EQ(LoadSettingsAtStartup(ini, "/elsewhere"), expected);
}

TEST(SettingsFile, NoPerKeyFallback) {
  TempFolder t;
  std::string ini = t.File("Zonemark.ini");
  TempFolder::Write(ini, "[Cursor Options]\nStyle=\n[General]\nFormat Prompt=x\n");
  Settings s = LoadSettingsAtStartup(ini, "/home/u");
  // With a file present, a missing or unparsable key gives zero or an empty string rather than its
  // first-run default, and the file is not completed.
  EXPECT_EQ(s.selected_colour, 0);  // a missing Selected key gives black
  EXPECT_EQ(s.cursor_style, 0);
  EXPECT_EQ(s.format_prompt, 0);
  EXPECT_EQ(s.default_zon_path, "");
  EXPECT_EQ(TempFolder::Read(ini), "[Cursor Options]\nStyle=\n[General]\nFormat Prompt=x\n");
}

// Keys of the additions are only read: a first run writes none of them.
TEST(SettingsFile, RegionTextAndWebFormKeys) {
  struct Case {
    const char* file;
    bool ask;
    WebForm output, responsive;
  };
  constexpr WebForm C = WebForm::Classic, H = WebForm::Html5, S = WebForm::SvgOverlay,
                    R = WebForm::Html5Responsive;
  // Ask Region Text is read only from [Accessibility] and is true only for 1. Client Output
  // accepts classic, html5, svg and html5-responsive regardless of case or surrounding blanks;
  // anything else gives Classic. Responsive Form takes only svg or html5-responsive and otherwise
  // stays SvgOverlay. The file is never rewritten.
  const Case cases[] = {
      {"[General]\nFormat Prompt= 1\n", false, C, S},
      {"[Accessibility]\nAsk Region Text=1\n[General]\nClient Output=html5\n", true, H, S},
      {"[accessibility]\nask region text= 1\n[General]\nClient Output= HTML5 \n", true, H, S},
      {"[Accessibility]\nAsk Region Text=2\n[General]\nClient Output=classic\n", false, C, S},
      {"[General]\nAsk Region Text=1\nClient Output=html\n", false, C, S},
      {"[General]\nClient Output=svg\nResponsive Form=html5-responsive\n", false, S, R},
      {"[General]\nClient Output=HTML5-Responsive\nResponsive Form=svg\n", false, R, S},
      // Responsive Form names one of the two responsive forms, nothing else.
      {"[General]\nResponsive Form=html5\n", false, C, S},
      {"[General]\nResponsive Form=svg overlay\n", false, C, S},
  };
  for (const Case& c : cases) {
    TempFolder t;
    std::string ini = t.File("Zonemark.ini");
    TempFolder::Write(ini, c.file);
    Settings s = LoadSettingsAtStartup(ini, "/home/u");
    EXPECT_EQ(s.ask_region_text, c.ask) << c.file;
    EXPECT_EQ(s.client_output, c.output) << c.file;
    EXPECT_EQ(s.responsive_form, c.responsive) << c.file;
    EXPECT_EQ(TempFolder::Read(ini), c.file);
  }
}

TEST(SettingsFile, ValuesOutOfRangeReadAsZero) {
  TempFolder t;
  std::string ini = t.File("Zonemark.ini");
  // Both large values lie outside the range their key is read with, so both read as 0, while 255
  // is kept.
  TempFolder::Write(ini, "[General]\nTool Tips=99999\n[Colour Options]\nSelected= 4294967295\nStandard=255\n");
  Settings s = LoadSettingsAtStartup(ini, "/home/u");
  EXPECT_EQ(s.show_tips, 0);
  EXPECT_EQ(s.selected_colour, 0);
  EXPECT_EQ(s.standard_colour, 255);
}

TEST(SettingsFile, ReadAndWriteThroughTheFile) {
  TempFolder t;
  std::string ini = t.File("Zonemark.ini");
  EXPECT_EQ(ReadSetting(ini, "General", "Default Script Path"), "");
  TempFolder::Write(ini, kFirstRunFile);
  WriteSetting(ini, "General", "Default Script Path", "/cgi-bin/imagemap");
  EXPECT_EQ(ReadSetting(ini, "general", "default script path"), "/cgi-bin/imagemap");
  // An empty value keeps the key with nothing after the equals sign instead of removing it, so the
  // file matches the first-run text again.
  WriteSetting(ini, "General", "Default Script Path", "");
  EXPECT_EQ(TempFolder::Read(ini), kFirstRunFile);  // "Default Script Path=" in place
  std::string folder = "/home/u/\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0";  // Cyrillic folder name
  WriteSetting(ini, "Path", "ImagePath", folder);
  EXPECT_EQ(ReadSetting(ini, "Path", "ImagePath"), folder);
  std::string long_path = "/" + std::string(300, 'd');
  WriteSetting(ini, "Path", "HTMLPath", long_path);
  // A value over 249 characters is stored whole but read back cut to 249.
  EXPECT_EQ(ReadSetting(ini, "Path", "HTMLPath"), long_path.substr(0, 249));
}

TEST(SettingsFile, FailuresAreSilentAndHarmless) {
  TempFolder t;
  // The settings path is a folder: nothing is read or written, defaults are used.
  Settings s = LoadSettingsAtStartup(t.path(), "/home/u");
  // 65535 is the first-run Selected value: a path that cannot be read counts as no file. A file
  // lacking the key would give 0 instead.
  EXPECT_EQ(s.selected_colour, 65535);
  WriteSetting(t.path(), "General", "Tool Tips", "1");
  EXPECT_EQ(ReadSetting(t.path(), "General", "Tool Tips"), "");
  // A value with a line break cannot be stored and leaves the file as it was.
  std::string ini = t.File("Zonemark.ini");
  TempFolder::Write(ini, kFirstRunFile);
  WriteSetting(ini, "General", "Default Script Path", "a\nTool Tips=1");
  EXPECT_EQ(TempFolder::Read(ini), kFirstRunFile);
  // A first run in a missing configuration folder creates it.
  std::string nested = t.File("config/zonemark/Zonemark.ini");
  LoadSettingsAtStartup(nested, "/home/u");
  EXPECT_EQ(TempFolder::Read(nested), kFirstRunFile);
}

}  // namespace
}  // namespace zm
