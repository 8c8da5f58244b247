// Today's web formats through the decoder process: one small picture per
// format, made here by ImageMagick's convert, loads at its size with its
// colours; SVG pictures are drawn at their natural size, refuse sizes in
// other units, and never read a file or a URL they name.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "app/image/magick_kit.h"
#include "app/image/window_load_wait.h"
#include "core/image/image_kit.h"

using zm::ImageFailure;
using zm::app::MagickKit;

// Lets Qt's meta-type system hold ImageFailure values, so they can travel inside a QVariant.
Q_DECLARE_METATYPE(zm::ImageFailure)

namespace {

// Calls start first, then waits up to 60 seconds for kit.Finished() to turn true. Any wait result
// other than Done cancels the kit and reports TimedOut. Otherwise the kit's own Outcome() is
// returned, so None means the step succeeded.
ImageFailure Run(MagickKit& kit, const std::function<void()>& start) {
  start();
  zm::app::WindowLoadWait wait;
  if (wait.Wait([&] { return kit.Finished(); }, std::chrono::seconds(60)) != zm::LoadWait::Result::Done) {
    kit.Cancel();
    return ImageFailure::TimedOut;
  }
  return kit.Outcome();
}

// Queries the file, then loads it on the same kit, returning the first failure. The load is never
// started when the query fails.
ImageFailure Load(MagickKit& kit, const QString& path) {
  if (auto f = Run(kit, [&] { kit.StartQuery(path.toStdString()); }); f != ImageFailure::None) return f;
  return Run(kit, [&] { kit.StartLoad(); });
}

// True only if the program exits normally with code 0 within 60 seconds. A program that cannot be
// started fails waitForFinished, so it gives false as well.
bool Make(const QString& program, const QStringList& arguments) {
  QProcess p;
  p.start(program, arguments);
  return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// True only if the file opens for writing and every byte of text is written. The file is truncated
// first, so a shorter text never leaves an older tail behind.
bool WriteText(const QString& path, const QByteArray& text) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// A listening socket on the loopback that only notes whether anyone called.
class Listener {
 public:
  // A zeroed address asks for port 0, so the system picks a free loopback port, which getsockname
  // then reads back. If bind, listen or getsockname fails, port_ stays 0, which is why the tests
  // require port() > 0.
  Listener() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    if (bind(fd_, reinterpret_cast<sockaddr*>(&a), n) == 0 && listen(fd_, 4) == 0 &&
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n) == 0)
      port_ = ntohs(a.sin_port);
  }
  ~Listener() { close(fd_); }
  int port() const { return port_; }
  // The socket is non-blocking, so accept returns at once. A queued connection is accepted and
  // closed, giving true; with none waiting, accept fails and the answer is false.
  bool Called() {
    const int c = accept(fd_, nullptr, nullptr);
    if (c >= 0) close(c);
    return c >= 0;
  }

 private:
  // Stays -1 when socket() fails.
  int fd_ = -1;
  // Zero means no port was obtained.
  int port_ = 0;
};

// Each channel, alpha included, may differ by up to 40. This absorbs lossy coding, so a green read
// as (0, 230, 10) still matches (0, 255, 0), while transparent and opaque never match.
bool Near(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) <= 40 && std::abs(a.green() - b.green()) <= 40 &&
         std::abs(a.blue() - b.blue()) <= 40 && std::abs(a.alpha() - b.alpha()) <= 40;
}

// Green 41 x 31 with a blue block in its top left corner.
constexpr const char* kDrawing =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"41\" height=\"31\">"
    "<rect width=\"41\" height=\"31\" fill=\"#00ff00\"/><rect width=\"20\" height=\"15\" fill=\"#0000ff\"/></svg>";

}  // namespace

// Every test builds its own MagickKit. The pictures are made once into dir_, which lives as long
// as the test object.
class WebFormatsTest : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  QString At(const QString& name) const { return dir_.filePath(name); }

 private slots:
  // Builds every fixture once and stops the whole run if convert or sh fails. The raster base is a
  // green 41 x 31 canvas with an inclusive rectangle from 0,0 to 19,14, which is 20 x 15 like the
  // SVG's blue block. convert chooses each output format from the file's extension.
  void initTestCase() {
    QVERIFY(dir_.isValid());
    // The same picture as the drawing, as a raster.
    const QStringList base = {"-size", "41x31", "xc:#00ff00", "-fill", "#0000ff", "-draw", "rectangle 0,0 19,14"};
    QVERIFY(Make("convert", base + QStringList{"-define", "webp:lossless=true", At("small.webp")}));
    // Quality 60 gives a lossy file, so its colours reach Near's tolerance.
    QVERIFY(Make("convert", base + QStringList{"-quality", "60", At("lossy.webp")}));
    QVERIFY(Make("convert", base + QStringList{At("small.avif")}));
    QVERIFY(Make("convert", base + QStringList{At("small.heic")}));
    // Two frames, red then blue, ten hundredths of a second each and looping forever. Only the
    // first frame, red, is expected.
    QVERIFY(Make("convert", {"-delay", "10", "-size", "41x31", "xc:#ff0000", "xc:#0000ff", "-loop", "0",
                             At("animated.webp")}));
    QVERIFY(WriteText(At("drawing.svg"), kDrawing));
    QVERIFY(WriteText(At("drawing.png"), kDrawing));  // read by content, as every kind is
    // The shell is needed for the redirect, because gzip -c writes to standard output.
    QVERIFY(Make("sh", {"-c", "gzip -9 -c '" + At("drawing.svg") + "' > '" + At("drawing.svgz") + "'"}));
    // Width 60 with no height, and a 30 x 10 viewBox whose left half is red.
    QVERIFY(WriteText(At("viewbox.svg"), "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"60\" viewBox=\"0 0 30 10\">"
                                         "<rect width=\"15\" height=\"10\" fill=\"#ff0000\"/></svg>"));
    // Without a size, the 10 x 10 square at 290,140 fills the bottom right corner of the 300 x 150
    // default.
    QVERIFY(WriteText(At("nosize.svg"), "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect x=\"290\" y=\"140\" "
                                        "width=\"10\" height=\"10\" fill=\"#0000ff\"/></svg>"));
  }

  void loadedWithSizeAndColour_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("coder");
    QTest::addColumn<int>("format");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("colour");
    // Transparent black, for the parts of a drawing that nothing covers.
    const QColor green(0, 255, 0), blue(0, 0, 255), red(255, 0, 0), clear(0, 0, 0, 0);
    QTest::newRow("webp lossless") << "small.webp" << "WEBP" << zm::kFormatWebp << QSize(41, 31) << QPoint(5, 5) << blue;
    // Sampled at 35,25, well away from the blue block's edge, where lossy coding smears colour.
    QTest::newRow("webp lossy") << "lossy.webp" << "WEBP" << zm::kFormatWebp << QSize(41, 31) << QPoint(35, 25)
                                << green;
    QTest::newRow("webp animated, first frame") << "animated.webp" << "WEBP" << zm::kFormatWebp << QSize(41, 31)
                                                << QPoint(20, 15) << red;
    QTest::newRow("avif") << "small.avif" << "AVIF" << zm::kFormatAvif << QSize(41, 31) << QPoint(5, 5) << blue;
    QTest::newRow("heic") << "small.heic" << "HEIC" << zm::kFormatHeic << QSize(41, 31) << QPoint(35, 25) << green;
    QTest::newRow("svg") << "drawing.svg" << "SVG" << zm::kFormatSvg << QSize(41, 31) << QPoint(5, 5) << blue;
    QTest::newRow("svg, green part") << "drawing.svg" << "SVG" << zm::kFormatSvg << QSize(41, 31) << QPoint(35, 25)
                                     << green;
    // Same format code as SVG, but the kit names the kind SVGZ.
    QTest::newRow("svgz") << "drawing.svgz" << "SVGZ" << zm::kFormatSvg << QSize(41, 31) << QPoint(5, 5) << blue;
    QTest::newRow("svg named png") << "drawing.png" << "SVG" << zm::kFormatSvg << QSize(41, 31) << QPoint(35, 25)
                                   << green;
    // Width 60 and the viewBox's ratio 3:1 give 60 x 20; the red left half is scaled with it.
    QTest::newRow("svg width and viewBox") << "viewbox.svg" << "SVG" << zm::kFormatSvg << QSize(60, 20)
                                           << QPoint(20, 10) << red;
    // x = 45 lies beyond the red half, which ends at 30, so nothing is drawn there and the pixel
    // stays transparent.
    QTest::newRow("svg width and viewBox, clear right half")
        << "viewbox.svg" << "SVG" << zm::kFormatSvg << QSize(60, 20) << QPoint(45, 10) << clear;
    // No size at all: 300 x 150 like a browser, drawn one unit to the pixel.
    QTest::newRow("svg without a size") << "nosize.svg" << "SVG" << zm::kFormatSvg << QSize(300, 150)
                                        << QPoint(295, 145) << blue;
  }
  // The query alone must report the kind, the format code and the size. Only then is the load run,
  // and ShowPicture is called before picture() is read.
  void loadedWithSizeAndColour() {
    QFETCH(QString, file);
    QFETCH(QString, coder);
    QFETCH(int, format);
    QFETCH(QSize, size);
    QFETCH(QPoint, at);
    QFETCH(QColor, colour);
    MagickKit kit;
    QCOMPARE(Run(kit, [&] { kit.StartQuery(At(file).toStdString()); }), ImageFailure::None);
    QCOMPARE(QString::fromStdString(kit.KindName()), coder);
    QCOMPARE(kit.FormatCode(), format);
    QCOMPARE(QSize(kit.Width(), kit.Height()), size);  // the header's size is the picture's
    QCOMPARE(Run(kit, [&] { kit.StartLoad(); }), ImageFailure::None);
    kit.ShowPicture();
    QCOMPARE(kit.picture().size(), size);
    const QColor got = kit.picture().pixelColor(at);
    QVERIFY2(Near(got, colour), qPrintable(QStringLiteral("%1 (alpha %2) where %3 was expected")
                                               .arg(got.name())
                                               .arg(got.alpha())
                                               .arg(colour.name())));
  }

  // A file or URL an SVG names is never read, and nothing is asked of the
  // network: the drawing is refused as one that does not hold what it shows.
  void svgReferencesAreNeverRead_data() {
    // LOCAL and PORT are placeholders, filled in by the test for each row.
    QTest::addColumn<QString>("reference");
    QTest::newRow("local path") << "LOCAL";
    QTest::newRow("file URL") << "file://LOCAL";
    QTest::newRow("name beside it") << "red.png";
    QTest::newRow("http URL") << "http://127.0.0.1:PORT/red.png";
  }
  void svgReferencesAreNeverRead() {
    QFETCH(QString, reference);
    Listener server;
    QVERIFY(server.port() > 0);
    const QString red = At("red.png");
    QVERIFY(Make("convert", {"-size", "41x31", "xc:#ff0000", red}));
    reference.replace("LOCAL", red).replace("PORT", QString::number(server.port()));
    const QString svg = At("refers.svg");
    QVERIFY(WriteText(svg, QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                          "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"41\" height=\"31\">"
                                          "<rect width=\"41\" height=\"31\" fill=\"#00ff00\"/>"
                                          "<image width=\"41\" height=\"31\" xlink:href=\"%1\"/></svg>")
                                   .arg(reference)
                                   .toUtf8()));
    // A name beside the drawing is found from the decoder's working folder too.
    const QString was = QDir::currentPath();
    // The working folder is restored before any QCOMPARE, because a failing compare returns at
    // once and would leave it changed.
    QDir::setCurrent(dir_.path());
    MagickKit kit;
    const ImageFailure got = Load(kit, svg);
    QDir::setCurrent(was);
    // The refusal must also leave no picture waiting to be shown.
    QCOMPARE(got, ImageFailure::SvgReference);
    QVERIFY(!kit.HasPendingPicture());
    // Gives any connection attempt time to reach the listen queue before the non-blocking check.
    QTest::qWait(50);
    QVERIFY(!server.Called());
  }

  // A document type or entity on the network is not fetched either.
  void svgDocumentTypeIsNotFetched() {
    Listener server;
    QVERIFY(server.port() > 0);
    const QString url = QStringLiteral("http://127.0.0.1:%1/").arg(server.port());
    const QString svg = At("doctype.svg");
    // %1 fills both the DTD and the entity URL.
    QVERIFY(WriteText(svg, QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE svg SYSTEM \"%1svg.dtd\" [\n"
                                          "<!ENTITY far SYSTEM \"%1entity\">]>\n"
                                          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"41\" height=\"31\">"
                                          "<rect width=\"41\" height=\"31\" fill=\"#00ff00\"/><text>&far;</text></svg>")
                                   .arg(url)
                                   .toUtf8()));
    MagickKit kit;
    // The outcome is not checked here; only silence on the listener counts.
    Load(kit, svg);
    QTest::qWait(50);
    QVERIFY(!server.Called());
  }

  void svgSizeInOtherUnitsIsRefused_data() {
    QTest::addColumn<QByteArray>("root");
    QTest::newRow("centimetres") << QByteArray("width=\"10cm\" height=\"5cm\"");
    QTest::newRow("em height") << QByteArray("width=\"10\" height=\"2em\"");
  }
  // The root has no content, and the query alone must fail with SvgSize.
  void svgSizeInOtherUnitsIsRefused() {
    QFETCH(QByteArray, root);
    const QString svg = At("units.svg");
    QVERIFY(WriteText(svg, "<svg xmlns=\"http://www.w3.org/2000/svg\" " + root + "/>"));
    MagickKit kit;
    QCOMPARE(Run(kit, [&] { kit.StartQuery(svg.toStdString()); }), ImageFailure::SvgSize);
  }
};

// Runs each private slot in turn, running any _data function first to supply its rows.
QTEST_MAIN(WebFormatsTest)
#include "web_formats_test.moc"
