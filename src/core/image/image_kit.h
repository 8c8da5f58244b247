// The imaging kit port: what image loading asks of an image library.
// The Qt layer implements it over ImageMagick, which it runs in a decoder
// process of its own; core tests use a fake.
#pragma once
#include <array>
#include <string>
#include <vector>

namespace zm {

// The kit's format codes. GIF and JPEG are used unchanged; the convertible
// codes make the loader offer a conversion; any other code is used as is.
inline constexpr int kFormatUnknown = 0;
inline constexpr int kFormatGif = 2;
inline constexpr int kFormatJpeg = 10;
// Codes given to the formats the adapter reads besides GIF and JPEG.
inline constexpr int kFormatPcx = 1;
inline constexpr int kFormatBmpOs2 = 3;
inline constexpr int kFormatTga = 4;
inline constexpr int kFormatBmp = 6;
inline constexpr int kFormatWmf = 11;
inline constexpr int kFormatPsd = 14;
inline constexpr int kFormatPng = 80;
// Today's web formats a browser shows as they are: used unchanged.
inline constexpr int kFormatWebp = 81;
inline constexpr int kFormatAvif = 82;
inline constexpr int kFormatSvg = 83;
// HEIC is read, but most browsers do not show it: offered for conversion.
inline constexpr int kFormatHeic = 15;

inline constexpr std::array<int, 17> kConvertibleFormats = {1, 3, 4, 6, 11, 14, 15, 16, 51, 52,
                                                             53, 54, 55, 56, 57, 74, 76};

bool IsConvertibleFormat(int code);

// The widest and highest picture the editor takes, and its largest area (the
// decoder's own area limit). A .zon file holds less (zon_fit.h).
inline constexpr int kMaxImageSide = 16384;
inline constexpr long long kMaxImagePixels = 64'000'000;

// The time a decoder may take over one file before it is abandoned.
inline constexpr int kImageTimeLimitSeconds = 10;

// Why a kit step (or the load) did not give what was asked.
enum class ImageFailure {
  None,
  NotReadable,  // not a picture of a kind the kit reads
  Damaged,      // of such a kind, but its decoder failed on it
  TooLarge,     // wider or higher than kMaxImageSide, or larger than kMaxImagePixels
  TimedOut,     // decoding took longer than kImageTimeLimitSeconds
  Stopped,      // the user stopped the load
  NotWritten,   // the converted file could not be written
  ReaderMissing,  // the kit's reader program is nowhere it looked (ReaderPlaces)
  SvgSize,      // an SVG whose size is not given in pixels
  SvgReference, // an SVG that refers to another file or a URL, which is never read
};

enum class ImageSaveFormat { Gif, Jpeg };

// Every step runs apart from the caller: Start...() begins it, the caller
// waits (see LoadWait) until Finished() and then reads Outcome(). Cancel()
// ends a step at once and releases everything the kit holds of the file
// (the pending picture too; the shown picture stays). A kit whose steps
// finish at once is a valid kit.
class ImageKit {
 public:
  virtual ~ImageKit() = default;
  // Reads the file's header: its kind (FormatCode, KindName) and the size
  // it states (Width, Height). Nothing is decoded.
  virtual void StartQuery(const std::string& path) = 0;
  // Decodes the queried file into the pending picture, in sRGB; Width and
  // Height become the decoded size. The picture on the canvas does not
  // change until ShowPicture().
  virtual void StartLoad() = 0;
  // Reads the queried file again and writes it to `target` as an 8-bit
  // palette GIF or a high-quality sRGB JPEG; the file is replaced atomically.
  virtual void StartSave(ImageSaveFormat format, const std::string& target) = 0;
  virtual bool Finished() = 0;
  // How the last finished step ended (None: it did what was asked).
  virtual ImageFailure Outcome() const = 0;
  virtual void Cancel() = 0;

  // Format code of the queried file.
  virtual int FormatCode() const = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Hands the pending picture to the canvas (it becomes the shown picture)
  // and keeps nothing else of the file.
  virtual void ShowPicture() = 0;

  // For messages: the queried file's kind ("PNG") and the kinds the kit
  // reads ("GIF, JPEG, ... and PSD").
  virtual std::string KindName() const = 0;
  virtual std::string ReadableKinds() const = 0;
  // After ReaderMissing: where the reader was looked for, each phrased to
  // follow "was not found" ("beside the program (/opt/z)", "on the PATH").
  virtual std::vector<std::string> ReaderPlaces() const { return {}; }
};

}  // namespace zm
