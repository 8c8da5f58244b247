// The imaging kit on real files, through its decoder process: accepted
// kinds, refused files, colours, conversion writes, pictures refused from
// their header, and the loading flow over the real kit.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

#include "app/image/decoder_search.h"
#include "app/image/magick_kit.h"
#include "app/image/window_load_wait.h"
#include "core/image/image_loader.h"
#include "support/scripted_prompts.h"

using zm::ImageFailure;
using zm::app::MagickKit;

Q_DECLARE_METATYPE(zm::ImageFailure)

namespace {

// Builds a fixture path from the ZONEMARK_FIXTURES root and the images folder, so names such as
// "../wmf/picture.wmf" step out of images into a sibling folder and "." names the images folder
// itself.
std::string Fixture(const char* name) { return std::string(ZONEMARK_FIXTURES) + "/images/" + name; }

// Returns at most the first n bytes of the file, which is what SniffImageKind is given; a shorter
// file gives a shorter string, and a file that cannot be opened gives an empty one, because
// gcount() is then 0.
std::string Head(const std::string& path, size_t n = 256) {
  std::ifstream in(path, std::ios::binary);
  std::string s(n, '\0');
  in.read(s.data(), std::streamsize(n));
  s.resize(size_t(in.gcount()));
  return s;
}

// One kit step run to its end, as the loader runs it.
ImageFailure Run(MagickKit& kit, const std::function<void()>& start) {
  // The step is started before the wait, and the wait polls Finished() for up to 60 seconds. On a
  // timeout the step is cancelled, so no decoder is left running, and TimedOut is reported in
  // place of the kit's own outcome.
  start();
  zm::app::WindowLoadWait wait;
  if (wait.Wait([&] { return kit.Finished(); }, std::chrono::seconds(60)) != zm::LoadWait::Result::Done) {
    kit.Cancel();
    return ImageFailure::TimedOut;
  }
  return kit.Outcome();
}

ImageFailure Load(MagickKit& kit, const std::string& path) {
  // Query and load are two separate kit steps. A failed query returns its failure at once, so
  // StartLoad is only reached after a query that succeeded.
  if (auto f = Run(kit, [&] { kit.StartQuery(path); }); f != ImageFailure::None) return f;
  return Run(kit, [&] { kit.StartLoad(); });
}

void PutBe32(QByteArray& out, quint32 v) {
  // Writes the value most significant byte first, as PNG lengths, sizes and CRCs are stored;
  // 0x0000000D becomes the bytes 00 00 00 0D.
  for (int shift = 24; shift >= 0; shift -= 8) out.append(char((v >> shift) & 0xFF));
}

quint32 Crc32(const QByteArray& bytes) {
  // The reflected CRC-32 that PNG chunks carry: start from all ones, fold each byte in bit by bit,
  // and invert at the end.
  quint32 crc = 0xFFFFFFFFu;
  for (char c : bytes) {
    crc ^= quint8(c);
    // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // XORed in only for odd values, without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

QByteArray PngChunk(const char* type, const QByteArray& data) {
  QByteArray chunk;
  PutBe32(chunk, quint32(data.size()));
  // The CRC covers the four type letters and the data but not the length, so the type is joined to
  // the data before hashing.
  const QByteArray typed = QByteArray(type) + data;
  chunk += typed;
  PutBe32(chunk, Crc32(typed));
  return chunk;
}

// A one-bit grey PNG, all black. With `rows` it holds that many rows of
// real pixel data (a decompression bomb: 16000 x 16000 is 32 MB of rows in
// a few tens of kilobytes, and 2 GB as the decoder's picture); without, only
// its header is true.
QByteArray BlackPng(quint32 width, quint32 height, bool with_rows) {
  QByteArray header;
  PutBe32(header, width);
  PutBe32(header, height);
  header.append("\x01\x00\x00\x00\x00", 5);
  // Each row is one filter byte followed by the pixels packed eight to a byte, rounded up: width
  // 16000 gives 1 + 2000 = 2001 bytes, and 2001 × 16000 rows is about 32 MB.
  const qsizetype row = 1 + qsizetype(width + 7) / 8;
  // Without rows only a single row is compressed, so the header states the full height while the
  // data holds one row; this is enough for a test that reads only the header.
  const QByteArray rows = with_rows ? QByteArray(row * qsizetype(height), '\0') : QByteArray(row, '\0');
  // qCompress puts a four-byte length in front of the zlib stream, and mid(4) removes it so that
  // IDAT holds the bare zlib data PNG expects. Level 9 keeps the all-zero rows of the bomb down to
  // a few tens of kilobytes.
  return QByteArray("\x89PNG\r\n\x1A\n", 8) + PngChunk("IHDR", header) +
         PngChunk("IDAT", qCompress(rows, 9).mid(4)) + PngChunk("IEND", QByteArray());
}

// A 1 x 1 GIF animation of `frames` frames: the first red, the rest blue.
QByteArray Animation(int frames) {
  QByteArray gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xFF\x00\x00\x00\x00\xFF", 19);
  // Every frame gets the same fixed delay and image descriptor, and only its single pixel index
  // differs, so the file size grows linearly with `frames`; 200000 frames still stay in memory
  // here.
  for (int i = 0; i < frames; ++i) {
    gif.append("\x21\xF9\x04\x00\x0A\x00\x00\x00", 8);  // a tenth of a second each
    gif.append("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02", 12);
    gif.append(i == 0 ? "\x44\x01\x00" : "\x4C\x01\x00", 3);  // colour 0, or 1
  }
  // The trailing ';' ends the GIF stream; append returns the array itself, which is then returned.
  return gif.append(';');
}

bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  // A short write counts as failure, as does a failed open, so a true result means every byte
  // reached the file.
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The number of colour components in a JPEG's frame header.
int JpegComponents(const std::string& path) {
  // Reads the whole file. A file that cannot be opened gives an empty string, the loop never runs,
  // and the result is 0.
  std::ifstream in(path, std::ios::binary);
  std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Starts after the two-byte start-of-image marker and walks from segment to segment. The bound
  // at + 9 < size keeps every byte read inside the string, and 0 is returned when no frame header
  // is found.
  for (size_t at = 2; at + 9 < s.size();) {
    const auto marker = std::uint8_t(s[at + 1]);
    // SOF0 to SOF3 are the frame headers, and 0xC4 (Huffman tables) is deliberately outside the
    // range. The component count sits 9 bytes in: 2 for the marker, 2 for the length, 1 for the
    // precision, then 2 each for height and width.
    if (marker >= 0xC0 && marker <= 0xC3) return std::uint8_t(s[at + 9]);
    // The segment length is big-endian and counts its own two bytes but not the marker, hence the
    // extra 2 to reach the next marker.
    at += 2 + ((std::uint8_t(s[at + 2]) << 8) | std::uint8_t(s[at + 3]));
  }
  return 0;
}

// Allows some drift from pure red, so a re-encoded or colour-converted pixel still counts; (240,
// 10, 10) passes and (200, 0, 0) does not.
bool IsRed(const QColor& c) { return c.red() > 230 && c.green() < 30 && c.blue() < 30; }

}  // namespace

class MagickKitTest : public QObject {
  Q_OBJECT
 private slots:
  void acceptedKinds_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("coder");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("gif") << "small.gif" << "GIF" << zm::kFormatGif << 40 << 30;
    QTest::newRow("jpeg") << "small.jpg" << "JPEG" << zm::kFormatJpeg << 40 << 30;
    QTest::newRow("png") << "small.png" << "PNG" << zm::kFormatPng << 40 << 30;
    QTest::newRow("bmp") << "small.bmp" << "BMP" << zm::kFormatBmp << 40 << 30;
    QTest::newRow("os2 bmp") << "os2.bmp" << "BMP" << zm::kFormatBmpOs2 << 40 << 30;
    QTest::newRow("tga") << "small.tga" << "TGA" << zm::kFormatTga << 40 << 30;
    QTest::newRow("pcx") << "small.pcx" << "PCX" << zm::kFormatPcx << 40 << 30;
    QTest::newRow("psd") << "small.psd" << "PSD" << zm::kFormatPsd << 40 << 30;
    QTest::newRow("truncated jpeg warns but loads") << "truncated.jpg" << "JPEG" << zm::kFormatJpeg << 200 << 150;
    QTest::newRow("metafile") << "../wmf/picture.wmf" << "WMF" << zm::kFormatWmf << 320 << 200;
    QTest::newRow("metafile holding a bitmap") << "../wmf/bitmap.wmf" << "WMF" << zm::kFormatWmf << 160 << 100;
  }
  // Each row is checked three ways: the sniffed coder from the first 256 bytes, the kind the kit
  // reports after its query, and the size it decodes.
  void acceptedKinds() {
    QFETCH(QString, file);
    QFETCH(QString, coder);
    QFETCH(int, format);
    QFETCH(int, width);
    QFETCH(int, height);
    const std::string path = Fixture(file.toUtf8().constData());
    // Sniffing runs on bytes alone, before any kit exists, so this checks header recognition
    // independently of the decoder.
    QCOMPARE(QString::fromStdString(zm::app::SniffImageKind(Head(path)).coder), coder);
    MagickKit kit;
    QSignalSpy changed(&kit, &MagickKit::pictureChanged);
    QCOMPARE(Run(kit, [&] { kit.StartQuery(path); }), ImageFailure::None);
    QCOMPARE(kit.FormatCode(), format);
    QCOMPARE(QString::fromStdString(kit.KindName()), coder);
    // A query only describes the file, so the decode counter must still be zero before StartLoad.
    QCOMPARE(kit.decodes_started(), 0);
    QCOMPARE(Run(kit, [&] { kit.StartLoad(); }), ImageFailure::None);
    QCOMPARE(kit.Width(), width);
    QCOMPARE(kit.Height(), height);
    QVERIFY(kit.picture().isNull());  // nothing shown before ShowPicture
    kit.ShowPicture();
    // The spy sees exactly one pictureChanged, and only from ShowPicture; loading alone emits
    // nothing.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(kit.picture().size(), QSize(width, height));
    // The decoder is gone and nothing of the file stays but the picture.
    QVERIFY(!kit.DecoderRunning());
    QVERIFY(!kit.HasPendingPicture());
  }

  // The size a header states, read without a decoder (it names the size of
  // pictures too large for the library to describe).
  void statedSizes_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    for (const char* file : {"small.gif", "small.jpg", "small.png", "small.bmp", "os2.bmp", "small.tga", "small.pcx",
                             "small.psd", "cmyk.jpg", "cmyk.psd"})
      QTest::newRow(file) << file << 40 << 30;
    QTest::newRow("truncated jpeg") << "truncated.jpg" << 200 << 150;
    QTest::newRow("too wide") << "toowide.gif" << 2185 << 10;
  }
  void statedSizes() {
    QFETCH(QString, file);
    QFETCH(int, width);
    QFETCH(int, height);
    // The path is built from a UTF-8 copy of the row's name, so the const char* handed to Fixture
    // lives only until the end of this statement.
    const std::string path = Fixture(file.toUtf8().constData());
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The whole file is passed for its size, while only the first 256 bytes are passed for the
    // kind, which matches what Head gives the kit.
    const auto size = zm::app::StatedImageSize(bytes, zm::app::SniffImageKind(bytes.substr(0, 256)));
    QVERIFY(size.has_value());
    QCOMPARE(size->width, width);
    QCOMPARE(size->height, height);
  }

  void picturesShowTheirColours_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("gif top") << "small.gif" << QPoint(0, 0) << QColor(Qt::red);
    QTest::newRow("gif bottom") << "small.gif" << QPoint(0, 29) << QColor(Qt::blue);
    // The bitmap a metafile holds is drawn, stretched over the frame.
    QTest::newRow("metafile bitmap, top left") << "../wmf/bitmap.wmf" << QPoint(10, 10) << QColor(Qt::red);
    QTest::newRow("metafile bitmap, top right") << "../wmf/bitmap.wmf" << QPoint(150, 10) << QColor(Qt::white);
    QTest::newRow("metafile bitmap, bottom left") << "../wmf/bitmap.wmf" << QPoint(10, 90) << QColor(Qt::blue);
    QTest::newRow("metafile bitmap, bottom right") << "../wmf/bitmap.wmf" << QPoint(150, 90) << QColor(Qt::green);
    // Print inks become screen colours: pure red stays red.
    QTest::newRow("cmyk jpeg") << "cmyk.jpg" << QPoint(5, 5) << QColor(Qt::red);
    QTest::newRow("cmyk psd") << "cmyk.psd" << QPoint(5, 5) << QColor(Qt::red);
  }
  void picturesShowTheirColours() {
    QFETCH(QString, file);
    QFETCH(QPoint, at);
    QFETCH(QColor, expected);
    MagickKit kit;
    QCOMPARE(Load(kit, Fixture(file.toUtf8().constData())), ImageFailure::None);
    kit.ShowPicture();
    const QColor got = kit.picture().pixelColor(at);
    // Each channel may be off by up to 40, which leaves room for JPEG loss, colour conversion and
    // the stretching of the metafile bitmap.
    auto near = [](int a, int b) { return std::abs(a - b) <= 40; };
    QVERIFY2(near(got.red(), expected.red()) && near(got.green(), expected.green()) &&
                 near(got.blue(), expected.blue()),
             qPrintable(got.name() + " where " + expected.name() + " was expected"));
  }

  // An animation shows its first frame, however many follow (a frame bomb
  // costs no more than one frame).
  void animationsShowTheirFirstFrame_data() {
    QTest::addColumn<int>("frames");
    // The row name is the frame count as text, so a failing row shows which count broke.
    for (int frames : {2, 31, 32, 33, 1000, 200000}) QTest::newRow(qPrintable(QString::number(frames))) << frames;
  }
  void animationsShowTheirFirstFrame() {
    QFETCH(int, frames);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("animation.gif"));
    // The animation is written to a temporary folder, because the kit loads from a path and never
    // from memory.
    QVERIFY(WriteBytes(file, Animation(frames)));
    MagickKit kit;
    QCOMPARE(Load(kit, file.toStdString()), ImageFailure::None);
    kit.ShowPicture();
    QCOMPARE(kit.picture().size(), QSize(1, 1));
    // Only the first frame is red, so a red pixel shows that no later, blue frame was used.
    QVERIFY(IsRed(kit.picture().pixelColor(0, 0)));
  }

  void refusedFiles_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<ImageFailure>("failure");
    QTest::newRow("text named gif") << "text.gif" << ImageFailure::NotReadable;
    QTest::newRow("drawing commands named jpg") << "drawing.jpg" << ImageFailure::NotReadable;
    QTest::newRow("gif without a picture") << "broken.gif" << ImageFailure::Damaged;
    QTest::newRow("missing") << "no-such-file.gif" << ImageFailure::NotReadable;
    QTest::newRow("a folder") << "." << ImageFailure::NotReadable;
  }
  void refusedFiles() {
    QFETCH(QString, file);
    QFETCH(ImageFailure, failure);
    const std::string path = Fixture(file.toUtf8().constData());
    MagickKit kit;
    // A good picture is loaded and shown first, so that the failing load can be seen to leave it
    // unchanged.
    QCOMPARE(Load(kit, Fixture("small.gif")), ImageFailure::None);
    kit.ShowPicture();
    const QImage before = kit.picture();
    QSignalSpy changed(&kit, &MagickKit::pictureChanged);
    QCOMPARE(Load(kit, path), failure);
    // Cancel after a failed load must leave nothing pending, so the following ShowPicture emits no
    // signal and keeps `before`.
    kit.Cancel();
    kit.ShowPicture();  // nothing pending: the picture stays
    QCOMPARE(changed.count(), 0);
    QCOMPARE(kit.picture(), before);
    QVERIFY(!kit.DecoderRunning());
  }

  void convertedFilesFollowTheAskedFormat() {
    QTemporaryDir dir;
    MagickKit kit;
    QCOMPARE(Load(kit, Fixture("small.bmp")), ImageFailure::None);
    const std::string gif = dir.filePath("out.gif").toStdString();
    // A .gif name that will be written as JPEG, to show that the asked format decides the bytes
    // and the extension does not.
    const std::string jpeg_in_gif = dir.filePath("photo.gif").toStdString();
    QCOMPARE(Run(kit, [&] { kit.StartSave(zm::ImageSaveFormat::Gif, gif); }), ImageFailure::None);
    QCOMPARE(Run(kit, [&] { kit.StartSave(zm::ImageSaveFormat::Jpeg, jpeg_in_gif); }), ImageFailure::None);
    // Sniffing the written files checks their content; the names alone would prove nothing.
    QCOMPARE(QString::fromStdString(zm::app::SniffImageKind(Head(gif)).coder), QStringLiteral("GIF"));
    QCOMPARE(QString::fromStdString(zm::app::SniffImageKind(Head(jpeg_in_gif)).coder), QStringLiteral("JPEG"));
    // No temporary file is left beside them.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    // Writing into a missing folder fails and says so.
    QCOMPARE(Run(kit, [&] { kit.StartSave(zm::ImageSaveFormat::Gif, dir.filePath("missing/out.gif").toStdString()); }),
             ImageFailure::NotWritten);
    // The decoded picture waited through the conversions.
    QVERIFY(kit.HasPendingPicture());
  }

  void convertedCmykPicturesAreScreenColours_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("jpeg") << "cmyk.jpg";
    QTest::newRow("psd") << "cmyk.psd";
  }
  void convertedCmykPicturesAreScreenColours() {
    // Both CMYK sources are saved as JPEG and as GIF and then read back, so the conversion is
    // checked in both written formats.
    QFETCH(QString, file);
    QTemporaryDir dir;
    MagickKit kit;
    QCOMPARE(Load(kit, Fixture(file.toUtf8().constData())), ImageFailure::None);
    const std::string jpeg = dir.filePath("out.jpg").toStdString();
    const std::string gif = dir.filePath("out.gif").toStdString();
    QCOMPARE(Run(kit, [&] { kit.StartSave(zm::ImageSaveFormat::Jpeg, jpeg); }), ImageFailure::None);
    QCOMPARE(Run(kit, [&] { kit.StartSave(zm::ImageSaveFormat::Gif, gif); }), ImageFailure::None);
    // A count of 3 here, against 4 for a CMYK JPEG, shows the conversion wrote RGB data.
    QCOMPARE(JpegComponents(jpeg), 3);  // an sRGB JPEG, not a CMYK one
    for (const std::string& written : {jpeg, gif}) {
      // A fresh kit for each file, so nothing from the first load can make the second look right.
      MagickKit again;
      QCOMPARE(Load(again, written), ImageFailure::None);
      again.ShowPicture();
      QVERIFY2(IsRed(again.picture().pixelColor(5, 5)), written.c_str());
    }
  }

  void tooLargeIsRefusedFromItsHeader_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("with_rows");
    QTest::addColumn<QString>("limit");
    // The common start of the refusal; the bomb row adds the megapixel limit, while the other two
    // rows end at the side limit.
    const QString sides = QStringLiteral("Zonemark reads images up to 16384 pixels wide and high");
    // Decoded, it would take 2 GB; the decoder only describes it.
    QTest::newRow("decompression bomb") << 16000 << 16000 << true << sides + QStringLiteral(", and of up to 64 megapixels.");
    QTest::newRow("wider than the library describes") << 50000 << 50000 << false << sides + QStringLiteral(".");
    QTest::newRow("one pixel too wide") << 16385 << 10 << true << sides + QStringLiteral(".");
  }
  void tooLargeIsRefusedFromItsHeader() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, with_rows);
    QFETCH(QString, limit);
    QTemporaryDir dir;
    const QString bomb = dir.filePath("bomb.png");
    // with_rows chooses between a bomb with real pixel data and a file whose header alone states
    // the size.
    QVERIFY(WriteBytes(bomb, BlackPng(quint32(width), quint32(height), with_rows)));
    zm::Document doc;
    // A path the failed load must leave untouched; the refused file must never replace it.
    doc.image_path = "/kept.gif";
    zm::Settings settings;
    zm::test::ScriptedPrompts prompts;
    MagickKit kit;
    zm::app::WindowLoadWait wait;
    // The loader uses the real kit and wait with scripted prompts, so its refusal is checked
    // exactly as the user would see it.
    zm::ImageLoader loader(doc, settings, prompts, kit, wait, {});
    prompts.AnswerFile(bomb.toStdString());
    loader.LoadNewImage();
    // The previous image path survives the refusal.
    QCOMPARE(QString::fromStdString(doc.image_path), QStringLiteral("/kept.gif"));
    // The last prompt holds the stated width and height and the limit they break, so the size was
    // read from the header even though nothing was decoded.
    QCOMPARE(QString::fromStdString(prompts.log().back().text),
             QStringLiteral("This file is not a valid image file or is not supported by Zonemark.\n"
                            "The image is %1 \u00D7 %2 pixels; %3")
                 .arg(width)
                 .arg(height)
                 .arg(limit));
    // Nothing was decoded, and nothing of it is held.
    QCOMPARE(kit.decodes_started(), 0);
    // No decoder remains alive after a refusal made from the header alone.
    QVERIFY(!kit.DecoderRunning());
    QVERIFY(!kit.HasPendingPicture());
  }

  // What the kit makes of a decoder that misbehaves (stand-in scripts):
  // nothing it sends is trusted beyond the answer it must give.
  void decoderFailuresAreReported_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<ImageFailure>("failure");
    // The decoder says it ran out of time: a reply of its protocol, given before any header.
    QTest::newRow("out of time") << "echo 'failed timeout'; exit 3" << ImageFailure::TimedOut;
    QTest::newRow("killed by its time limit after the header")
        << "echo 'header GIF 2 40 30'; read line; exit 3" << ImageFailure::TimedOut;
    // The picture announced is 40 × 30, but only 100 bytes follow.
    QTest::newRow("picture cut short") << "echo 'header GIF 2 40 30'; read line; echo 'picture 40 30'; "
                                          "head -c 100 /dev/zero; exit 1"
                                       << ImageFailure::Damaged;
    // The header says 40 × 30 but the picture line says 3000 × 3000, so a picture that differs
    // from its header is refused before its data is read.
    QTest::newRow("picture larger than allowed") << "echo 'header GIF 2 40 30'; read line; echo 'picture 3000 3000'"
                                                 << ImageFailure::Damaged;
    QTest::newRow("not its language") << "echo 'hello'" << ImageFailure::Damaged;
    // 100000 bytes without any newline, so the kit's reading of a single line must stop and fail
    // rather than grow without end.
    QTest::newRow("endless line") << "head -c 100000 /dev/zero | tr '\\0' x" << ImageFailure::Damaged;
    // The decoder exits without a reply, which counts as damage and not as success.
    QTest::newRow("says nothing") << "exit 0" << ImageFailure::Damaged;
  }
  void decoderFailuresAreReported() {
    QFETCH(QString, script);
    QFETCH(ImageFailure, failure);
    QTemporaryDir dir;
    const QString decoder = dir.filePath("decoder.sh");
    // The shebang makes the script runnable as a program, and the execute permission is set on the
    // next line.
    QVERIFY(WriteBytes(decoder, ("#!/bin/sh\n" + script + "\n").toUtf8()));
    QFile::setPermissions(decoder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // ZONEMARK_DECODER is saved, pointed at the script, and restored before any comparison,
    // because a failing QCOMPARE returns at once and would otherwise leave the script in place for
    // the later tests.
    const QByteArray real = qgetenv("ZONEMARK_DECODER");
    qputenv("ZONEMARK_DECODER", decoder.toUtf8());
    MagickKit kit;
    const ImageFailure got = Load(kit, Fixture("small.gif"));
    qputenv("ZONEMARK_DECODER", real);
    QCOMPARE(got, failure);
    // Cancel after every kind of failure must end the decoder and leave no picture pending.
    kit.Cancel();
    QVERIFY(!kit.DecoderRunning());
    QVERIFY(!kit.HasPendingPicture());
  }

  // A decoder that is there but cannot start refuses every file; one that
  // is not there is reported as missing, with where it was looked for.
  void aMissingDecoderRefusesEverything() {
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("zonemark-decode"));
    // An executable file that holds text the system cannot run, so the start fails even though the
    // file exists.
    QVERIFY(WriteBytes(broken, "not a program"));
    QFile::setPermissions(broken, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray real = qgetenv("ZONEMARK_DECODER");
    qputenv("ZONEMARK_DECODER", broken.toUtf8());
    MagickKit kit;
    // The warning for the failed start is expected, so it is not reported as an unexpected
    // message.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot start the image decoder"));
    const ImageFailure cannot_start = Load(kit, Fixture("small.gif"));
    // A path that does not exist, so the kit looks for a decoder and finds none.
    qputenv("ZONEMARK_DECODER", "/nonexistent/zonemark-decode");
    const ImageFailure missing = Load(kit, Fixture("small.gif"));
    qputenv("ZONEMARK_DECODER", real);
    // A decoder that is present but cannot start counts as an unreadable file, while a decoder
    // that is absent counts as a missing reader.
    QCOMPARE(cannot_start, ImageFailure::NotReadable);
    QCOMPARE(missing, ImageFailure::ReaderMissing);
    // When ZONEMARK_DECODER names the decoder, that path is the only place listed as searched.
    QCOMPARE(kit.ReaderPlaces(), (std::vector<std::string>{"at /nonexistent/zonemark-decode (ZONEMARK_DECODER)"}));
  }

  // Where the decoder is looked for, in order; T is a scratch folder, the
  // program runs from T/bin and was built to be installed in T/inst.
  void decoderIsFoundWhereTheProgramLooks_data() {
    QTest::addColumn<QStringList>("present");  // executables there are
    QTest::addColumn<QString>("chosen");       // ZONEMARK_DECODER
    QTest::addColumn<QString>("path");         // PATH
    QTest::addColumn<QString>("found");
    QTest::addColumn<QStringList>("places");
    // Each row removes the earlier candidates through mid(k), so each row shows that the next
    // place in the order is used once all places before it are gone.
    const QStringList all = {"bin/zonemark-decode", "libexec/zonemark/zonemark-decode", "inst/zonemark-decode",
                             "path/zonemark-decode"};
    QTest::newRow("beside the program") << all << "" << "T/path" << "T/bin/zonemark-decode" << QStringList();
    QTest::newRow("in the installation around it")
        << all.mid(1) << "" << "T/path" << "T/libexec/zonemark/zonemark-decode" << QStringList();
    QTest::newRow("where it was installed") << all.mid(2) << "" << "T/path" << "T/inst/zonemark-decode"
                                            << QStringList();
    QTest::newRow("on the PATH") << all.mid(3) << "" << "T/none::T/path" << "T/path/zonemark-decode"
                                 << QStringList();
    QTest::newRow("nowhere") << QStringList() << "" << "T/path"
                             << ""
                             << QStringList{"beside the program (T/bin)", "in T/libexec/zonemark", "in T/inst",
                                            "on the PATH (T/path)"};
    QTest::newRow("named, and there") << all << "T/path/zonemark-decode" << "" << "T/path/zonemark-decode"
                                      << QStringList();
    QTest::newRow("named, and not there") << all << "T/gone" << "T/path"
                                          << "" << QStringList{"at T/gone (ZONEMARK_DECODER)"};
  }
  void decoderIsFoundWhereTheProgramLooks() {
    QFETCH(QStringList, present);
    QFETCH(QString, chosen);
    QFETCH(QString, path);
    QFETCH(QString, found);
    QFETCH(QStringList, places);
    QTemporaryDir dir;
    const QString t = dir.path();
    // Turns every "T/" in row data into the temporary folder, so rows can be written as relative
    // paths.
    auto expand = [&t](QString s) { return s.replace(QLatin1String("T/"), t + QLatin1Char('/')); };
    // bin is always created, even when nothing is placed in it, because it is the program's own
    // folder.
    QDir(t).mkpath(QStringLiteral("bin"));
    for (const QString& name : present) {
      QDir(t).mkpath(QFileInfo(name).path());
      QVERIFY(WriteBytes(dir.filePath(name), "#!/bin/sh\n"));
      QFile::setPermissions(dir.filePath(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Not runnable: passed over.
    QVERIFY(WriteBytes(dir.filePath(QStringLiteral("none")), ""));
    zm::app::DecoderSearchInputs in;
    in.program_dir = dir.filePath(QStringLiteral("bin"));
    in.chosen = expand(chosen);
    // A path relative to program_dir: T/bin/../libexec/zonemark/zonemark-decode is the second
    // candidate.
    in.from_program = QStringLiteral("../libexec/zonemark/zonemark-decode");
    in.installed = dir.filePath(QStringLiteral("inst/zonemark-decode"));
    in.path_variable = expand(path);
    const zm::app::DecoderSearch search = zm::app::FindDecoder(in);
    QCOMPARE(search.found, expand(found));
    QStringList looked;
    // places lists where the search looked and is empty whenever a decoder was found.
    for (const std::string& place : search.places) looked.append(QString::fromStdString(place));
    for (QString& place : places) place = expand(place);
    QCOMPARE(looked, places);
  }

  void loadingFlowOverTheRealKit() {
    QTemporaryDir dir;
    zm::Document doc;
    zm::Settings settings;
    // Whatever the loader offers by default falls inside the temporary folder.
    settings.default_HTML_path = dir.path().toStdString();
    zm::test::ScriptedPrompts prompts;
    MagickKit kit;
    zm::app::WindowLoadWait wait;
    int width = 0, height = 0;
    zm::ImageLoadHooks hooks;
    // Records the canvas size the loader asks for, so it can be compared after the load.
    hooks.set_canvas_size = [&](int w, int h) {
      width = w;
      height = h;
    };
    zm::ImageLoader loader(doc, settings, prompts, kit, wait, hooks);
    const std::string out = dir.filePath("small.jpg").toStdString();
    // The answers are queued in the order the loader asks: the PCX to open, Yes to the message
    // that follows, then `out` for the file dialog, with 2 as its second argument.
    prompts.AnswerFile(Fixture("small.pcx"));
    prompts.AnswerMessage(zm::MessageAnswer::Yes);
    prompts.AnswerFile(out, 2);
    loader.LoadNewImage();
    // The document now points at the written JPEG and not at the PCX it came from.
    QCOMPARE(QString::fromStdString(doc.image_path), QString::fromStdString(out));
    QVERIFY(doc.image_loaded);
    // The canvas is asked for at 15 times the 40 × 30 picture.
    QCOMPARE(width, 40 * 15);
    QCOMPARE(height, 30 * 15);
    QCOMPARE(QString::fromStdString(zm::app::SniffImageKind(Head(out)).coder), QStringLiteral("JPEG"));

    // A file too wide for a .zon: the refusal, then the offer of a JSON
    // project; No keeps the previous picture and path.
    const QImage shown = kit.picture();
    // The Ok answers the refusal and the No answers the offer that follows it; both are queued
    // before the load.
    prompts.AnswerFile(Fixture("toowide.gif"));
    prompts.AnswerMessage(zm::MessageAnswer::Ok);
    prompts.AnswerMessage(zm::MessageAnswer::No);
    loader.LoadNewImage();
    QCOMPARE(QString::fromStdString(doc.image_path), QString::fromStdString(out));
    const std::vector<std::string> trail = prompts.Trail();
    // The last two prompts are the error and then the offer; the trail ends with their message
    // titles.
    QCOMPARE(QString::fromStdString(trail[trail.size() - 2]), QStringLiteral("message:Error opening image file."));
    QCOMPARE(QString::fromStdString(trail.back()), QStringLiteral("message:Zonemark"));
    // The picture shown before this load is still the one shown.
    QCOMPARE(kit.picture(), shown);

    // A file of no kind the kit reads names the kinds it does read.
    prompts.AnswerFile(Fixture("text.gif"));
    // No answer is queued after the file, because this refusal ends the load.
    loader.LoadNewImage();
    QCOMPARE(QString::fromStdString(prompts.log().back().text),
             QStringLiteral("This file is not a valid image file or is not supported by Zonemark.\n"
                            "Zonemark reads GIF, JPEG, PNG, WebP, AVIF, HEIC, SVG, Windows and OS/2 bitmap (BMP), "
                            "Windows metafile (WMF), Targa (TGA), PCX and Photoshop (PSD) images."));
  }
};

QTEST_MAIN(MagickKitTest)
#include "magick_kit_test.moc"
