// Project files whose names are not UTF-8: names are bytes here, so the
// editor opens them as the command-line compiler does, and shows the name
// with a replacement character where it cannot be decoded.
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>

#include "app/editor_window.h"

class ProjectNamesTest : public QObject {
  Q_OBJECT
 private slots:
  void init();
  void cleanup();
  void aNameThatIsNotUtf8Opens();

 private:
  std::unique_ptr<QTemporaryDir> folder_;
  zm::test::ScriptedPrompts prompts_;
  std::unique_ptr<zm::test::EditorWindow> ed_;
};

void ProjectNamesTest::init() {
  folder_ = std::make_unique<QTemporaryDir>();
  QVERIFY(folder_->isValid());
  prompts_ = zm::test::ScriptedPrompts();
  ed_ = std::make_unique<zm::test::EditorWindow>(folder_->filePath(QStringLiteral("Zonemark.ini")), prompts_);
  ed_->Show();
}

void ProjectNamesTest::cleanup() {
  ed_.reset();
  folder_.reset();
}

void ProjectNamesTest::aNameThatIsNotUtf8Opens() {
  zm::test::CopyFixture(*folder_, QStringLiteral("projects/map.gif"));
  const QString copied = zm::test::CopyFixture(*folder_, QStringLiteral("projects/current.zon"));
  const std::string project = folder_->path().toStdString() + "/caf\xE9.zon";  // Latin-1, not UTF-8
  std::filesystem::rename(copied.toStdString(), project);

  ed_->documents->commands().OpenPathCommand(project);
  QVERIFY2(prompts_.Trail().empty(), prompts_.Trail().empty() ? "" : prompts_.Trail().front().c_str());
  QVERIFY(ed_->doc().image_loaded);
  QVERIFY(ed_->doc().store.count() > 0);
  QCOMPARE(ed_->window->windowTitle(), QStringLiteral("Zonemark - caf\uFFFD.zon"));
  QCOMPARE(ed_->documents->commands().project_path(), project);

  // From the command line too.
  ed_->documents->commands().ClearDocument();
  ed_->doc().image_loaded = false;
  ed_->documents->commands().OpenProjectFile(project);
  QVERIFY(prompts_.Trail().empty());
  QVERIFY(ed_->doc().image_loaded);
  QVERIFY(ed_->doc().store.count() > 0);
}

QTEST_MAIN(ProjectNamesTest)
#include "project_names_test.moc"
