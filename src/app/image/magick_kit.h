// The imaging kit over ImageMagick, run in a decoder process of its own
// (zonemark-decode, see decoder_main.cpp) for every file: the editor's
// process never decodes a picture, so a hostile file can neither freeze
// the window nor keep its memory, and stopping a load ends the decoder at
// once. Only the coders of GIF, JPEG, PNG, BMP, WMF, TGA, PCX, PSD, WebP,
// AVIF, HEIC and SVG ever run on a picked file, under the program's own policy. The editor keeps
// the picture as a QImage for the canvas, and nothing else of the file.
#pragma once
#include <QImage>
#include <QObject>
#include <QProcess>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "app/image/image_sniff.h"
#include "core/image/image_kit.h"

namespace zm::app {

class MagickKit : public QObject, public ImageKit {
  Q_OBJECT
 public:
  explicit MagickKit(QObject* parent = nullptr);
  // Ends a decoder still running.
  ~MagickKit() override;

  void StartQuery(const std::string& path) override;
  void StartLoad() override;
  void StartSave(ImageSaveFormat format, const std::string& target) override;
  bool Finished() override;
  ImageFailure Outcome() const override { return outcome_; }
  void Cancel() override;
  int FormatCode() const override { return kind_.format; }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void ShowPicture() override;
  std::string KindName() const override { return kind_.coder; }
  std::string ReadableKinds() const override { return kReadableKinds; }
  std::vector<std::string> ReaderPlaces() const override { return reader_places_; }

  // The picture on the canvas (null before the first image).
  const QImage& picture() const { return picture_; }
  // A decoded picture waiting for ShowPicture.
  bool HasPendingPicture() const { return !pending_.isNull(); }
  // True while a decoder process runs.
  bool DecoderRunning() const;
  // Full decodes asked of a decoder since the kit was made.
  int decodes_started() const { return decodes_started_; }

  // Files larger than this are refused without being read.
  static constexpr qint64 kMaxFileBytes = 256ll * 1024 * 1024;

 signals:
  void pictureChanged(const QImage& picture);

 private:
  enum class Stage { Idle, Query, Header, Load, Save, Done };
  void Launch(const QStringList& arguments, Stage stage);
  void ReadOutput();
  bool TakeAnswerLine();
  void TakePayload();
  void DecoderEnded(int exit_code, QProcess::ExitStatus status);
  // The running step ends with this outcome.
  void Finish(ImageFailure outcome);
  void EndDecoder();
  void ResetIncoming();

  QProcess* decoder_ = nullptr;
  Stage stage_ = Stage::Idle;
  ImageFailure outcome_ = ImageFailure::None;
  std::string path_;
  SniffedKind kind_;
  int width_ = 0;
  int height_ = 0;
  // The answer being received: its line, then its bytes.
  bool answer_started_ = false;
  QImage incoming_;
  QByteArray encoded_;
  qsizetype received_ = 0;
  qsizetype expected_ = 0;
  std::string target_;
  QImage pending_;
  QImage picture_;
  int decodes_started_ = 0;
  std::vector<std::string> reader_places_;  // where the last launch looked in vain
};

}  // namespace zm::app
