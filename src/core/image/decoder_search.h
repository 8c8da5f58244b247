// Where the programs find the image reader, zonemark-decode: the file that
// ZONEMARK_DECODER names when it is set; otherwise beside the program (the
// build tree, a copied folder), in the libexec folder of an installation
// around the program, in the libexec folder it was installed to, and on the
// PATH, in that order. The editor and zonemark-compile both ask here.
#pragma once
#include <string>
#include <vector>

namespace zm {

inline constexpr const char* kDecoderName = "zonemark-decode";

struct DecoderSearchInputs {
  std::string program_dir;
  std::string chosen;         // $ZONEMARK_DECODER
  std::string from_program;   // relative path from the program's folder
  std::string installed;      // full path it was installed to
  std::string path_variable;  // $PATH
};

struct DecoderSearchResult {
  std::string found;  // empty when there is none
  // When none was found, where it looked, each phrased to follow "was not
  // found" in a message.
  std::vector<std::string> places;
};

DecoderSearchResult FindDecoderIn(const DecoderSearchInputs& in);

}  // namespace zm
