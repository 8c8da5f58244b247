#include "core/image/image_loader.h"

#include <algorithm>

#include "core/frame/paths.h"
#include "core/frame/units.h"

namespace zm {
namespace {

std::string NameAfterLastSeparator(const std::string& path) { return FileNameOfPath(path); }
std::string BeforeFirstDot(const std::string& text) { return TextBeforeFirstDot(text); }

// Ends the busy pointer however the load leaves.
class BusyScope {
 public:
  explicit BusyScope(const std::function<void(bool)>& set) : set_(set) {
    if (set_) set_(true);
  }
  ~BusyScope() {
    if (set_) set_(false);
  }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  const std::function<void(bool)>& set_;
};

}  // namespace

bool IsConvertibleFormat(int code) {
  return std::find(kConvertibleFormats.begin(), kConvertibleFormats.end(), code) != kConvertibleFormats.end();
}

std::string ProposedConvertedName(const std::string& image_path) {
  std::string base = NameAfterLastSeparator(BeforeFirstDot(image_path));
  if (base.empty()) base = BeforeFirstDot(NameAfterLastSeparator(image_path));
  // A name that starts with a full stop leaves nothing before it: keep its
  // own stem rather than proposing a bare ".gif".
  if (base.empty()) {
    std::string own = NameAfterLastSeparator(image_path);
    auto last = own.rfind('.');
    base = last == std::string::npos || last == 0 ? own : own.substr(0, last);
    if (!base.empty() && base.front() == '.') base.erase(0, 1);
    if (base.empty()) base = "image";
  }
  return base + ".gif";
}

ImageLoader::ImageLoader(Document& doc, const Settings& settings, Prompts& prompts, ImageKit& kit,
                         ImageLoadHooks hooks)
    : doc_(doc), settings_(settings), prompts_(prompts), kit_(kit), hooks_(std::move(hooks)) {}

void ImageLoader::LoadNewImage() {
  FileDialogRequest request;
  request.kind = FileDialogRequest::Kind::Open;
  request.title = "Load new image";
  request.filter = kLoadImageFilter;
  request.filter_index = 1;
  request.init_dir = settings_.default_HTML_path;
  request.file_name = "";
  request.flags = kFlagHideReadOnly | kFlagFileMustExist;
  auto chosen = prompts_.FileDialog(request);
  if (!chosen) return;
  LoadChosenImage(chosen->file_name);
}

void ImageLoader::LoadChosenImage(const std::string& path) {
  const std::string previous_path = doc_.image_path;
  doc_.image_path = path;
  if (!LoadImageFile()) {
    doc_.image_path = previous_path;
    prompts_.Message({kNotValidImageTitle, kNotValidImageText, MessageIcon::Exclamation, MessageButtons::Ok, 0});
    return;
  }
  if (hooks_.clear_document) hooks_.clear_document();
  doc_.image_loaded = true;
  if (hooks_.new_image_ready) hooks_.new_image_ready();
  if (hooks_.reset_tool) hooks_.reset_tool();
}

bool ImageLoader::LoadImageFile() {
  const std::string path = doc_.image_path;
  if (path.empty() || !kit_.QueryFile(path)) return false;
  {
    BusyScope busy(hooks_.set_busy);
    if (!kit_.Load(path)) return false;
  }
  const int width = kit_.Width();
  const int height = kit_.Height();
  // The canvas size is held in 16-bit twips. Checked before the conversion
  // offer, so an image that cannot be shown is neither converted nor written.
  const std::int64_t width_twips = PixelsToTwips(width);
  const std::int64_t height_twips = PixelsToTwips(height);
  if (width <= 0 || height <= 0 || width_twips > kMaxCanvasTwips || height_twips > kMaxCanvasTwips) return false;

  const int format = kit_.FormatCode();
  if (IsConvertibleFormat(format)) {
    MessageAnswer answer = prompts_.Message(
        {kConvertQuestionTitle, kConvertQuestionText, MessageIcon::None, MessageButtons::YesNoCancel, 0});
    if (answer == MessageAnswer::Yes && !Convert()) return false;
  }

  {
    BusyScope busy(hooks_.set_busy);
    kit_.ShowPicture();
  }
  if (hooks_.set_canvas_size) hooks_.set_canvas_size(static_cast<int>(width_twips), static_cast<int>(height_twips));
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
  if (!chosen || chosen->file_name.empty()) return false;
  doc_.image_path = chosen->file_name;
  // The selected filter decides the format, not the typed extension.
  BusyScope busy(hooks_.set_busy);
  return chosen->filter_index == 1 ? kit_.SaveGif(chosen->file_name) : kit_.SaveJpeg(chosen->file_name);
}

}  // namespace zm
