// The editor's side of the image reader's search (core/image/decoder_search.h),
// in Qt strings, for the running program and its environment.
#pragma once
#include <QString>
#include <string>
#include <vector>

namespace zm::app {

struct DecoderSearch {
  QString found;  // empty when there is none
  // When none was found, where it looked, each phrased to follow "was not
  // found" in a message.
  std::vector<std::string> places;
};

struct DecoderSearchInputs {
  QString program_dir;
  QString chosen;          // $ZONEMARK_DECODER
  QString from_program;    // relative path from the program's folder
  QString installed;       // full path it was installed to
  QString path_variable;   // $PATH
};

DecoderSearch FindDecoder(const DecoderSearchInputs& in);
// The same for the running program and its environment.
DecoderSearch FindDecoder();

}  // namespace zm::app
