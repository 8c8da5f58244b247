// Image loading for a new imagemap (LoadNewImage) and for an opened
// project (LoadImageFile): the open dialog, the offer to convert to GIF or
// JPEG, the size limit, and handing the picture to the canvas. The kit
// reads files apart from the window; the loader waits for it through a
// LoadWait and refuses a picture from its header before decoding it.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/document/region_store.h"
#include "core/frame/prompts.h"
#include "core/frame/settings.h"
#include "core/image/image_kit.h"
#include "core/image/load_wait.h"

namespace zm {

// Today's web formats first, then each kind on its own, then everything.
inline constexpr const char* kLoadImageFilter =
    "Web Images (*.gif *.jpg *.jpeg *.png *.webp *.avif *.svg)|*.gif;*.jpg;*.jpeg;*.png;*.webp;*.avif;*.svg|"
    "GIF Images(*.gif)|*.gif|JPEG Images(*.jpg)|*.jpg|Windows Bitmaps(*.bmp)|*.bmp|"
    "Windows Metafile(*.wmf)|*.wmf|OS/2 Bitmaps(*.bmp)|*.bmp|Targa Images(*.tga)|*.tga|"
    "PCX Images(*.pcx)|*.pcx|Photoshop Images(*.psd)|*.psd|"
    "PNG Images(*.png)|*.png|WebP Images(*.webp)|*.webp|AVIF Images(*.avif)|*.avif|"
    "HEIC Images(*.heic;*.heif)|*.heic;*.heif|SVG Drawings(*.svg;*.svgz)|*.svg;*.svgz|"
    "All Picture Files|*.gif;*.jpg;*.jpeg;*.bmp;*.wmf;*.tga;*.pcx;*.psd;*.png;*.webp;*.avif;*.heic;*.heif;*.svg;*.svgz|"
    "All Files|*";
inline constexpr const char* kConvertImageFilter = "GIF Images(*.gif)|*.gif|JPEG Images(*.jpg)|*.jpg";
inline constexpr const char* kNotValidImageText =
    "This file is not a valid image file or is not supported by Zonemark.";
inline constexpr const char* kNotValidImageTitle = "Error opening image file.";
inline constexpr const char* kReaderMissingText = "Zonemark's image reader (zonemark-decode) was not found";
inline constexpr const char* kConvertQuestionText =
    "This image must be saved as a GIF or JPEG format to be viewed using WWW browsers. "
    "Do you want to convert the file now?";
inline constexpr const char* kConvertQuestionTitle = "Convert Image Format";

inline constexpr const char* kLargePictureTitle = "Zonemark";
inline constexpr const char* kLargePictureQuestion =
    "Edit this picture in a Zonemark JSON project? It can hold pictures up to 16,384 pixels.";

// What the loader needs from the rest of the program.
struct ImageLoadHooks {
  // ShowBusyPointer (true) / ShowNormalPointer (false).
  std::function<void(bool busy)> set_busy;
  // The canvas model learns the new canvas size in twips.
  std::function<void(int width_twips, int height_twips)> set_canvas_size;
  // ClearDocument: regions and imagemap properties cleared, project name emptied.
  std::function<void()> clear_document;
  // After a new image: canvas visible, caption "Zonemark", region toolbars
  // enabled, canvas pointer back to the arrow.
  std::function<void()> new_image_ready;
  // suppress_tool_guide = true, then ResetTool(1) (select).
  std::function<void()> reset_tool;
};

// The name proposed for a converted image: FileNameOfPath of
// TextBeforeFirstDot of the path, plus ".gif"; when that is empty (a folder
// whose name starts with a full stop), the image's own name up to its first
// full stop.
std::string ProposedConvertedName(const std::string& image_path);

// The line added under a failure message to say why (empty when the user
// cancelled the conversion's Save dialog). `kinds` names what the kit reads;
// `reader_places` where it looked for its reader (ReaderMissing).
std::string ImageFailureReason(ImageFailure failure, int width, int height, const std::string& kind,
                               const std::string& kinds, const std::vector<std::string>& reader_places = {});

class ImageLoader {
 public:
  ImageLoader(Document& doc, const Settings& settings, Prompts& prompts, ImageKit& kit, LoadWait& wait,
              ImageLoadHooks hooks);

  // Asks for an image and, on success, replaces the document by an empty
  // imagemap over it; on failure reports it and keeps everything.
  void LoadNewImage();
  // The same dialog starting in `folder` with `file_name` proposed (Import).
  void LoadNewImageFrom(const std::string& folder, const std::string& file_name);
  // The same with `path` taken as if chosen in the open dialog (an image
  // dropped on the window).
  void LoadChosenImage(const std::string& path);
  // Loads doc.image_path (offering conversion); true on success. A failure
  // changes neither the canvas nor the picture; the caller reports it,
  // adding failure_reason() on a line of its own.
  // On conversion doc.image_path becomes the converted file's path.
  bool LoadImageFile();

  // Why the last LoadImageFile failed, as the second line of its message.
  const std::string& failure_reason() const { return reason_; }
  // True when it failed for want of the kit's reader, not for the file: the
  // reason is then the whole message.
  bool reader_missing() const { return failure_ == ImageFailure::ReaderMissing; }

 private:
  // Starts a kit step and waits for it; a step stopped or out of time is
  // cancelled, so the kit holds nothing of it.
  ImageFailure RunStep(const std::function<void()>& start);
  bool Fail(ImageFailure failure, int width = 0, int height = 0);
  bool Convert();
  // A picture a .zon cannot hold, chosen for a new imagemap: the refusal
  // as it always was, then the offer of a JSON project. True on Yes.
  bool AcceptLargePicture(int width, int height);

  Document& doc_;
  const Settings& settings_;
  Prompts& prompts_;
  ImageKit& kit_;
  LoadWait& wait_;
  ImageLoadHooks hooks_;
  std::string reason_;
  ImageFailure failure_ = ImageFailure::None;
  bool ask_large_ = false;    // LoadImageFile asks before taking a picture a .zon cannot hold
  bool large_refused_ = false;  // the user answered No: the refusal is shown already
};

}  // namespace zm
