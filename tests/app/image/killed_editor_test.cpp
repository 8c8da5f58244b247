// The real editor, started three times on a project whose picture keeps its
// decoder busy, and killed outright each time while the picture loads: no
// decoder outlives it, and nothing new is left in its temporary folder.
#include <signal.h>
#include <sys/types.h>

#include <QtTest>

#include "core/document/project_file.h"
#include "slow_metafile.h"

namespace {

// Children of `parent` running `name`, from /proc.
QList<qint64> ChildrenNamed(qint64 parent, const QByteArray& name) {
  // Scans the numeric entries of /proc and reads each one's stat line, keeping processes whose
  // command name and parent id match.
  QList<qint64> found;
  const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& entry : entries) {
    bool number = false;
    const qint64 pid = entry.toLongLong(&number);
    if (!number) continue;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // A process may exit between the listing and the open; it is skipped.
    if (!stat.open(QIODevice::ReadOnly)) continue;
    const QByteArray line = stat.readAll();
    // pid (comm) state ppid ...
    const qsizetype open = line.indexOf('(');
    // The command name sits in parentheses and may itself contain spaces or ')', so the first '('
    // and the last ')' bound it.
    const qsizetype close = line.lastIndexOf(')');
    if (open < 0 || close < open) continue;
    // Fields after ") " are state then parent id, so rest.value(1) is the parent pid.
    const QList<QByteArray> rest = line.mid(close + 2).split(' ');
    // The kernel truncates command names to 15 bytes, so only that prefix is compared;
    // "zonemark-decode" is exactly 15.
    if (line.mid(open + 1, close - open - 1) == name.left(15) && rest.value(1).toLongLong() == parent)
      found.append(pid);
  }
  return found;
}

// Gone, or a zombie nobody has reaped yet (it holds nothing).
bool Ended(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  // No stat file means the process is gone.
  if (!stat.open(QIODevice::ReadOnly)) return true;
  const QByteArray line = stat.readAll();
  // The single character after ") " is the state; 'Z' marks a zombie.
  return line.mid(line.lastIndexOf(')') + 2, 1) == "Z";
}

}  // namespace

class KilledEditorTest : public QObject {
  Q_OBJECT
 private slots:
  void killedThreeTimesLeavesNothing() {
    // home holds the project, picture and settings; temp becomes TMPDIR and must be empty at the
    // end.
    QTemporaryDir home;
    QTemporaryDir temp;
    QVERIFY(home.isValid() && temp.isValid());
    {
      QFile picture(home.filePath("slow.wmf"));
      QVERIFY(picture.open(QIODevice::WriteOnly));
      picture.write(zm::test::SlowMetafile());
      QFile ini(home.filePath("Zonemark.ini"));
      QVERIFY(ini.open(QIODevice::WriteOnly));
      ini.write("[General]\nShow Intro=1\n");
    }
    zm::Document doc;
    doc.image_path = home.filePath("slow.wmf").toStdString();
    const QString project = home.filePath("slow.zon");
    QVERIFY(zm::WriteProjectFile(project.toStdString(), doc).ok);
    QVERIFY(QDir().mkpath(home.filePath("runtime")));
    // Owner-only permissions, which XDG_RUNTIME_DIR is expected to have.
    QFile::setPermissions(home.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The editor runs on the offscreen platform, so no display is needed.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TMPDIR", temp.path());
    env.insert("ZONEMARK_HOME", home.path());
    env.insert("XDG_RUNTIME_DIR", home.filePath("runtime"));
    for (int run = 0; run < 3; ++run) {
      QProcess editor;
      editor.setProcessEnvironment(env);
      editor.start(QStringLiteral(ZONEMARK_EDITOR), {QStringLiteral("--no-splash"), project});
      QVERIFY(editor.waitForStarted());
      QList<qint64> decoders;
      // Waits up to 30 s for decoder children to appear; the list is kept because they cannot be
      // found under the editor once it dies.
      QTRY_VERIFY_WITH_TIMEOUT(!(decoders = ChildrenNamed(editor.processId(), "zonemark-decode")).isEmpty(), 30000);
      ::kill(pid_t(editor.processId()), SIGKILL);
      QVERIFY(editor.waitForFinished());
      // Each decoder must end within 5 s; an unreaped zombie counts as ended.
      for (qint64 decoder : decoders) QTRY_VERIFY_WITH_TIMEOUT(Ended(decoder), 5000);
    }
    // Hidden entries are included, so no temporary file left by any of the three runs can escape
    // the check.
    QCOMPARE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
  }
};

QTEST_MAIN(KilledEditorTest)
#include "killed_editor_test.moc"
