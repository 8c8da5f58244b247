#include "app/guidance/sound_player.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSoundEffect>
#include <QUrl>

namespace zm::app {

namespace {

bool g_enabled = true;

QStringList SoundFolders() {
  QStringList dirs;
  const QString app_dir = QCoreApplication::applicationDirPath();
  dirs << app_dir << app_dir + QStringLiteral("/sounds");
#ifdef ZONEMARK_SOUNDS_INSTALL_DIR
  dirs << QStringLiteral(ZONEMARK_SOUNDS_INSTALL_DIR);
#endif
#ifdef ZONEMARK_SOUNDS_SOURCE_DIR
  dirs << QStringLiteral(ZONEMARK_SOUNDS_SOURCE_DIR);
#endif
  return dirs;
}

}  // namespace

QString FindSoundFile(const QString& name) {
  // Only plain file names: a sound name never reaches outside its folders.
  if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) return {};
  for (const QString& dir : SoundFolders()) {
    QFileInfo info(QDir(dir).filePath(name));
    if (info.isFile() && info.isReadable()) return info.absoluteFilePath();
  }
  return {};
}

void PlaySound(const QString& name) {
  if (!g_enabled || !QCoreApplication::instance()) return;
  const QString path = FindSoundFile(name);
  if (path.isEmpty()) return;
  // One effect per file, kept for the program's life: a sound that is asked
  // for again while playing starts over.
  static QHash<QString, QSoundEffect*> effects;
  QSoundEffect*& effect = effects[path];
  if (!effect) {
    effect = new QSoundEffect(QCoreApplication::instance());
    effect->setSource(QUrl::fromLocalFile(path));
  }
  effect->play();
}

void SetSoundsEnabled(bool enabled) { g_enabled = enabled; }

}  // namespace zm::app
