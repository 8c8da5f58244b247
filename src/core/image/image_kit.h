// The imaging kit port: what image loading asks of an image library.
// The Qt layer implements it over Magick++; core tests use a fake.
#pragma once
#include <array>
#include <string>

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

inline constexpr std::array<int, 17> kConvertibleFormats = {1, 3, 4, 6, 11, 14, 15, 16, 51, 52,
                                                             53, 54, 55, 56, 57, 74, 76};

bool IsConvertibleFormat(int code);

class ImageKit {
 public:
  virtual ~ImageKit() = default;
  // Reads the file's header and notes its format; false when the file is
  // not an image of a kind the kit accepts.
  virtual bool QueryFile(const std::string& path) = 0;
  // Decodes the whole file into the kit's pending bitmap; false on error.
  // The picture on the canvas does not change until ShowPicture().
  virtual bool Load(const std::string& path) = 0;
  // Format code of the pending bitmap (after Load).
  virtual int FormatCode() const = 0;
  // Writes the pending bitmap as an 8-bit palette GIF or a high-quality
  // JPEG; the file is replaced atomically. False when it cannot be written.
  virtual bool SaveGif(const std::string& path) = 0;
  virtual bool SaveJpeg(const std::string& path) = 0;
  // Size of the pending bitmap in pixels.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Hands the pending bitmap to the canvas (it becomes the shown picture).
  virtual void ShowPicture() = 0;
};

}  // namespace zm
