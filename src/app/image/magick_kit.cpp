/*
 * Runs every picture step in a decoder process of its own and reads its answers from that
 * process's standard output. StartQuery launches the decoder with "load" and the path, and it
 * answers with a "header" line. The process is then kept waiting, and StartLoad writes "decode" to
 * it; the answer is a "picture" line followed by raw RGBA bytes. StartSave launches a new decoder
 * with "gif" or "jpeg" and the queried path; it answers "encoded" and the file's bytes, which go
 * to the target. Each answer is one text line, then any payload whose length that line gives. A
 * "failed" line or anything unexpected ends the step through Finish, and a decoded picture waits
 * in pending_ until ShowPicture puts it on the canvas.
 */
#include "app/image/magick_kit.h"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QFileInfo>
#include <QtGlobal>

#include "app/image/decoder_search.h"
#include "core/frame/paths.h"

namespace zm::app {
namespace {

// An answer line is short; anything longer is not the decoder speaking.
constexpr qint64 kMaxAnswerLine = 200;

// Maps the word after "failed" to an outcome; a missing or unknown word counts as Damaged.
ImageFailure FailureOfWord(const QByteArray& word) {
  if (word == "unreadable") return ImageFailure::NotReadable;
  if (word == "toolarge") return ImageFailure::TooLarge;
  if (word == "timeout") return ImageFailure::TimedOut;
  if (word == "unwritable") return ImageFailure::NotWritten;
  if (word == "svgsize") return ImageFailure::SvgSize;
  if (word == "svgreference") return ImageFailure::SvgReference;
  return ImageFailure::Damaged;
}

// Both sides must lie between 1 and kMaxImageSide; a side of 0, or one past kMaxImageSide, is
// refused.
bool SizeInRange(long long w, long long h) { return w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide; }

}  // namespace

MagickKit::MagickKit(QObject* parent) : QObject(parent) {}

MagickKit::~MagickKit() { EndDecoder(); }

bool MagickKit::DecoderRunning() const { return decoder_ && decoder_->state() != QProcess::NotRunning; }

// Disconnecting first keeps the finished signal that kill() causes from reaching DecoderEnded and
// overwriting the outcome already set. Afterwards decoder_ is null, so ReadOutput and later calls
// here see no decoder.
void MagickKit::EndDecoder() {
  if (!decoder_) return;
  decoder_->disconnect(this);
  if (decoder_->state() != QProcess::NotRunning) {
    decoder_->kill();
    decoder_->waitForFinished(2000);
  }
  // Not deleted at once: this may run inside one of its own signals.
  decoder_->deleteLater();
  decoder_ = nullptr;
}

void MagickKit::ResetIncoming() {
  answer_started_ = false;
  incoming_ = QImage();
  encoded_ = QByteArray();
  received_ = 0;
  expected_ = 0;
}

// Finish leaves the process alone; callers that must stop it call EndDecoder first.
void MagickKit::Finish(ImageFailure outcome) {
  outcome_ = outcome;
  stage_ = Stage::Done;
  ResetIncoming();
}

// The picture already on the canvas stays; only the step, its decoder and a picture not yet shown
// are dropped.
void MagickKit::Cancel() {
  EndDecoder();
  ResetIncoming();
  pending_ = QImage();
  stage_ = Stage::Idle;
}

// Kind and size are cleared first, so a failed query reports none. A missing, empty or non-regular
// file, or one above kMaxFileBytes, fails as NotReadable without starting a process.
void MagickKit::StartQuery(const std::string& path) {
  Cancel();
  path_ = path;
  kind_ = {};
  width_ = height_ = 0;
  const QFileInfo info(QString::fromStdString(path));
  if (path.empty() || !info.isFile() || info.size() <= 0 || info.size() > kMaxFileBytes) {
    Finish(ImageFailure::NotReadable);
    return;
  }
  Launch({QStringLiteral("load"), QString::fromStdString(path)}, Stage::Query);
}

// Valid only right after a header answer, and only while that same decoder still runs; anything
// else ends the step as Damaged.
void MagickKit::StartLoad() {
  if (stage_ != Stage::Header || !DecoderRunning()) {
    Finish(ImageFailure::Damaged);
    return;
  }
  ++decodes_started_;
  stage_ = Stage::Load;
  decoder_->write("decode\n");
}

// Uses path_ from the last StartQuery. Unlike StartQuery it does not call Cancel, so neither a
// pending picture nor the canvas picture is lost.
void MagickKit::StartSave(ImageSaveFormat format, const std::string& target) {
  // The decoder reads the file again: the editor keeps no copy of it.
  EndDecoder();
  ResetIncoming();
  target_ = target;
  Launch({format == ImageSaveFormat::Gif ? QStringLiteral("gif") : QStringLiteral("jpeg"),
          QString::fromStdString(path_)},
         Stage::Save);
}

bool MagickKit::Finished() {
  // The query is over once the header is in; the decoder waits for more.
  return stage_ == Stage::Done || stage_ == Stage::Header || stage_ == Stage::Idle;
}

// The stage is set before the search, so a missing decoder finishes this step as ReaderMissing.
// reader_places_ keeps the places searched. Standard error is discarded, and a process not started
// within 5 seconds ends the step as NotReadable.
void MagickKit::Launch(const QStringList& arguments, Stage stage) {
  ResetIncoming();
  stage_ = stage;
  outcome_ = ImageFailure::None;
  const DecoderSearch search = FindDecoder();
  reader_places_ = search.places;
  if (search.found.isEmpty()) {
    Finish(ImageFailure::ReaderMissing);
    return;
  }
  decoder_ = new QProcess(this);
  decoder_->setProcessChannelMode(QProcess::SeparateChannels);
  decoder_->setStandardErrorFile(QProcess::nullDevice());
  // The decoder never outlives the editor, even one killed outright.
  const pid_t editor = getpid();
  // PR_SET_PDEATHSIG has the kernel SIGKILL the child when its parent ends. The getppid check
  // covers an editor that died before prctl ran, in which case the child exits at once.
  decoder_->setChildProcessModifier([editor] {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != editor) _exit(1);
  });
  connect(decoder_, &QProcess::readyReadStandardOutput, this, &MagickKit::ReadOutput);
  connect(decoder_, &QProcess::finished, this, &MagickKit::DecoderEnded);
  decoder_->start(search.found, arguments);
  if (!decoder_->waitForStarted(5000)) {
    qWarning("zonemark: cannot start the image decoder %s", qPrintable(search.found));
    EndDecoder();
    Finish(ImageFailure::NotReadable);
  }
}

// Runs until it has to wait for bytes or the step ends: Finish moves the stage out of the list,
// and EndDecoder nulls decoder_.
void MagickKit::ReadOutput() {
  while (decoder_ && (stage_ == Stage::Query || stage_ == Stage::Load || stage_ == Stage::Save)) {
    if (!answer_started_) {
      if (!TakeAnswerLine()) return;
    } else {
      if (decoder_->bytesAvailable() <= 0) return;
      TakePayload();
    }
  }
}

// Returns false while it must wait for a whole line, and true once it has taken a line or ended
// the step. Over kMaxAnswerLine bytes without a newline ends the step as Damaged.
bool MagickKit::TakeAnswerLine() {
  if (!decoder_->canReadLine()) {
    if (decoder_->bytesAvailable() > kMaxAnswerLine) {
      EndDecoder();
      Finish(ImageFailure::Damaged);
    }
    return false;
  }
  const QList<QByteArray> words = decoder_->readLine(kMaxAnswerLine).trimmed().split(' ');
  const QByteArray& what = words.value(0);
  if (what == "failed") {
    Finish(FailureOfWord(words.value(1)));
    return true;
  }
  // The expected form is "header <coder> <format> <width> <height>", five words in all.
  if (stage_ == Stage::Query && what == "header" && words.size() == 5) {
    kind_ = {words[1].toStdString(), words[2].toInt()};
    // Sizes past an int are reported as the largest int: too large either way.
    width_ = int(qMin<long long>(words[3].toLongLong(), INT_MAX));
    height_ = int(qMin<long long>(words[4].toLongLong(), INT_MAX));
    stage_ = Stage::Header;
    return true;
  }
  // The payload is read straight into the image's bits, so the rows must have no padding. For
  // example, 100×50 gives 400 bytes a row and 20000 expected bytes. A size out of range leaves
  // incoming_ null, which ends the step as Damaged.
  if (stage_ == Stage::Load && what == "picture" && words.size() == 3) {
    const long long w = words[1].toLongLong();
    const long long h = words[2].toLongLong();
    if (SizeInRange(w, h)) incoming_ = QImage(int(w), int(h), QImage::Format_RGBA8888);
    if (incoming_.isNull() || incoming_.bytesPerLine() != incoming_.width() * 4) {
      EndDecoder();
      Finish(ImageFailure::Damaged);
      return true;
    }
    expected_ = incoming_.sizeInBytes();
    answer_started_ = true;
    return true;
  }
  // The buffer is sized once from n, so later chunks fill it in place; n must lie between 1 and
  // kMaxFileBytes.
  if (stage_ == Stage::Save && what == "encoded" && words.size() == 2) {
    const long long n = words[1].toLongLong();
    if (n <= 0 || n > kMaxFileBytes) {
      EndDecoder();
      Finish(ImageFailure::NotWritten);
      return true;
    }
    encoded_.resize(qsizetype(n));
    expected_ = qsizetype(n);
    answer_started_ = true;
    return true;
  }
  // Any other line ends the step as Damaged. This covers a known word arriving in the wrong stage
  // or with the wrong word count.
  EndDecoder();
  Finish(ImageFailure::Damaged);
  return true;
}

// Reads at most the bytes still missing, so nothing past the payload is taken. A finished load
// keeps its decoder running until ShowPicture. A finished save writes the target whole or reports
// NotWritten.
void MagickKit::TakePayload() {
  char* into = stage_ == Stage::Load ? reinterpret_cast<char*>(incoming_.bits()) : encoded_.data();
  const qint64 got = decoder_->read(into + received_, expected_ - received_);
  if (got > 0) received_ += qsizetype(got);
  if (received_ < expected_) return;
  if (stage_ == Stage::Load) {
    pending_ = std::move(incoming_);
    width_ = pending_.width();
    height_ = pending_.height();
    Finish(ImageFailure::None);
    return;
  }
  const bool written =
      WriteFileAtomically(target_, std::string_view(encoded_.constData(), std::size_t(encoded_.size())));
  Finish(written ? ImageFailure::None : ImageFailure::NotWritten);
}

// Reads what is left first, because the last bytes may arrive together with the end. A normal exit
// with code 3 is read as a timeout. A decoder that ends while at Header leaves the stage as it is;
// StartLoad then finds no running decoder and fails as Damaged.
void MagickKit::DecoderEnded(int exit_code, QProcess::ExitStatus status) {
  ReadOutput();
  if (stage_ == Stage::Query || stage_ == Stage::Load || stage_ == Stage::Save || stage_ == Stage::Header) {
    // Ended without the whole answer.
    const bool timed_out = status == QProcess::NormalExit && exit_code == 3;
    if (stage_ != Stage::Header) Finish(timed_out ? ImageFailure::TimedOut : ImageFailure::Damaged);
  }
}

// Does nothing unless a load has completed. The decoder is ended only now, because the load left
// it running.
void MagickKit::ShowPicture() {
  if (pending_.isNull()) return;
  picture_ = std::move(pending_);
  pending_ = QImage();
  EndDecoder();
  stage_ = Stage::Idle;
  emit pictureChanged(picture_);
}

}  // namespace zm::app
