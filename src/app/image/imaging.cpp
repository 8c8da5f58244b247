#include "app/image/imaging.h"

#include <magick/policy.h>
#include <magick/resource_.h>

#include <cstdio>
#include <cstring>
#include <mutex>

#include "app/image/magick_policy.h"
#include "app/image/svg_source.h"

namespace zm::app {
namespace {

bool Allowed(const char* coder, MagickCore::PolicyRights rights) {
  return MagickCore::IsRightsAuthorized(MagickCore::CoderPolicyDomain, rights, coder) != MagickCore::MagickFalse;
}

bool PutPolicyInForce() {
  // The policy is handed over as text once the library has started: no
  // file is written for it, so nothing is left behind when a run ends.
  Magick::InitializeMagick(nullptr);
  MagickCore::ExceptionInfo* exception = MagickCore::AcquireExceptionInfo();
  const bool set = MagickCore::SetMagickSecurityPolicy(kMagickPolicyXml, exception) != MagickCore::MagickFalse;
  MagickCore::DestroyExceptionInfo(exception);
  if (!set) return false;
  // The limits again in code: a policy found elsewhere (a user's own) may
  // have raised them, and these calls can only lower a limit.
  using MagickCore::SetMagickResourceLimit;
  SetMagickResourceLimit(MagickCore::MemoryResource, 256ull << 20);
  SetMagickResourceLimit(MagickCore::MapResource, 512ull << 20);
  SetMagickResourceLimit(MagickCore::DiskResource, 0);
  SetMagickResourceLimit(MagickCore::TimeResource, kImageTimeLimitSeconds);
  SetMagickResourceLimit(MagickCore::WidthResource, 16000);
  SetMagickResourceLimit(MagickCore::HeightResource, 16000);
  SetMagickResourceLimit(MagickCore::AreaResource, 64000000);
  SetMagickResourceLimit(MagickCore::ListLengthResource, 32);
  // A policy found elsewhere could still grant more: then refuse to read
  // anything rather than run a coder we do not trust.
  for (const char* denied : {"SVG", "SVGZ", "MSL", "TXT", "TEXT", "URL", "HTTP", "EPHEMERAL", "PS", "PDF", "LABEL",
                             "XML", "INLINE"}) {
    if (Allowed(denied, MagickCore::ReadPolicyRights)) {
      std::fprintf(stderr, "zonemark-decode: ImageMagick policy not in force: %s is allowed\n", denied);
      return false;
    }
  }
  if (Allowed("DIB", MagickCore::WritePolicyRights)) return false;
  // An SVG may name other files; only the library's own temporary files may be opened.
  if (MagickCore::IsRightsAuthorized(MagickCore::PathPolicyDomain, MagickCore::ReadPolicyRights, "/etc/hostname") !=
      MagickCore::MagickFalse)
    return false;
  return true;
}

// Decoders run with Magick++'s exceptions quiet; a warning that still
// yields a picture is accepted.
// `refused` tells whether the policy refused a read the file asked for
// (an SVG's reference to another file or to a URL).
template <typename Read>
bool ReadQuietly(Magick::Image& image, Read read, bool* refused = nullptr) {
  try {
    read();
  } catch (const Magick::Warning&) {
  } catch (const std::exception& e) {
    // Debian's library refuses a URL or an explicit coder inside a file
    // before the policy is asked, with a message of its own.
    if (refused) *refused = dynamic_cast<const Magick::ErrorPolicy*>(&e) || std::strstr(e.what(), "ExplicitCoderNotAllowed");
    return false;
  }
  return image.isValid() && image.columns() > 0 && image.rows() > 0;
}

// CMYK (a print JPEG or PSD) and other non-RGB pictures become sRGB, so
// their colours show as they print; the profile that described the inks goes.
void MakeSrgb(Magick::Image& image) {
  const auto space = image.colorSpace();
  if (space == MagickCore::sRGBColorspace || space == MagickCore::RGBColorspace ||
      space == MagickCore::GRAYColorspace || space == MagickCore::TransparentColorspace)
    return;
  image.colorSpace(MagickCore::sRGBColorspace);
  for (const char* profile : {"icc", "icm"}) image.profile(profile, Magick::Blob());
}

}  // namespace

bool StartImaging() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] { ok = PutPolicyInForce(); });
  return ok;
}

bool ImagingCoderAllowed(const std::string& coder) { return Allowed(coder.c_str(), MagickCore::ReadPolicyRights); }

bool ImagingCoderWritable(const std::string& coder) { return Allowed(coder.c_str(), MagickCore::WritePolicyRights); }

// An SVG's size is its root element's, as a browser reads it; its coder
// is not asked.
ImageHeader SvgImageHeader(const std::string& bytes, ImageHeader header) {
  const std::optional<std::string> text = SvgText(bytes, header.kind.coder);
  if (!text || !LooksLikeSvg(*text)) {
    header.failure = text ? ImageFailure::NotReadable : ImageFailure::Damaged;
    return header;
  }
  const SvgHeader svg = ReadSvgHeader(*text);
  if (!svg.size) {
    header.failure = svg.wrong_unit ? ImageFailure::SvgSize : ImageFailure::Damaged;
    return header;
  }
  header.width = svg.size->width;
  header.height = svg.size->height;
  return header;
}

ImageHeader ReadImageHeader(const std::string& bytes) {
  ImageHeader header;
  // An SVG's root element may follow a long prolog.
  header.kind = SniffImageKind(bytes.substr(0, 64u << 10));
  if (header.kind.coder.empty()) {
    header.failure = ImageFailure::NotReadable;
    return header;
  }
  if (header.kind.format == kFormatSvg) return SvgImageHeader(bytes, header);
  Magick::Image probe;
  probe.quiet(true);
  probe.magick(header.kind.coder);
  // Only the first frame, as DecodeImage reads it: an animation of any
  // length is described, and the list-length limit still stops a file that
  // makes more frames of one.
  probe.subImage(0);
  probe.subRange(1);
  const Magick::Blob blob(bytes.data(), bytes.size());
  if (ReadQuietly(probe, [&] { probe.ping(blob); })) {
    header.width = static_cast<long long>(probe.columns());
    header.height = static_cast<long long>(probe.rows());
    return header;
  }
  // The coder refuses to describe a picture past the library's limits; the
  // header still says how large it is.
  if (auto stated = StatedImageSize(bytes, header.kind);
      stated && (stated->width > kMaxImageSide || stated->height > kMaxImageSide)) {
    header.width = stated->width;
    header.height = stated->height;
    return header;
  }
  header.failure = ImageFailure::Damaged;
  return header;
}

ImageFailure DecodeImage(const std::string& bytes, const SniffedKind& kind, Magick::Image& image) {
  // Whatever the header said, no larger picture is ever made.
  MagickCore::SetMagickResourceLimit(MagickCore::WidthResource, kMaxImageSide);
  MagickCore::SetMagickResourceLimit(MagickCore::HeightResource, kMaxImageSide);
  image.quiet(true);
  // Only the first frame: the picture of a PSD, the first of a GIF or of
  // an animated WebP or AVIF.
  image.subImage(0);
  image.subRange(1);
  std::string svg;
  std::optional<PixelSize> natural;
  if (kind.format == kFormatSvg) {
    // Drawn as plain SVG at its natural size, on a transparent ground as a browser draws it.
    const std::optional<std::string> text = SvgText(bytes, kind.coder);
    if (!text) return ImageFailure::Damaged;
    const SvgHeader header = ReadSvgHeader(*text);
    if (!header.size) return header.wrong_unit ? ImageFailure::SvgSize : ImageFailure::Damaged;
    natural = header.size;
    svg = SvgAtNaturalSize(*text, header);
    image.magick("MSVG");  // ImageMagick's own renderer, never a delegate program
    image.backgroundColor(Magick::Color("none"));
  } else {
    image.magick(kind.coder);
  }
  const Magick::Blob blob = natural ? Magick::Blob(svg.data(), svg.size()) : Magick::Blob(bytes.data(), bytes.size());
  bool past_limits = false;
  bool refused = false;
  const bool read = ReadQuietly(image, [&] {
    try {
      image.read(blob);
    } catch (const Magick::ErrorResourceLimit&) {
      past_limits = true;
      throw;
    }
  }, &refused);
  if (past_limits) return ImageFailure::TooLarge;
  // The drawing is not shown without what it refers to.
  if (natural && refused) return ImageFailure::SvgReference;
  if (!read) return ImageFailure::Damaged;
  if (image.columns() > size_t(kMaxImageSide) || image.rows() > size_t(kMaxImageSide)) return ImageFailure::TooLarge;
  try {
    // The map's coordinates are the SVG's CSS pixels, whatever the coder made of it.
    if (natural && (image.columns() != size_t(natural->width) || image.rows() != size_t(natural->height))) {
      Magick::Geometry exact(size_t(natural->width), size_t(natural->height));
      exact.aspect(true);
      image.resize(exact);
    }
    MakeSrgb(image);
  } catch (const std::exception&) {
    return ImageFailure::Damaged;
  }
  return ImageFailure::None;
}

ImageFailure EncodeImage(Magick::Image image, ImageSaveFormat format, std::string& out) {
  try {
    image.quiet(true);
    Magick::Blob blob;
    if (format == ImageSaveFormat::Gif) {
      image.quantizeColors(256);
      image.quantize();
      image.depth(8);
      image.write(&blob, "GIF");
    } else {
      // JPEG has no transparency: transparent parts become white.
      if (image.matte()) {
        image.backgroundColor(Magick::Color("white"));
        image.alphaChannel(MagickCore::RemoveAlphaChannel);
      }
      image.quality(90);
      image.depth(8);
      image.write(&blob, "JPEG");
    }
    out.assign(static_cast<const char*>(blob.data()), blob.length());
  } catch (const std::exception&) {
    return ImageFailure::NotWritten;
  }
  return out.empty() ? ImageFailure::NotWritten : ImageFailure::None;
}

}  // namespace zm::app
