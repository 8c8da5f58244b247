/*
 * Drives ImageLoader against a fake image kit, a scripted wait and scripted prompts. Each test
 * queues its dialog and message answers in the order the loader will ask for them, then calls
 * LoadNewImage or LoadImageFile and checks four things: the document, the hook events recorded as
 * strings, the kit's call log and the prompt log. The fake kit finishes every step at once, so the
 * scripted wait alone decides whether a step counts as done, stopped or out of time. busy_depth
 * tracks the busy hook, and a value of zero at the end shows every busy call was matched by a
 * normal one.
 */
#include "core/image/image_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>

#include "support/scripted_prompts.h"

namespace zm {
namespace {

using test::ScriptedPrompts;

// A kit over a table of "files": path -> (format, header size, decoded size).
// Every step finishes at once; the wait decides whether it was waited for.
class FakeKit : public ImageKit {
 public:
  // One entry of the fake file table, holding the header's format and size and how decoding turns
  // out.
  struct File {
    int format;
    int width;
    int height;
    bool loads = true;
    // The decoded size when the header understates it.
    int decoded_width = 0;
    int decoded_height = 0;
    // How a decode that fails (loads == false) ends.
    ImageFailure load_failure = ImageFailure::Damaged;
  };
  // A path that is not in the table fails at the query step with NotReadable.
  std::map<std::string, File> files;
  // Every kit call in order, so tests can check whether a decode, save or cancel happened and
  // which came last.
  std::vector<std::string> calls;
  bool save_fails = false;
  // queried is the file found by the last query, pending is what the last decode produced, and
  // shown is what ShowPicture took from pending.
  std::optional<File> queried;
  std::optional<File> pending;
  std::optional<File> shown;
  // The result of the last step, returned by Outcome().
  ImageFailure outcome = ImageFailure::None;

  // Both queried and pending are cleared first, so a file from an earlier query never survives a
  // failed one.
  void StartQuery(const std::string& path) override {
    calls.push_back("query " + path);
    auto it = files.find(path);
    queried.reset();
    pending.reset();
    if (it == files.end()) {
      outcome = ImageFailure::NotReadable;
      return;
    }
    queried = it->second;
    outcome = ImageFailure::None;
  }
  // Without a queried file the decode fails as Damaged; a file that does not load fails with its
  // own load_failure, such as TooLarge or ReaderMissing.
  void StartLoad() override {
    calls.push_back("load");
    if (!queried || !queried->loads) {
      outcome = queried ? queried->load_failure : ImageFailure::Damaged;
      return;
    }
    pending = queried;
    // An understated header is replaced by the decoded size, so the 30 by 20 header of
    // understated.gif decodes to 30000 by 2000.
    if (queried->decoded_width) {
      pending->width = queried->decoded_width;
      pending->height = queried->decoded_height;
    }
    outcome = ImageFailure::None;
  }
  void StartSave(ImageSaveFormat format, const std::string& target) override {
    // The "gif " or "jpeg " prefix is what tests search the call log for.
    calls.push_back((format == ImageSaveFormat::Gif ? "gif " : "jpeg ") + target);
    outcome = save_fails ? ImageFailure::NotWritten : ImageFailure::None;
  }
  // Every step counts as finished at once; only the scripted wait can make one stop or run out of
  // time.
  bool Finished() override { return true; }
  ImageFailure Outcome() const override { return outcome; }
  // Cancel drops the decoded picture but keeps the queried header, so FormatCode, Width and Height
  // still answer from the header afterwards.
  void Cancel() override {
    calls.push_back("cancel");
    pending.reset();
  }
  int FormatCode() const override { return queried ? queried->format : kFormatUnknown; }
  // The decoded size is preferred, then the header's, and 0 when nothing was queried.
  int Width() const override { return pending ? pending->width : queried ? queried->width : 0; }
  int Height() const override { return pending ? pending->height : queried ? queried->height : 0; }
  void ShowPicture() override {
    calls.push_back("show");
    shown = pending;
  }
  // Any queried file calls itself GIF, which is why a failed decode is reported as GIF data.
  std::string KindName() const override { return queried ? "GIF" : ""; }
  // This text ends up in the reason given for a file that is not an image.
  std::string ReadableKinds() const override { return "GIF, JPEG and BMP"; }
  std::vector<std::string> reader_places;
  std::vector<std::string> ReaderPlaces() const override { return reader_places; }
  // True once any decode was started during the test, whatever file it was for.
  bool Decoded() const { return std::find(calls.begin(), calls.end(), "load") != calls.end(); }
};

// Answers each wait from a script (Done once the script is used up) and
// notes the time limit asked for.
class ScriptedWait : public LoadWait {
 public:
  std::deque<Result> answers;
  std::vector<std::chrono::milliseconds> limits;
  // The limit is recorded on every call, even a scripted one. Once the script is used up, the
  // answer comes from done(), and with the fake kit that is always Done.
  Result Wait(const std::function<bool()>& done, std::chrono::milliseconds limit) override {
    limits.push_back(limit);
    if (answers.empty()) return done() ? Result::Done : Result::TimedOut;
    Result r = answers.front();
    answers.pop_front();
    return r;
  }
};

class ImageLoaderTest : public ::testing::Test {
 protected:
  ImageLoaderTest() {
    // The default HTML path becomes the starting folder of the open and save dialogs.
    settings.default_HTML_path = "/home/ann/web";
    // The document starts with a picture already loaded, so failures can show that it was kept.
    doc.image_path = "/old/previous.gif";
    doc.image_loaded = true;
    kit.files["/pics/photo.gif"] = {kFormatGif, 200, 100};
    kit.files["/pics/photo.jpg"] = {kFormatJpeg, 2000, 2000};
    kit.files["/pics/photo.bmp"] = {kFormatBmp, 300, 200};
    kit.files["/pics/photo.png"] = {kFormatPng, 30, 20};
    // loads is false, so decoding fails with the default Damaged.
    kit.files["/pics/broken.gif"] = {kFormatGif, 10, 10, false};
    // 16385 is one pixel wider than the 16384 limit the messages name.
    kit.files["/pics/wide.gif"] = {kFormatGif, 16385, 10};
    // 2184 on each side is the largest picture a .zon holds, according to the messages.
    kit.files["/pics/widest.gif"] = {kFormatGif, 2184, 2184};
    // 5000 is taller than a .zon holds but within the 16384 limit, so it leads to the JSON project
    // offer.
    kit.files["/pics/huge.bmp"] = {kFormatBmp, 10, 5000};
    // Over the .zon limit but within 16384, so it loads once the question is answered Yes.
    kit.files["/pics/photo4000.png"] = {kFormatPng, 4000, 2250};
    // Each side is under 16384, but 9000 × 8000 is 72,000,000 pixels, more than the 64 megapixels
    // the message names.
    kit.files["/pics/area.png"] = {kFormatPng, 9000, 8000};
  }

  // Each call builds a fresh loader over the fixture's shared state, so events and logs pile up
  // across loaders within a test.
  ImageLoader Loader() {
    ImageLoadHooks hooks;
    hooks.set_busy = [this](bool on) {
      events.push_back(on ? "busy" : "normal");
      busy_depth += on ? 1 : -1;
    };
    hooks.set_canvas_size = [this](int w, int h) {
      events.push_back("size " + std::to_string(w) + "x" + std::to_string(h));
    };
    hooks.clear_document = [this] {
      events.push_back("clear");
      // The hook really clears the document, so the region count shows whether clearing happened.
      doc.ClearDocumentData();
    };
    hooks.new_image_ready = [this] { events.push_back("ready"); };
    hooks.reset_tool = [this] { events.push_back("reset_tool"); };
    return ImageLoader(doc, settings, prompts, kit, wait, hooks);
  }

  // The specified message, with `reason` on a second line when there is one;
  // the kit holds nothing of the refused file.
  void ExpectFailureKeptEverything(const std::string& reason = "") {
    EXPECT_EQ(doc.image_path, "/old/previous.gif");
    EXPECT_TRUE(doc.image_loaded);
    EXPECT_FALSE(kit.shown.has_value());
    EXPECT_FALSE(kit.pending.has_value());
    // The last prompt must be the error message, so nothing may be asked after the refusal.
    ASSERT_FALSE(prompts.log().empty());
    const auto& last = prompts.log().back();
    EXPECT_EQ(last.kind, "message");
    EXPECT_EQ(last.title, "Error opening image file.");
    EXPECT_EQ(last.text, "This file is not a valid image file or is not supported by Zonemark." +
                             (reason.empty() ? std::string() : "\n" + reason));
    EXPECT_EQ(last.message.icon, MessageIcon::Exclamation);
    for (const auto& e : events) {
      EXPECT_NE(e, "clear");
      // No event may start with "size", which means the canvas was never resized.
      EXPECT_EQ(e.rfind("size", 0), std::string::npos);
    }
    EXPECT_EQ(busy_depth, 0);
  }

  Document doc;
  Settings settings;
  ScriptedPrompts prompts;
  FakeKit kit;
  ScriptedWait wait;
  std::vector<std::string> events;
  int busy_depth = 0;
};

TEST_F(ImageLoaderTest, OpenDialogOffersWebImagesFirstAndCancelChangesNothing) {
  prompts.CancelFile();
  Loader().LoadNewImage();
  // Cancelling the open dialog leaves it as the only prompt, and the kit is never touched.
  ASSERT_EQ(prompts.log().size(), 1u);
  const FileDialogRequest& r = prompts.log()[0].file;
  EXPECT_EQ(r.kind, FileDialogRequest::Kind::Open);
  EXPECT_EQ(r.title, "Load new image");
  // Today's web formats first, every earlier filter as it was, one filter
  // per new format, all pictures, all files.
  EXPECT_EQ(r.filter,
            "Web Images (*.gif *.jpg *.jpeg *.png *.webp *.avif *.svg)|*.gif;*.jpg;*.jpeg;*.png;*.webp;*.avif;*.svg|"
            "GIF Images(*.gif)|*.gif|JPEG Images(*.jpg)|*.jpg|Windows Bitmaps(*.bmp)|*.bmp|Windows "
            "Metafile(*.wmf)|*.wmf|OS/2 Bitmaps(*.bmp)|*.bmp|Targa Images(*.tga)|*.tga|PCX "
            "Images(*.pcx)|*.pcx|Photoshop Images(*.psd)|*.psd|"
            "PNG Images(*.png)|*.png|WebP Images(*.webp)|*.webp|AVIF Images(*.avif)|*.avif|"
            "HEIC Images(*.heic;*.heif)|*.heic;*.heif|SVG Drawings(*.svg;*.svgz)|*.svg;*.svgz|"
            "All Picture Files|*.gif;*.jpg;*.jpeg;*.bmp;*.wmf;*.tga;*.pcx;*.psd;*.png;*.webp;*.avif;*.heic;*.heif;*.svg;"
            "*.svgz|All Files|*");
  // Index 1 preselects the first filter, the web images.
  EXPECT_EQ(r.filter_index, 1);
  EXPECT_EQ(r.init_dir, "/home/ann/web");
  EXPECT_EQ(r.file_name, "");
  EXPECT_EQ(r.flags, unsigned(kFlagHideReadOnly | kFlagFileMustExist));
  EXPECT_EQ(doc.image_path, "/old/previous.gif");
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(kit.calls.empty());
}

TEST_F(ImageLoaderTest, GifAndJpegLoadWithoutPromptAndResetTheDocument) {
  for (const char* path : {"/pics/photo.gif", "/pics/photo.jpg"}) {
    events.clear();
    // A region is added before each load so that a count of zero afterwards proves the document
    // was cleared.
    doc.store.Append(RegionRecord{"u", "", kKindRectangle, 0, 0, 30, 30});
    prompts.AnswerFile(path);
    Loader().LoadNewImage();
    EXPECT_EQ(doc.image_path, path);
    EXPECT_TRUE(doc.image_loaded);
    EXPECT_EQ(doc.store.count(), 0);
    EXPECT_EQ(prompts.Trail().back(), "open:Load new image");
    ASSERT_GE(events.size(), 4u);
    // Cleared only after the picture is in place; the tool reset comes last.
    std::vector<std::string> tail(events.end() - 4, events.end());
    EXPECT_EQ(tail[1], "clear");
    EXPECT_EQ(tail[2], "ready");
    EXPECT_EQ(tail[3], "reset_tool");
    EXPECT_EQ(busy_depth, 0);
  }
  // events were cleared for the JPEG round, so this is the JPEG's canvas size: 2000 × 15 = 30000
  // on each side.
  EXPECT_EQ(events[events.size() - 4], "size 30000x30000");
  // Every queued answer was used, so no extra dialog was expected.
  EXPECT_TRUE(prompts.Exhausted());
}

TEST_F(ImageLoaderTest, OtherReadableFormatIsUsedWithoutPrompt) {
  prompts.AnswerFile("/pics/photo.png");
  Loader().LoadNewImage();
  EXPECT_EQ(doc.image_path, "/pics/photo.png");
  // Only the open dialog was shown; PNG brings no conversion question.
  EXPECT_EQ(prompts.log().size(), 1u);
  EXPECT_TRUE(kit.shown.has_value());
}

// A web format a browser shows needs no conversion; HEIC, which most
// browsers do not show, is offered one as the older kinds are.
TEST_F(ImageLoaderTest, WebFormatsLoadAsTheyAreAndHeicIsOfferedConversion) {
  struct Case {
    const char* path;
    int format;
    bool offered;
  };
  for (const Case& c : {Case{"/pics/photo.webp", kFormatWebp, false}, Case{"/pics/photo.avif", kFormatAvif, false},
                        Case{"/pics/drawing.svg", kFormatSvg, false}, Case{"/pics/photo.heic", kFormatHeic, true}}) {
    // Each format is added to the table at 30 by 20, within every limit.
    kit.files[c.path] = {c.format, 30, 20};
    const std::size_t before = prompts.log().size();
    prompts.AnswerFile(c.path);
    // HEIC gets a No, which keeps the original file.
    if (c.offered) prompts.AnswerMessage(MessageAnswer::No);
    Loader().LoadNewImage();
    EXPECT_EQ(doc.image_path, c.path);
    // One prompt per load, or two when conversion is offered.
    ASSERT_EQ(prompts.log().size(), before + (c.offered ? 2 : 1)) << c.path;
    if (c.offered) {
      EXPECT_EQ(prompts.log().back().title, "Convert Image Format") << c.path;
    }
    EXPECT_TRUE(kit.shown.has_value()) << c.path;
  }
  EXPECT_TRUE(prompts.Exhausted());
}

TEST(ImageFailureReasonText, SvgSizeSaysWhichUnitsAreRead) {
  // The SvgSize reason has fixed wording with no size in it.
  EXPECT_EQ(ImageFailureReason(ImageFailure::SvgSize, 0, 0, "SVG", ""),
            "The SVG picture gives its width or height in a unit other than pixels; Zonemark reads SVG pictures "
            "whose size is in px or has no unit, so that the map's coordinates are its pixels.");
}

TEST_F(ImageLoaderTest, ConvertibleAnsweredNoOrCancelKeepsTheOriginal) {
  // Both No and Cancel keep the original picture loaded and shown.
  for (MessageAnswer a : {MessageAnswer::No, MessageAnswer::Cancel}) {
    prompts.AnswerFile("/pics/photo.bmp");
    prompts.AnswerMessage(a);
    Loader().LoadNewImage();
    EXPECT_EQ(doc.image_path, "/pics/photo.bmp");
    const auto& q = prompts.log().back();
    EXPECT_EQ(q.title, "Convert Image Format");
    EXPECT_EQ(q.text,
              "This image must be saved as a GIF or JPEG format to be viewed using WWW browsers. Do you want "
              "to convert the file now?");
    EXPECT_EQ(q.message.buttons, MessageButtons::YesNoCancel);
    EXPECT_TRUE(kit.shown.has_value());
  }
  // No GIF save was ever started.
  for (const auto& c : kit.calls) EXPECT_EQ(c.find("gif "), std::string::npos);
}

// filter_index and chosen are the save dialog's answer; expected_call is the kit call the save
// must produce.
struct ConvertCase {
  int filter_index;
  const char* chosen;
  const char* expected_call;
};

class ImageLoaderConvert : public ImageLoaderTest, public ::testing::WithParamInterface<ConvertCase> {};

TEST_P(ImageLoaderConvert, YesWritesTheFormatOfTheSelectedFilter) {
  const ConvertCase& c = GetParam();
  prompts.AnswerFile("/pics/photo.bmp");
  prompts.AnswerMessage(MessageAnswer::Yes);
  // The chosen filter, not the file name's extension, decides the format that is written.
  prompts.AnswerFile(c.chosen, c.filter_index);
  Loader().LoadNewImage();
  const FileDialogRequest& save = prompts.log().back().file;
  EXPECT_EQ(save.kind, FileDialogRequest::Kind::Save);
  EXPECT_EQ(save.title, "Save image as...");
  // The proposed name comes from ProposedConvertedName, and the filter list offers only GIF and
  // JPEG.
  EXPECT_EQ(save.file_name, "photo.gif");
  EXPECT_EQ(save.filter, "GIF Images(*.gif)|*.gif|JPEG Images(*.jpg)|*.jpg");
  EXPECT_EQ(save.filter_index, 1);
  EXPECT_EQ(save.init_dir, "/home/ann/web");
  EXPECT_EQ(save.flags, unsigned(kFlagHideReadOnly | kFlagOverwritePrompt));
  // After a conversion the document points at the written file.
  EXPECT_EQ(doc.image_path, c.chosen);
  EXPECT_NE(std::find(kit.calls.begin(), kit.calls.end(), c.expected_call), kit.calls.end());
  EXPECT_TRUE(kit.shown.has_value());
  EXPECT_EQ(busy_depth, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, ImageLoaderConvert,
                         ::testing::Values(ConvertCase{1, "/out/photo.gif", "gif /out/photo.gif"},
                                           // JPEG chosen while keeping the .gif name: JPEG data in photo.gif.
                                           ConvertCase{2, "/out/photo.gif", "jpeg /out/photo.gif"},
                                           ConvertCase{2, "/out/photo.jpg", "jpeg /out/photo.jpg"}));

TEST_F(ImageLoaderTest, FailuresReportAndKeepThePreviousDocument) {
  struct Case {
    const char* name;
    std::function<void()> script;
    const char* reason;
  };
  std::vector<Case> cases = {
      {"not an image", [&] { prompts.AnswerFile("/pics/notes.txt"); },
       "Zonemark reads GIF, JPEG and BMP images."},
      {"decoder error", [&] { prompts.AnswerFile("/pics/broken.gif"); },
       "The file holds GIF data that could not be decoded."},
      {"too wide", [&] { prompts.AnswerFile("/pics/wide.gif"); },
       "The image is 16385 \xC3\x97 10 pixels; Zonemark reads images up to 16384 pixels wide and high."},
      {"decoded larger than its header said", [&] { prompts.AnswerFile("/pics/understated.gif"); },
       "The image is 30000 \xC3\x97 2000 pixels; Zonemark reads images up to 16384 pixels wide and high."},
      {"decoder refuses a size its header hid", [&] { prompts.AnswerFile("/pics/hidden.gif"); },
       "Zonemark reads images up to 16384 pixels wide and high."},
      {"save dialog cancelled",
       [&] {
         prompts.AnswerFile("/pics/photo.bmp");
         prompts.AnswerMessage(MessageAnswer::Yes);
         prompts.CancelFile();
       },
       ""},
      {"save fails",
       [&] {
         kit.save_fails = true;
         prompts.AnswerFile("/pics/photo.bmp");
         prompts.AnswerMessage(MessageAnswer::Yes);
         prompts.AnswerFile("/out/photo.gif", 1);
       },
       "The converted image could not be written."},
  };
  // The header says 30 by 20 but the decode gives 30000 by 2000, so the limit is checked again on
  // the decoded size.
  kit.files["/pics/understated.gif"] = {kFormatGif, 30, 20, true, 30000, 2000};
  // Here the header looks small and the decoder itself refuses, so the reason can name no size.
  kit.files["/pics/hidden.gif"] = {kFormatGif, 30, 20, false, 0, 0, ImageFailure::TooLarge};
  // Each case starts with no events, no shown picture and one more region. The previous document
  // must survive every failure, and the kit's last call must be a cancel.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    kit.shown.reset();
    doc.store.Append(RegionRecord{"keep", "", kKindRectangle, 0, 0, 30, 30});
    const int count = doc.store.count();
    // notes.txt is not in the table, so its query fails as NotReadable.
    c.script();
    Loader().LoadNewImage();
    ExpectFailureKeptEverything(c.reason);
    EXPECT_EQ(doc.store.count(), count);
    EXPECT_TRUE(prompts.Exhausted());
    EXPECT_EQ(kit.calls.back(), "cancel");
  }
}

// Without its reader the kit can read nothing: the message says so, and
// where it looked, instead of blaming the file.
TEST_F(ImageLoaderTest, AMissingReaderIsSaidPlainly) {
  struct Case {
    std::vector<std::string> places;
    const char* text;
  };
  const Case cases[] = {
      {{"beside the program (/opt/z)", "in /usr/libexec/zonemark", "on the PATH (/usr/bin:/bin)"},
       "Zonemark's image reader (zonemark-decode) was not found beside the program (/opt/z), in "
       "/usr/libexec/zonemark or on the PATH (/usr/bin:/bin)."},
      {{"at /x/decoder (ZONEMARK_DECODER)"},
       "Zonemark's image reader (zonemark-decode) was not found at /x/decoder (ZONEMARK_DECODER)."},
  };
  for (const Case& c : cases) {
    // The one GIF is made to fail with a missing reader in each round.
    kit.files["/pics/photo.gif"].loads = false;
    kit.files["/pics/photo.gif"].load_failure = ImageFailure::ReaderMissing;
    kit.reader_places = c.places;
    prompts.AnswerFile("/pics/photo.gif");
    Loader().LoadNewImage();
    ASSERT_FALSE(prompts.log().empty());
    EXPECT_EQ(prompts.log().back().title, "Error opening image file.");
    // The places are joined with commas and a final "or", and a single place stands alone. The
    // whole message replaces the usual claim that the file is not a valid image.
    EXPECT_EQ(prompts.log().back().text, c.text);
    EXPECT_EQ(doc.image_path, "/old/previous.gif");
    EXPECT_FALSE(kit.shown.has_value());
  }
}

TEST_F(ImageLoaderTest, TooLargeIsRefusedFromTheHeaderWithoutDecoding) {
  // 17000 is over 16384, so the header alone is enough to refuse the file.
  kit.files["/pics/bomb.png"] = {kFormatPng, 17000, 3900};
  prompts.AnswerFile("/pics/bomb.png");
  Loader().LoadNewImage();
  ExpectFailureKeptEverything(
      "The image is 17000 \xC3\x97 3900 pixels; Zonemark reads images up to 16384 pixels wide and high.");
  EXPECT_FALSE(kit.Decoded());
  // Only the query ran before the cancel; nothing was decoded.
  EXPECT_EQ(kit.calls, (std::vector<std::string>{"query /pics/bomb.png", "cancel"}));
}

// Every step is waited for with the decoder's time limit; a step stopped by
// the user or out of time is cancelled and reported, at whichever step.
struct StopCase {
  const char* name;
  // The steps go in order: header query, decode, then the save when converting. A value of 2
  // therefore stops the save.
  int waits_done_first;  // steps that finish before the stopped one
  LoadWait::Result result;
  bool converting;
  const char* reason;
};

class ImageLoaderStop : public ImageLoaderTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(ImageLoaderStop, CancelsTheKitAndReportsWhy) {
  const StopCase& c = GetParam();
  // The earlier steps are answered Done, then the step under test gets the stopping result.
  for (int i = 0; i < c.waits_done_first; ++i) wait.answers.push_back(LoadWait::Result::Done);
  wait.answers.push_back(c.result);
  doc.store.Append(RegionRecord{"keep", "", kKindRectangle, 0, 0, 30, 30});
  prompts.AnswerFile(c.converting ? "/pics/photo.bmp" : "/pics/photo.gif");
  if (c.converting) {
    prompts.AnswerMessage(MessageAnswer::Yes);
    prompts.AnswerFile("/out/photo.gif", 1);
  }
  Loader().LoadNewImage();
  ExpectFailureKeptEverything(c.reason);
  EXPECT_EQ(doc.store.count(), 1);
  // The stopped step is cancelled, and then the refusal cancels again.
  EXPECT_EQ(std::count(kit.calls.begin(), kit.calls.end(), "cancel"), 2);  // the step, then the refusal
  EXPECT_EQ(std::find(kit.calls.begin(), kit.calls.end(), "show"), kit.calls.end());
  ASSERT_FALSE(wait.limits.empty());
  // Every step, not just the stopped one, was waited for with the same 10-second limit that the
  // time-out message names.
  for (auto limit : wait.limits) EXPECT_EQ(limit, std::chrono::seconds(10));
  EXPECT_TRUE(prompts.Exhausted());
}

INSTANTIATE_TEST_SUITE_P(
    Table, ImageLoaderStop,
    ::testing::Values(
        StopCase{"EscWhileReadingTheHeader", 0, LoadWait::Result::Stopped, false, "Loading the image was stopped."},
        StopCase{"EscWhileDecoding", 1, LoadWait::Result::Stopped, false, "Loading the image was stopped."},
        StopCase{"EscWhileConverting", 2, LoadWait::Result::Stopped, true, "Loading the image was stopped."},
        StopCase{"DecodingOutOfTime", 1, LoadWait::Result::TimedOut, false,
                 "Reading the image took longer than 10 seconds, so Zonemark stopped it."},
        StopCase{"HeaderOutOfTime", 0, LoadWait::Result::TimedOut, false,
                 "Reading the image took longer than 10 seconds, so Zonemark stopped it."}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

TEST_F(ImageLoaderTest, TheZonPictureLimitAsksBeforeTheConversionOffer) {
  prompts.AnswerFile("/pics/widest.gif");
  Loader().LoadNewImage();
  EXPECT_EQ(doc.image_path, "/pics/widest.gif");
  // 2184 × 15 = 32760, so the picture that just fits a .zon loads without any question.
  EXPECT_NE(std::find(events.begin(), events.end(), "size 32760x32760"), events.end());
  EXPECT_EQ(prompts.Trail(), (std::vector<std::string>{"open:Load new image"})) << "no question";
  const std::size_t before = prompts.log().size();

  // Too tall a bitmap for a .zon: the refusal as ever, then the offer of a
  // JSON project; No keeps everything, and nothing asks to convert it.
  prompts.AnswerFile("/pics/huge.bmp");
  // Ok acknowledges the refusal, then No declines the JSON project offer.
  prompts.AnswerMessage(MessageAnswer::Ok);
  prompts.AnswerMessage(MessageAnswer::No);
  Loader().LoadNewImage();
  EXPECT_EQ(doc.image_path, "/pics/widest.gif");
  const std::vector<std::string> trail = prompts.Trail();
  // The trail is compared only from the prompts of this second load onwards.
  EXPECT_EQ(std::vector<std::string>(trail.begin() + std::ptrdiff_t(before), trail.end()),
            (std::vector<std::string>{"open:Load new image", "message:Error opening image file.", "message:Zonemark"}));
  EXPECT_EQ(prompts.log()[before + 1].text,
            "This file is not a valid image file or is not supported by Zonemark.\n"
            "The image is 10 \xC3\x97 5000 pixels; Zonemark reads images up to 2184 pixels wide and high.");
  EXPECT_EQ(prompts.log()[before + 2].text,
            "Edit this picture in a Zonemark JSON project? It can hold pictures up to 16,384 pixels.");
  EXPECT_EQ(prompts.log()[before + 2].message.buttons, MessageButtons::YesNo);
  EXPECT_EQ(kit.calls.back(), "cancel");
}

TEST_F(ImageLoaderTest, APictureLargerThanAZonHoldsLoadsOnYes) {
  prompts.AnswerFile("/pics/photo4000.png");
  prompts.AnswerMessage(MessageAnswer::Ok);
  prompts.AnswerMessage(MessageAnswer::Yes);
  Loader().LoadNewImage();
  EXPECT_EQ(doc.image_path, "/pics/photo4000.png");
  EXPECT_TRUE(doc.image_loaded);
  // 4000 × 15 = 60000 and 2250 × 15 = 33750.
  EXPECT_NE(std::find(events.begin(), events.end(), "size 60000x33750"), events.end());
  EXPECT_TRUE(prompts.Exhausted());
}

TEST_F(ImageLoaderTest, AnOpenedProjectShowsALargePictureWithoutAQuestion) {
  doc.image_path = "/pics/photo4000.png";
  // Loading a project's own picture asks nothing, even past the .zon limit.
  EXPECT_TRUE(Loader().LoadImageFile());
  EXPECT_TRUE(prompts.log().empty());
}

TEST_F(ImageLoaderTest, AreaPastTheDecodersLimitIsRefusedByName) {
  prompts.AnswerFile("/pics/area.png");
  Loader().LoadNewImage();
  ExpectFailureKeptEverything(
      "The image is 9000 \xC3\x97 8000 pixels; Zonemark reads images up to 16384 pixels wide and high, and of up "
      "to 64 megapixels.");
}

TEST_F(ImageLoaderTest, LoadImageFileReportsNothingItself) {
  doc.image_path = "/pics/broken.gif";
  ImageLoader loader = Loader();
  // The failure is returned and its reason kept, but no message is shown.
  EXPECT_FALSE(loader.LoadImageFile());
  EXPECT_TRUE(prompts.log().empty());
  // The caller adds the reason under its own message.
  EXPECT_EQ(loader.failure_reason(), "The file holds GIF data that could not be decoded.");
  doc.image_path = "/pics/photo.gif";
  EXPECT_TRUE(Loader().LoadImageFile());
  // A project load neither clears the document nor resets the tool.
  EXPECT_EQ(std::find(events.begin(), events.end(), "clear"), events.end());
  EXPECT_EQ(std::find(events.begin(), events.end(), "reset_tool"), events.end());
}

struct NameCase {
  const char* path;
  const char* proposed;
};

class ProposedName : public ::testing::TestWithParam<NameCase> {};

TEST_P(ProposedName, FollowsTheFirstDotRule) {
  // In the cases below, the text before the first usable dot names the file, so a folder such as
  // "my.pics" gives "my.gif". Both backslash and slash separate folders. A dot that begins a
  // folder or file name is passed over.
  EXPECT_EQ(ProposedConvertedName(GetParam().path), GetParam().proposed);
}

INSTANTIATE_TEST_SUITE_P(Table, ProposedName,
                         ::testing::Values(NameCase{"C:\\pics\\photo.bmp", "photo.gif"},
                                           NameCase{"C:\\my.pics\\photo.bmp", "my.gif"},
                                           NameCase{"/home/ann/pics/photo.bmp", "photo.gif"},
                                           NameCase{"/home/ann/pics/photo.large.bmp", "photo.gif"},
                                           NameCase{"/home/ann/my.pics/photo.bmp", "my.gif"},
                                           // A folder that starts with a full stop leaves no name.
                                           NameCase{"/home/ann/.cache/photo.bmp", "photo.gif"},
                                           NameCase{"/home/ann/.cache/.photo.bmp", "photo.gif"},
                                           NameCase{"photo.bmp", "photo.gif"}));

}  // namespace
}  // namespace zm
