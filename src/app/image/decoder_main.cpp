// zonemark-decode: reads one picture file for the editor, which starts it
// for every image it loads and ends it when the load is stopped. Run as
//
//   zonemark-decode load FILE     header, then (after "decode" on stdin) the picture
//   zonemark-decode gif FILE      the picture as a GIF file
//   zonemark-decode jpeg FILE     the picture as an sRGB JPEG file
//
// It answers on stdout, one line and then its bytes:
//   header CODER FORMAT WIDTH HEIGHT      (load: the header, nothing decoded yet)
//   picture WIDTH HEIGHT + WIDTH*HEIGHT*4 bytes of 8-bit RGBA
//   encoded LENGTH + LENGTH bytes
//   failed unreadable|damaged|toolarge|timeout|unwritable|svgsize|svgreference
// and exits 0 when it gave what was asked, 3 when ImageMagick's time limit
// ended it, 1 otherwise.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/image/imaging.h"

namespace {

using zm::ImageFailure;

constexpr long long kMaxFileBytes = 256ll * 1024 * 1024;

const char* Word(ImageFailure failure) {
  switch (failure) {
    case ImageFailure::NotReadable: return "unreadable";
    case ImageFailure::TooLarge: return "toolarge";
    case ImageFailure::TimedOut: return "timeout";
    case ImageFailure::NotWritten: return "unwritable";
    case ImageFailure::SvgSize: return "svgsize";
    case ImageFailure::SvgReference: return "svgreference";
    default: return "damaged";
  }
}

bool WriteAll(const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(STDOUT_FILENO, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= size_t(n);
  }
  return true;
}

bool Say(const std::string& line) { return WriteAll(line.data(), line.size()); }

int Failed(ImageFailure failure) {
  Say(std::string("failed ") + Word(failure) + "\n");
  return 1;
}

// A regular file of at most kMaxFileBytes, whole.
bool ReadFile(const char* path, std::string& bytes) {
  struct stat st {};
  if (stat(path, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 || st.st_size > kMaxFileBytes) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.resize(size_t(st.st_size));
  in.read(bytes.data(), std::streamsize(bytes.size()));
  return in.gcount() == std::streamsize(bytes.size());
}

// ImageMagick ends the process when its time limit is reached; say so first.
void OnFatal(MagickCore::ExceptionType, const char* reason, const char*) {
  const bool time = reason && std::strstr(reason, "time limit");
  Say(std::string("failed ") + (time ? "timeout" : "damaged") + "\n");
  _exit(time ? 3 : 1);
}

bool Fits(const zm::app::ImageHeader& h) { return h.width <= zm::kMaxImageSide && h.height <= zm::kMaxImageSide; }

int SendPicture(Magick::Image& image) {
  const size_t w = image.columns();
  const size_t h = image.rows();
  if (!Say("picture " + std::to_string(w) + " " + std::to_string(h) + "\n")) return 1;
  std::vector<unsigned char> row(w * 4);
  try {
    for (size_t y = 0; y < h; ++y) {
      image.write(0, ssize_t(y), w, 1, "RGBA", Magick::CharPixel, row.data());
      if (!WriteAll(row.data(), row.size())) return 1;
    }
  } catch (const std::exception&) {
    return 1;  // the editor sees the picture cut short
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Never outlive the editor.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (argc != 3) {
    std::fprintf(stderr, "usage: zonemark-decode load|gif|jpeg FILE\n");
    return 2;
  }
  const std::string mode = argv[1];
  if (mode != "load" && mode != "gif" && mode != "jpeg") return 2;
  std::string bytes;
  if (!ReadFile(argv[2], bytes)) return Failed(ImageFailure::NotReadable);
  if (!zm::app::StartImaging()) return Failed(ImageFailure::NotReadable);
  MagickCore::SetFatalErrorHandler(OnFatal);

  const zm::app::ImageHeader header = zm::app::ReadImageHeader(bytes);
  if (header.failure != ImageFailure::None) return Failed(header.failure);
  if (mode == "load") {
    if (!Say("header " + header.kind.coder + " " + std::to_string(header.kind.format) + " " +
             std::to_string(header.width) + " " + std::to_string(header.height) + "\n"))
      return 1;
    // The editor decides from the header whether the picture is wanted.
    std::string command;
    if (!std::getline(std::cin, command) || command != "decode") return 0;
  }
  if (!Fits(header)) return Failed(ImageFailure::TooLarge);
  Magick::Image image;
  if (auto f = zm::app::DecodeImage(bytes, header.kind, image); f != ImageFailure::None) return Failed(f);
  // The file's bytes are not needed any more.
  std::string().swap(bytes);
  if (mode == "load") return SendPicture(image);
  std::string encoded;
  const auto format = mode == "gif" ? zm::ImageSaveFormat::Gif : zm::ImageSaveFormat::Jpeg;
  if (auto f = zm::app::EncodeImage(image, format, encoded); f != ImageFailure::None) return Failed(f);
  if (!Say("encoded " + std::to_string(encoded.size()) + "\n") || !WriteAll(encoded.data(), encoded.size())) return 1;
  return 0;
}
