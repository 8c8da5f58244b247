/*
 * Turns the editor's Qt strings into std::string for the core search, and its found path back into
 * a QString, leaving the places as they came. The overload without arguments fills the inputs from
 * the program's folder, two environment variables and two build-time paths.
 */
#include "app/image/decoder_search.h"

#include <QCoreApplication>

#include "core/image/decoder_search.h"

namespace zm::app {

DecoderSearch FindDecoder(const DecoderSearchInputs& in) {
  const DecoderSearchResult found = FindDecoderIn({in.program_dir.toStdString(), in.chosen.toStdString(),
                                                   in.from_program.toStdString(), in.installed.toStdString(),
                                                   in.path_variable.toStdString()});
  return {QString::fromStdString(found.found), found.places};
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
