// Reading a picture without ImageMagick in this program: zonemark-decode,
// the editor's image reader, is run as the editor runs it ("load", then
// "decode" on its standard input) and its RGBA answer is taken.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zm::cli {

struct ReadPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4
  std::string error;               // why there is no picture, to follow "cannot read 'FILE': "
};

// The reader, found as the editor finds it (core/image/decoder_search.h):
// empty with `places` (where it looked) filled
// when there is none.
std::string FindPictureReader(std::vector<std::string>* places);

ReadPicture ReadPictureFile(const std::string& path);

}  // namespace zm::cli
