// The imaging kit over ImageMagick's Magick++. Only the coders of GIF,
// JPEG, PNG, BMP, WMF, TGA, PCX and PSD ever run on a picked file: the
// program's own security policy is in force before the library starts, the
// file's kind is recognised from its first bytes, and that coder is named
// on every read. The loaded picture is kept as a QImage for the canvas.
#pragma once
#include <QImage>
#include <QObject>
#include <memory>
#include <string>

#include "core/image/image_kit.h"

namespace zm::app {

// Puts the program's ImageMagick policy in force and starts the library.
// Runs once; later calls return the first result. False when the policy
// could not be put in force, in which case every load is refused.
bool InitializeImaging();

// True when the policy in force lets ImageMagick read with this coder.
bool ImagingCoderAllowed(const std::string& coder);

// The coder for a file's first bytes ("GIF", "JPEG", "PNG", "BMP", "WMF",
// "TGA", "PCX", "PSD") and the kit's format code; empty for anything else.
struct SniffedKind {
  std::string coder;
  int format = kFormatUnknown;
};
SniffedKind SniffImageKind(const std::string& head);

class MagickKit : public QObject, public ImageKit {
  Q_OBJECT
 public:
  explicit MagickKit(QObject* parent = nullptr);
  ~MagickKit() override;

  bool QueryFile(const std::string& path) override;
  bool Load(const std::string& path) override;
  int FormatCode() const override;
  bool SaveGif(const std::string& path) override;
  bool SaveJpeg(const std::string& path) override;
  int Width() const override;
  int Height() const override;
  void ShowPicture() override;

  // The picture on the canvas (null before the first image).
  const QImage& picture() const { return picture_; }
  // Files larger than this are refused without being read.
  static constexpr qint64 kMaxFileBytes = 256ll * 1024 * 1024;

 signals:
  void pictureChanged(const QImage& picture);

 private:
  struct Pending;
  std::unique_ptr<Pending> pending_;
  QImage picture_;
};

}  // namespace zm::app
