/*
 * Drives the image kit through query, decode, optional conversion and display for the editor, and
 * words the refusals. LoadChosenImage sets the document's image path, runs LoadImageFile with
 * ask_large_ set, and then either restores the old path and reports, or runs the document hooks.
 * LoadImageFile runs each kit step through RunStep, which waits on LoadWait under the time limit.
 * It checks the size against the canvas limits twice, once from the header and once after
 * decoding. Fail records failure_ and reason_ and cancels the kit. large_refused_ tells the caller
 * that the user already saw a refusal and declined.
 */
#include "core/image/image_loader.h"

#include <algorithm>
#include <chrono>

#include "core/document/zon_fit.h"
#include "core/frame/paths.h"
#include "core/frame/units.h"

namespace zm {
namespace {

std::string NameAfterLastSeparator(const std::string& path) { return FileNameOfPath(path); }
std::string BeforeFirstDot(const std::string& text) { return TextBeforeFirstDot(text); }

// Ends the busy pointer however the load leaves.
class BusyScope {
 public:
  // The busy pointer is on while the scope lives and off on every way out, early Fail returns
  // included. It holds a reference, so the function passed in must outlive the scope.
  explicit BusyScope(const std::function<void(bool)>& set) : set_(set) {
    if (set_) set_(true);
  }
  ~BusyScope() {
    if (set_) set_(false);
  }
  // Copying is deleted so one scope's reset cannot run twice.
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  const std::function<void(bool)>& set_;
};

bool FitsCanvas(int width, int height) {
  // The area is computed in long long. 10000 x 7000 is 70,000,000 pixels, which is refused
  // although both sides are within 16384.
  return width <= kMaxImageSide && height <= kMaxImageSide && 1LL * width * height <= kMaxImagePixels;
}

bool FitsZon(int width, int height) { return width <= kZonMaxImageSide && height <= kZonMaxImageSide; }

// The second line of a refusal for a picture of that size, with that limit.
std::string TooLargeText(int width, int height, int side) {
  std::string limit = "Zonemark reads images up to " + std::to_string(side) + " pixels wide and high";
  // The megapixel clause is added only under the canvas limit when both sides fit it, that is,
  // when the area alone was too large.
  if (side == kMaxImageSide && width <= side && height <= side && width > 0 && height > 0)
    limit += ", and of up to " + std::to_string(kMaxImagePixels / 1'000'000) + " megapixels";
  // A failure reported by the kit itself comes with no size, so only the limit is stated.
  if (width <= 0 || height <= 0) return limit + ".";  // the decoder found it larger than its header said
  return "The image is " + std::to_string(width) + " \xC3\x97 " + std::to_string(height) + " pixels; " + limit + ".";
}

}  // namespace

bool IsConvertibleFormat(int code) {
  return std::find(kConvertibleFormats.begin(), kConvertibleFormats.end(), code) != kConvertibleFormats.end();
}

std::string ProposedConvertedName(const std::string& image_path) {
  std::string base = NameAfterLastSeparator(BeforeFirstDot(image_path));
  // When the first attempt is empty, the file's own name is cut at its first full stop.
  if (base.empty()) base = BeforeFirstDot(NameAfterLastSeparator(image_path));
  // A name that starts with a full stop leaves nothing before it: keep its
  // own stem rather than proposing a bare ".gif".
  if (base.empty()) {
    std::string own = NameAfterLastSeparator(image_path);
    auto last = own.rfind('.');
    // For ".hidden.png" the name is cut at its last full stop to ".hidden", then its leading full
    // stop is dropped, giving "hidden.gif". A name of just "." ends as "image.gif".
    base = last == std::string::npos || last == 0 ? own : own.substr(0, last);
    if (!base.empty() && base.front() == '.') base.erase(0, 1);
    if (base.empty()) base = "image";
  }
  return base + ".gif";
}

std::string ImageFailureReason(ImageFailure failure, int width, int height, const std::string& kind,
                               const std::string& kinds, const std::vector<std::string>& reader_places) {
  switch (failure) {
    case ImageFailure::None:
      // An empty reason is what Fail(None) leaves for a question the user declined or a cancelled
      // Save dialog.
      return {};
    case ImageFailure::NotReadable:
      return "Zonemark reads " + kinds + " images.";
    case ImageFailure::Damaged:
      return kind.empty() ? std::string("The file could not be decoded.")
                          : "The file holds " + kind + " data that could not be decoded.";
    case ImageFailure::TooLarge:
      return TooLargeText(width, height, kMaxImageSide);
    case ImageFailure::TimedOut:
      return "Reading the image took longer than " + std::to_string(kImageTimeLimitSeconds) +
             " seconds, so Zonemark stopped it.";
    case ImageFailure::Stopped:
      return "Loading the image was stopped.";
    case ImageFailure::NotWritten:
      return "The converted image could not be written.";
    case ImageFailure::ReaderMissing: {
      std::string text = kReaderMissingText;
      for (std::size_t i = 0; i < reader_places.size(); ++i) {
        // Places {"A", "B", "C"} are joined as " A, B or C", and a single place as " A".
        text += i == 0 ? " " : i + 1 == reader_places.size() ? " or " : ", ";
        text += reader_places[i];
      }
      return text + ".";
    }
    case ImageFailure::SvgSize:
      return "The SVG picture gives its width or height in a unit other than pixels; Zonemark reads SVG "
             "pictures whose size is in px or has no unit, so that the map's coordinates are its pixels.";
    case ImageFailure::SvgReference:
      return "The SVG picture refers to another file or to a web address, which Zonemark never reads; it "
             "draws SVG pictures that hold everything they show.";
  }
  return {};
}

ImageLoader::ImageLoader(Document& doc, const Settings& settings, Prompts& prompts, ImageKit& kit, LoadWait& wait,
                         ImageLoadHooks hooks)
    : doc_(doc), settings_(settings), prompts_(prompts), kit_(kit), wait_(wait), hooks_(std::move(hooks)) {}

// Starts in the settings' default HTML folder with no file proposed.
void ImageLoader::LoadNewImage() { LoadNewImageFrom(settings_.default_HTML_path, ""); }

void ImageLoader::LoadNewImageFrom(const std::string& folder, const std::string& file_name) {
  FileDialogRequest request;
  request.kind = FileDialogRequest::Kind::Open;
  request.title = "Load new image";
  request.filter = kLoadImageFilter;
  request.filter_index = 1;
  request.init_dir = folder;
  request.file_name = file_name;
  request.flags = kFlagHideReadOnly | kFlagFileMustExist;
  auto chosen = prompts_.FileDialog(request);
  // A cancelled dialog changes nothing.
  if (!chosen) return;
  LoadChosenImage(chosen->file_name);
}

void ImageLoader::LoadChosenImage(const std::string& path) {
  const std::string previous_path = doc_.image_path;
  // LoadImageFile reads doc_.image_path, so the path is set first and restored on failure.
  doc_.image_path = path;
  // Only a load started here asks about pictures a .zon cannot hold; LoadImageFile called directly
  // never asks.
  ask_large_ = true;
  const bool loaded = LoadImageFile();
  ask_large_ = false;
  if (!loaded) {
    doc_.image_path = previous_path;
    if (large_refused_) return;  // told already, and declined
    // When the reader is missing, the reason is the whole message, with no generic first line.
    std::string text = reader_missing() ? std::string() : kNotValidImageText;
    if (!reason_.empty()) text += (text.empty() ? "" : "\n") + reason_;
    prompts_.Message({kNotValidImageTitle, text, MessageIcon::Exclamation, MessageButtons::Ok, 0});
    return;
  }
  // These run in this order only after success, with doc_.image_path possibly changed to a
  // converted file's path.
  if (hooks_.clear_document) hooks_.clear_document();
  doc_.image_loaded = true;
  if (hooks_.new_image_ready) hooks_.new_image_ready();
  if (hooks_.reset_tool) hooks_.reset_tool();
}

ImageFailure ImageLoader::RunStep(const std::function<void()>& start) {
  start();
  // Polls kit_.Finished for up to kImageTimeLimitSeconds. A stop or a timeout cancels the kit, so
  // it holds nothing of the step.
  switch (wait_.Wait([this] { return kit_.Finished(); }, std::chrono::seconds(kImageTimeLimitSeconds))) {
    case LoadWait::Result::Done:
      return kit_.Outcome();
    case LoadWait::Result::Stopped:
      kit_.Cancel();
      return ImageFailure::Stopped;
    case LoadWait::Result::TimedOut:
      kit_.Cancel();
      return ImageFailure::TimedOut;
  }
  // Reached only for a wait result outside the three handled.
  return ImageFailure::Damaged;
}

bool ImageLoader::Fail(ImageFailure failure, int width, int height) {
  failure_ = failure;
  // The kit's kind names are read before Cancel releases the file. Fail returns false so callers
  // can return it directly.
  reason_ = ImageFailureReason(failure, width, height, kit_.KindName(), kit_.ReadableKinds(), kit_.ReaderPlaces());
  // Nothing of a refused file stays with the kit.
  kit_.Cancel();
  return false;
}

bool ImageLoader::AcceptLargePicture(int width, int height) {
  // The questions are the user's to answer: no busy pointer over them.
  if (hooks_.set_busy) hooks_.set_busy(false);
  // First the usual refusal with the .zon limit, then the offer of a JSON project; only Yes
  // accepts.
  prompts_.Message({kNotValidImageTitle,
                    std::string(kNotValidImageText) + "\n" + TooLargeText(width, height, kZonMaxImageSide),
                    MessageIcon::Exclamation, MessageButtons::Ok, 0});
  const bool yes = prompts_.Message({kLargePictureTitle, kLargePictureQuestion, MessageIcon::Question,
                                     MessageButtons::YesNo, 0}) == MessageAnswer::Yes;
  if (hooks_.set_busy) hooks_.set_busy(true);
  return yes;
}

bool ImageLoader::LoadImageFile() {
  // Clearing the state keeps the reason and refusal of an earlier load from leaking into this one.
  reason_.clear();
  failure_ = ImageFailure::None;
  large_refused_ = false;
  const std::string path = doc_.image_path;
  // An empty path fails without starting any kit step.
  if (path.empty()) return Fail(ImageFailure::NotReadable);
  int width = 0;
  int height = 0;
  // Lets the check after decoding skip a question already asked from the header.
  bool asked = false;  // the header's size already brought the question
  {
    BusyScope busy(hooks_.set_busy);
    if (auto f = RunStep([&] { kit_.StartQuery(path); }); f != ImageFailure::None) return Fail(f);
    // Refused from its header, before anything is decoded. Checked before
    // the conversion offer too, so an image that cannot be shown is neither
    // converted nor written.
    if (!FitsCanvas(kit_.Width(), kit_.Height())) return Fail(ImageFailure::TooLarge, kit_.Width(), kit_.Height());
    // Larger than a .zon holds: only a JSON project keeps it, so a new
    // imagemap asks first; an opened project just shows its picture.
    if (ask_large_ && !FitsZon(kit_.Width(), kit_.Height())) {
      asked = true;
      if (!AcceptLargePicture(kit_.Width(), kit_.Height())) {
        large_refused_ = true;
        // Fail(None) leaves an empty reason; large_refused_ stops LoadChosenImage from showing a
        // second message.
        return Fail(ImageFailure::None);
      }
    }
    if (auto f = RunStep([&] { kit_.StartLoad(); }); f != ImageFailure::None) return Fail(f);
    // The decoded size replaces the header's, which may have been missing or different.
    width = kit_.Width();
    height = kit_.Height();
  }
  // A decode that reports success with no size counts as damaged.
  if (width <= 0 || height <= 0) return Fail(ImageFailure::Damaged);
  if (!FitsCanvas(width, height)) return Fail(ImageFailure::TooLarge, width, height);
  // Asks now only if the header's size did not already lead to the question.
  if (ask_large_ && !asked && !FitsZon(width, height)) {
    // The header hid the size: ask now.
    if (!AcceptLargePicture(width, height)) {
      large_refused_ = true;
      return Fail(ImageFailure::None);
    }
  }

  const int format = kit_.FormatCode();
  if (IsConvertibleFormat(format)) {
    MessageAnswer answer = prompts_.Message(
        {kConvertQuestionTitle, kConvertQuestionText, MessageIcon::None, MessageButtons::YesNoCancel, 0});
    // Only Yes converts. No and Cancel both go on with the original file. A failed conversion has
    // already set reason_ through Fail.
    if (answer == MessageAnswer::Yes && !Convert()) return false;
  }

  {
    BusyScope busy(hooks_.set_busy);
    // Shows the picture decoded by StartLoad. The canvas size below also comes from the decoded
    // pixels.
    kit_.ShowPicture();
  }
  if (hooks_.set_canvas_size)
    hooks_.set_canvas_size(static_cast<int>(PixelsToTwips(width)), static_cast<int>(PixelsToTwips(height)));
  return true;
}

bool ImageLoader::Convert() {
  FileDialogRequest request;
  request.kind = FileDialogRequest::Kind::Save;
  request.title = "Save image as...";
  request.filter = kConvertImageFilter;
  request.filter_index = 1;
  request.init_dir = settings_.default_HTML_path;
  request.file_name = ProposedConvertedName(doc_.image_path);
  request.flags = kFlagHideReadOnly | kFlagOverwritePrompt;
  auto chosen = prompts_.FileDialog(request);
  // A cancelled or empty choice fails with an empty reason, so LoadChosenImage shows the generic
  // text alone.
  if (!chosen || chosen->file_name.empty()) {
    Fail(ImageFailure::None);
    return false;
  }
  // The path changes before saving, so a failed save leaves it pointing at the target until
  // LoadChosenImage restores it.
  doc_.image_path = chosen->file_name;
  // The selected filter decides the format, not the typed extension.
  const ImageSaveFormat format = chosen->filter_index == 1 ? ImageSaveFormat::Gif : ImageSaveFormat::Jpeg;
  BusyScope busy(hooks_.set_busy);
  // StartSave re-reads the queried file and writes it to the chosen target.
  if (auto f = RunStep([&] { kit_.StartSave(format, chosen->file_name); }); f != ImageFailure::None) return Fail(f);
  return true;
}

}  // namespace zm
