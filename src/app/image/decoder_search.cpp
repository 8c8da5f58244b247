#include "app/image/decoder_search.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace zm::app {
namespace {

constexpr auto kDecoderName = "zonemark-decode";

bool Runnable(const QString& path) {
  const QFileInfo info(path);
  return info.isFile() && info.isExecutable();
}

std::string Text(const QString& s) { return s.toStdString(); }

}  // namespace

DecoderSearch FindDecoder(const DecoderSearchInputs& in) {
  DecoderSearch search;
  if (!in.chosen.isEmpty()) {
    // Named on purpose: no other copy stands in for it.
    if (Runnable(in.chosen))
      search.found = in.chosen;
    else
      search.places.push_back("at " + Text(in.chosen) + " (ZONEMARK_DECODER)");
    return search;
  }
  const QString beside = QDir::cleanPath(in.program_dir + QLatin1Char('/') + QLatin1String(kDecoderName));
  const QString around = QDir::cleanPath(in.program_dir + QLatin1Char('/') + in.from_program);
  const QString installed = QDir::cleanPath(in.installed);
  QStringList tried;
  for (const QString& candidate : {beside, around, installed}) {
    if (candidate.isEmpty() || tried.contains(candidate)) continue;
    tried.append(candidate);
    if (Runnable(candidate)) return {candidate, {}};
    const QString folder = QFileInfo(candidate).path();
    search.places.push_back(candidate == beside ? "beside the program (" + Text(folder) + ")"
                                                : "in " + Text(folder));
  }
  // Empty entries (the working folder) are not searched.
  for (const QString& folder : in.path_variable.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
    const QString candidate = QDir(folder).filePath(QLatin1String(kDecoderName));
    if (Runnable(candidate)) return {candidate, {}};
  }
  search.places.push_back(in.path_variable.isEmpty() ? std::string("on the PATH (empty)")
                                                     : "on the PATH (" + Text(in.path_variable) + ")");
  return search;
}

DecoderSearch FindDecoder() {
  DecoderSearchInputs in;
  in.program_dir = QCoreApplication::applicationDirPath();
  in.chosen = qEnvironmentVariable("ZONEMARK_DECODER");
  in.from_program = QString::fromUtf8(ZONEMARK_DECODER_FROM_BINDIR);
  in.installed = QString::fromUtf8(ZONEMARK_DECODER_INSTALLED);
  in.path_variable = qEnvironmentVariable("PATH");
  return FindDecoder(in);
}

}  // namespace zm::app
