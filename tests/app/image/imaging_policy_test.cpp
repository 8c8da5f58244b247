// The decoder's ImageMagick policy, put in force here as the decoder puts
// it (first thing, before anything else touches the library): which coders
// may read or write, and the resource limits. Nothing is decoded here.
#include <QtTest>

#include "app/image/imaging.h"

class ImagingPolicyTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { QVERIFY(zm::app::StartImaging()); }

  void onlyTheOfferedKindsRead() {
    for (const char* coder : {"SVG", "SVGZ", "MSL", "TXT", "URL", "HTTP", "HTTPS", "FILE", "EPHEMERAL", "PS", "PDF",
                              "XML", "INLINE", "ICO"})
      QVERIFY2(!zm::app::ImagingCoderAllowed(coder), coder);
    // DIB and MIFF carry the bitmaps that metafiles hold; ImageMagick's own
    // SVG renderer (MSVG) draws through MVG.
    for (const char* coder : {"GIF", "JPEG", "PNG", "BMP", "WMF", "TGA", "PCX", "PSD", "DIB", "MIFF", "WEBP", "AVIF",
                              "HEIC", "MSVG", "MVG"})
      QVERIFY2(zm::app::ImagingCoderAllowed(coder), coder);
  }

  // Files an SVG names are never opened: only the library's own temporary files are.
  void noOtherFileOpens() {
    for (const char* path : {"/etc/hostname", "picture.png", "/tmp/red.png", "../up.gif"})
      QVERIFY2(MagickCore::IsRightsAuthorized(MagickCore::PathPolicyDomain, MagickCore::ReadPolicyRights, path) ==
                   MagickCore::MagickFalse,
               path);
  }

  void onlyGifAndJpegWrite() {
    for (const char* coder : {"GIF", "JPEG"}) QVERIFY2(zm::app::ImagingCoderWritable(coder), coder);
    for (const char* coder : {"DIB", "BMP", "PNG", "WMF", "PSD", "SVG", "MSVG", "MVG", "WEBP", "AVIF", "HEIC"})
      QVERIFY2(!zm::app::ImagingCoderWritable(coder), coder);
  }

  void resourceLimitsAreThePolicys_data() {
    QTest::addColumn<int>("resource");
    QTest::addColumn<qulonglong>("limit");
    QTest::newRow("memory") << int(MagickCore::MemoryResource) << qulonglong(256) * 1024 * 1024;
    QTest::newRow("map") << int(MagickCore::MapResource) << qulonglong(512) * 1024 * 1024;
    // No pixel cache on disk: a stopped decoder leaves no temporary file.
    QTest::newRow("disk") << int(MagickCore::DiskResource) << qulonglong(0);
    QTest::newRow("time") << int(MagickCore::TimeResource) << qulonglong(zm::kImageTimeLimitSeconds);
    QTest::newRow("width") << int(MagickCore::WidthResource) << qulonglong(16000);
    QTest::newRow("height") << int(MagickCore::HeightResource) << qulonglong(16000);
    QTest::newRow("area") << int(MagickCore::AreaResource) << qulonglong(64000000);
    QTest::newRow("list length") << int(MagickCore::ListLengthResource) << qulonglong(32);
  }
  void resourceLimitsAreThePolicys() {
    QFETCH(int, resource);
    QFETCH(qulonglong, limit);
    QCOMPARE(qulonglong(MagickCore::GetMagickResourceLimit(MagickCore::ResourceType(resource))), limit);
  }
};

QTEST_MAIN(ImagingPolicyTest)
#include "imaging_policy_test.moc"
