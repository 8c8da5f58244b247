// File > Preview in Browser on the editor's window: its place and key, and
// the key previewing the map through the browser port.
#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <memory>

#include "app/check/html5_wiring.h"
#include "app/compile/preview_wiring.h"
#include "app/frame/main_window.h"
#include "core/canvas/canvas_model.h"
#include "support/scripted_prompts.h"

using namespace zm;

namespace {

// Stands in for the browser: each path handed to OpenPage is appended to the caller's vector, and
// returning true reports the page as opened.
class RecordingBrowser : public BrowserPort {
 public:
  explicit RecordingBrowser(std::vector<std::string>* opened) : opened_(opened) {}
  bool OpenPage(const std::string& path) override {
    opened_->push_back(path);
    return true;
  }

 private:
  std::vector<std::string>* opened_;
};

// This is Ctrl+Shift+P, the key the new item must carry and that no earlier action may already
// use.
const QKeySequence kPreviewKey(Qt::CTRL | Qt::SHIFT | Qt::Key_P);

}  // namespace

class PreviewMenuTest : public QObject {
  Q_OBJECT
 private slots:
  void itemFollowsTheCompileItemsWithAKeyOfItsOwn() {
    app::MainWindow main;
    app::Html5Wiring html5(main);
    app::AddHtml5MenuItems(main, html5);
    std::vector<std::string> opened;
    app::PreviewWiring preview(main, {}, std::make_unique<RecordingBrowser>(&opened));
    // Actions are listed before the preview item is added, so the loop below can check that none
    // of them already claims the same key.
    const QList<QAction*> before = main.findChildren<QAction*>();
    app::AddPreviewMenuItem(main, preview);
    auto* file = main.findChild<QMenu*>(QStringLiteral("menuFile"));
    QAction* item = main.findChild<QAction*>(QStringLiteral("actionPreviewInBrowser"));
    QVERIFY(file && item);
    QCOMPARE(item->text(), QStringLiteral("Pre&view in Browser"));
    QCOMPARE(item->shortcut(), kPreviewKey);
    // The item must sit directly after the responsive compile item in the File menu.
    QCOMPARE(file->actions().indexOf(item),
             file->actions().indexOf(main.findChild<QAction*>(QStringLiteral("actionCompileResponsive"))) + 1);
    for (QAction* other : before) QVERIFY2(!other->shortcuts().contains(kPreviewKey), qPrintable(other->objectName()));
    // Greyed out in the open menu as Compile is; the key works again once it closes.
    main.menu().compile->setEnabled(false);
    // Emitting the menu's show and hide signals by hand stands in for opening and closing it.
    emit file->aboutToShow();
    QVERIFY(!item->isEnabled());
    emit file->aboutToHide();
    QVERIFY(item->isEnabled());
  }

  void keyShowsTheMapInTheBrowser() {
    QTemporaryDir dir;
    const std::string picture = dir.filePath(QStringLiteral("shop.gif")).toStdString();
    // The picture only needs to exist on disk with a GIF signature; the size callback below
    // reports it as 200 by 200.
    std::ofstream(picture) << "GIF89a";
    test::ScriptedPrompts prompts;
    app::MainWindow main({}, &prompts);
    std::vector<std::string> opened;
    app::PreviewWiring preview(main, [] { return std::optional<PixelSize>(PixelSize{200, 200}); },
                               std::make_unique<RecordingBrowser>(&opened));
    app::AddPreviewMenuItem(main, preview);
    Document& doc = main.document();
    doc.image_loaded = true;
    doc.image_path = picture;
    doc.props.map_name = "shop";
    RegionRecord r;
    r.kind = kKindRectangle;
    r.left = 150, r.top = 150, r.width = 750, r.height = 750;
    r.url = "products.htm";
    doc.store.Append(r);
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    // The key goes to the window itself, not to an open menu, so it reaches the preview through
    // the action's shortcut.
    QTest::keySequence(&main, kPreviewKey);
    // On failure, the message shows the first prompt's text, which says why the preview stopped.
    QVERIFY2(prompts.log().empty(), prompts.log().empty() ? "" : prompts.log()[0].text.c_str());
    QCOMPARE(opened.size(), std::size_t(1));
    // The browser gets the page written into the preview's own folder under kPreviewPageName.
    QCOMPARE(QString::fromStdString(opened[0]),
             QString::fromStdString(preview.folder().path() + "/" + kPreviewPageName));
    std::ifstream page(opened[0]);
    const std::string text((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
    // The compiled page must carry the one region's URL as an HREF.
    QVERIFY(text.find("HREF=\"products.htm\"") != std::string::npos);
  }
};

QTEST_MAIN(PreviewMenuTest)
#include "preview_menu_test.moc"
