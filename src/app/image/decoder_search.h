// Where the editor finds its image reader, zonemark-decode: the file that
// ZONEMARK_DECODER names when it is set; otherwise beside the program (the
// build tree, a copied folder), in the libexec folder of an installation
// around the program, in the libexec folder it was installed to, and on
// the PATH, in that order.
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
