// The Magick++ kit on real files: accepted kinds, refused files, the
// policy, conversion writes, and the loading flow over the real kit.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>

#include "app/image/magick_kit.h"
#include "core/image/image_loader.h"
#include "support/scripted_prompts.h"

using zm::app::MagickKit;

namespace {

std::string Fixture(const char* name) { return std::string(ZONEMARK_FIXTURES) + "/images/" + name; }

std::string Head(const std::string& path, size_t n = 256) {
  std::ifstream in(path, std::ios::binary);
  std::string s(n, '\0');
  in.read(s.data(), std::streamsize(n));
  s.resize(size_t(in.gcount()));
  return s;
}

}  // namespace

class MagickKitTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { QVERIFY(zm::app::InitializeImaging()); }

  void policyDeniesOtherCoders() {
    for (const char* coder : {"SVG", "MSL", "MVG", "TXT", "URL", "EPHEMERAL", "PS"})
      QVERIFY2(!zm::app::ImagingCoderAllowed(coder), coder);
    for (const char* coder : {"GIF", "JPEG", "PNG", "BMP", "WMF", "TGA", "PCX", "PSD"})
      QVERIFY2(zm::app::ImagingCoderAllowed(coder), coder);
  }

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
  }
  void acceptedKinds() {
    QFETCH(QString, file);
    QFETCH(QString, coder);
    QFETCH(int, format);
    QFETCH(int, width);
    QFETCH(int, height);
    const std::string path = Fixture(file.toUtf8().constData());
    QCOMPARE(QString::fromStdString(zm::app::SniffImageKind(Head(path)).coder), coder);
    MagickKit kit;
    QSignalSpy changed(&kit, &MagickKit::pictureChanged);
    QVERIFY(kit.QueryFile(path));
    QVERIFY(kit.Load(path));
    QCOMPARE(kit.FormatCode(), format);
    QCOMPARE(kit.Width(), width);
    QCOMPARE(kit.Height(), height);
    QVERIFY(kit.picture().isNull());  // nothing shown before ShowPicture
    kit.ShowPicture();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(kit.picture().size(), QSize(width, height));
  }

  void metafileLoads() {
    const std::string path = std::string(ZONEMARK_FIXTURES) + "/wmf/picture.wmf";
    MagickKit kit;
    QVERIFY(kit.QueryFile(path));
    QVERIFY(kit.Load(path));
    QCOMPARE(kit.FormatCode(), zm::kFormatWmf);
    QVERIFY(kit.Width() > 0 && kit.Height() > 0);
  }

  void picturePixelsAreRight() {
    MagickKit kit;
    QVERIFY(kit.Load(Fixture("small.gif")));
    kit.ShowPicture();
    QColor top = kit.picture().pixelColor(0, 0);
    QColor bottom = kit.picture().pixelColor(0, 29);
    QVERIFY2(top.red() > 200 && top.blue() < 60, qPrintable(top.name()));
    QVERIFY2(bottom.blue() > 200 && bottom.red() < 60, qPrintable(bottom.name()));
  }

  void refusedFiles_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("text named gif") << "text.gif";
    QTest::newRow("svg named bmp") << "vector.bmp";
    QTest::newRow("drawing commands named jpg") << "drawing.jpg";
    QTest::newRow("gif without a picture") << "broken.gif";
    QTest::newRow("missing") << "no-such-file.gif";
    QTest::newRow("a folder") << ".";
  }
  void refusedFiles() {
    QFETCH(QString, file);
    const std::string path = Fixture(file.toUtf8().constData());
    MagickKit kit;
    QVERIFY(kit.Load(Fixture("small.gif")));
    kit.ShowPicture();
    const QImage before = kit.picture();
    QSignalSpy changed(&kit, &MagickKit::pictureChanged);
    const bool ok = kit.QueryFile(path) && kit.Load(path);
    QVERIFY(!ok);
    kit.ShowPicture();  // nothing pending: the picture stays
    QCOMPARE(changed.count(), 0);
    QCOMPARE(kit.picture(), before);
  }

  void convertedFilesFollowTheAskedFormat() {
    QTemporaryDir dir;
    MagickKit kit;
    QVERIFY(kit.Load(Fixture("small.bmp")));
    const std::string gif = dir.filePath("out.gif").toStdString();
    const std::string jpeg_in_gif = dir.filePath("photo.gif").toStdString();
    QVERIFY(kit.SaveGif(gif));
    QVERIFY(kit.SaveJpeg(jpeg_in_gif));
    QCOMPARE(QString::fromStdString(zm::app::SniffImageKind(Head(gif)).coder), QStringLiteral("GIF"));
    QCOMPARE(QString::fromStdString(zm::app::SniffImageKind(Head(jpeg_in_gif)).coder), QStringLiteral("JPEG"));
    // No temporary file is left beside them.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    // Writing into a missing folder fails and says so.
    QVERIFY(!kit.SaveGif(dir.filePath("missing/out.gif").toStdString()));
  }

  void loadingFlowOverTheRealKit() {
    QTemporaryDir dir;
    zm::Document doc;
    zm::Settings settings;
    settings.default_HTML_path = dir.path().toStdString();
    zm::test::ScriptedPrompts prompts;
    MagickKit kit;
    int width = 0, height = 0;
    zm::ImageLoadHooks hooks;
    hooks.set_canvas_size = [&](int w, int h) {
      width = w;
      height = h;
    };
    zm::ImageLoader loader(doc, settings, prompts, kit, hooks);
    const std::string out = dir.filePath("small.jpg").toStdString();
    prompts.AnswerFile(Fixture("small.pcx"));
    prompts.AnswerMessage(zm::MessageAnswer::Yes);
    prompts.AnswerFile(out, 2);
    loader.LoadNewImage();
    QCOMPARE(QString::fromStdString(doc.image_path), QString::fromStdString(out));
    QVERIFY(doc.image_loaded);
    QCOMPARE(width, 40 * 15);
    QCOMPARE(height, 30 * 15);
    QCOMPARE(QString::fromStdString(zm::app::SniffImageKind(Head(out)).coder), QStringLiteral("JPEG"));

    // A file too wide for 16-bit twips keeps the previous picture and path.
    const QImage shown = kit.picture();
    prompts.AnswerFile(Fixture("toowide.gif"));
    loader.LoadNewImage();
    QCOMPARE(QString::fromStdString(doc.image_path), QString::fromStdString(out));
    QCOMPARE(QString::fromStdString(prompts.Trail().back()), QStringLiteral("message:Error opening image file."));
    QCOMPARE(kit.picture(), shown);
  }
};

QTEST_MAIN(MagickKitTest)
#include "magick_kit_test.moc"
