// In its own process: the kit is the first thing that touches ImageMagick,
// as in the editor's start-up. Its policy must be in force and a picture
// must load; if the library started under the system's policy instead,
// every load would be refused.
#include <QtTest>

#include "app/image/magick_kit.h"

class KitFirstTest : public QObject {
  Q_OBJECT
 private slots:
  void kitCreatedFirstLoadsAndKeepsThePolicy() {
    zm::app::MagickKit kit;
    QVERIFY(zm::app::InitializeImaging());
    QVERIFY(!zm::app::ImagingCoderAllowed("SVG"));
    QVERIFY(zm::app::ImagingCoderAllowed("GIF"));
    QVERIFY(kit.QueryFile(ZONEMARK_FIXTURES "/images/small.gif"));
    QVERIFY(kit.Load(ZONEMARK_FIXTURES "/images/small.gif"));
    QVERIFY(kit.Width() > 0);
  }
};

QTEST_MAIN(KitFirstTest)
#include "kit_first_test.moc"
