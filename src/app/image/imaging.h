// ImageMagick under the program's own policy: what the decoder process
// (zonemark-decode) does with a picture file's bytes. Nothing here runs in
// the editor's own process, so a hostile file can cost it neither memory
// nor time, and the library's time limit (which ends the process that
// reaches it) ends only the decoder.
#pragma once
#include <Magick++.h>

#include <string>

#include "app/image/image_sniff.h"
#include "core/image/image_kit.h"

namespace zm::app {

// Puts the program's policy in force and starts the library: only the
// coders of the offered formats may read (and DIB and MIFF, which the
// metafile coder uses for the bitmaps a metafile holds), GIF and JPEG may write, and the resource limits (memory, map,
// disk, time, width, height, area) are the policy's. Runs once; false when
// the policy could not be put in force, in which case nothing may be read.
bool StartImaging();

// True when the policy in force lets ImageMagick read (or write) with this coder.
bool ImagingCoderAllowed(const std::string& coder);
bool ImagingCoderWritable(const std::string& coder);

// The file's kind and size from its header: the coder pings it; a picture
// too large for the coder even to describe is sized from its header.
struct ImageHeader {
  ImageFailure failure = ImageFailure::None;
  SniffedKind kind;
  long long width = 0;
  long long height = 0;
};
ImageHeader ReadImageHeader(const std::string& bytes);

// Decodes the first frame (the picture of a PSD, the first of a GIF) in
// sRGB. The decoder may not make a picture wider or higher than
// kMaxImageSide, whatever the header said.
ImageFailure DecodeImage(const std::string& bytes, const SniffedKind& kind, Magick::Image& image);

// The decoded picture as a file: an 8-bit palette GIF, or an sRGB JPEG of
// quality 90 (transparent parts white).
ImageFailure EncodeImage(Magick::Image image, ImageSaveFormat format, std::string& out);

}  // namespace zm::app
