#include "app/image/magick_kit.h"

#include <Magick++.h>
#include <magick/policy.h>

#include <QTemporaryDir>
#include <QtGlobal>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "app/image/magick_policy.h"
#include "core/frame/paths.h"

namespace zm::app {
namespace {

std::unique_ptr<QTemporaryDir>& PolicyFolder() {
  static std::unique_ptr<QTemporaryDir> folder;
  return folder;
}

bool CoderAllowed(const char* coder) {
  return MagickCore::IsRightsAuthorized(MagickCore::CoderPolicyDomain, MagickCore::ReadPolicyRights, coder) !=
         MagickCore::MagickFalse;
}

bool StartImaging() {
  auto& folder = PolicyFolder();
  folder = std::make_unique<QTemporaryDir>();
  if (!folder->isValid()) return false;
  {
    std::ofstream out(folder->filePath(QStringLiteral("policy.xml")).toStdString(), std::ios::binary);
    out << kMagickPolicyXml;
    if (!out.flush()) return false;
  }
  // The library reads its policy once, as it starts: the folder must be
  // named before InitializeMagick.
  qputenv("MAGICK_CONFIGURE_PATH", folder->path().toLocal8Bit());
  Magick::InitializeMagick(nullptr);
  // Limits again in code: a policy can only lower them, never raise them.
  Magick::ResourceLimits::memory(256ull << 20);
  Magick::ResourceLimits::map(512ull << 20);
  Magick::ResourceLimits::disk(1ull << 30);
  Magick::ResourceLimits::width(16000);
  Magick::ResourceLimits::height(16000);
  Magick::ResourceLimits::area(64000000);
  // A policy found elsewhere (a user's own) could grant more; then refuse
  // to read anything rather than run a coder we do not trust.
  for (const char* denied : {"SVG", "MSL", "MVG", "TXT", "TEXT", "URL", "HTTP", "EPHEMERAL", "PS", "PDF", "LABEL",
                             "MIFF", "XML", "INLINE"}) {
    if (CoderAllowed(denied)) {
      qWarning("ImageMagick policy not in force: %s is allowed", denied);
      return false;
    }
  }
  for (const char* allowed : {"GIF", "JPEG", "PNG", "BMP", "WMF", "TGA", "PCX", "PSD"}) {
    if (!CoderAllowed(allowed)) qWarning("ImageMagick coder %s is not available", allowed);
  }
  return true;
}

std::uint16_t Le16(const std::string& s, size_t at) {
  return std::uint16_t(std::uint8_t(s[at]) | (std::uint8_t(s[at + 1]) << 8));
}
std::uint32_t Le32(const std::string& s, size_t at) { return Le16(s, at) | (std::uint32_t(Le16(s, at + 2)) << 16); }

// Reads a whole regular file of at most kMaxFileBytes; false otherwise.
bool ReadWholeFile(const std::string& path, std::string& bytes) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  auto size = std::filesystem::file_size(path, ec);
  if (ec || size == 0 || size > std::uintmax_t(MagickKit::kMaxFileBytes)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.resize(size);
  in.read(bytes.data(), std::streamsize(size));
  return in.gcount() == std::streamsize(size);
}

}  // namespace

bool InitializeImaging() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] { ok = StartImaging(); });
  return ok;
}

bool ImagingCoderAllowed(const std::string& coder) { return CoderAllowed(coder.c_str()); }

SniffedKind SniffImageKind(const std::string& h) {
  auto starts = [&](const char* magic, size_t n) { return h.size() >= n && h.compare(0, n, magic, n) == 0; };
  if (starts("GIF87a", 6) || starts("GIF89a", 6)) return {"GIF", kFormatGif};
  if (starts("\xFF\xD8\xFF", 3)) return {"JPEG", kFormatJpeg};
  if (starts("\x89PNG\r\n\x1A\n", 8)) return {"PNG", kFormatPng};
  if (starts("8BPS", 4)) return {"PSD", kFormatPsd};
  if (starts("\xD7\xCD\xC6\x9A", 4)) return {"WMF", kFormatWmf};
  // A metafile without the placeable header: type 1 or 2, header of 9 words.
  if (h.size() >= 18 && (Le16(h, 0) == 1 || Le16(h, 0) == 2) && Le16(h, 2) == 9 &&
      (Le16(h, 4) == 0x100 || Le16(h, 4) == 0x300))
    return {"WMF", kFormatWmf};
  if (h.size() >= 18 && starts("BM", 2)) {
    std::uint32_t header = Le32(h, 14);
    // The OS/2 1.x header is 12 bytes, OS/2 2.x mostly 64 (or 16).
    return {"BMP", (header == 12 || header == 64 || header == 16) ? kFormatBmpOs2 : kFormatBmp};
  }
  for (const char* os2 : {"BA", "CI", "CP", "IC", "PT"})
    if (h.size() >= 18 && starts(os2, 2)) return {"BMP", kFormatBmpOs2};
  if (h.size() >= 128 && std::uint8_t(h[0]) == 0x0A && std::uint8_t(h[2]) == 1) {
    std::uint8_t version = std::uint8_t(h[1]);
    std::uint8_t bits = std::uint8_t(h[3]);
    if ((version == 0 || (version >= 2 && version <= 5)) && (bits == 1 || bits == 2 || bits == 4 || bits == 8))
      return {"PCX", kFormatPcx};
  }
  // Targa has no signature: accept a plausible header and let its coder judge.
  if (h.size() >= 18) {
    std::uint8_t map_type = std::uint8_t(h[1]);
    std::uint8_t type = std::uint8_t(h[2]);
    std::uint8_t depth = std::uint8_t(h[16]);
    bool type_ok = type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11;
    bool depth_ok = depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
    if (map_type <= 1 && type_ok && depth_ok && Le16(h, 12) > 0 && Le16(h, 14) > 0) return {"TGA", kFormatTga};
  }
  return {};
}

struct MagickKit::Pending {
  std::string path;
  std::string bytes;
  SniffedKind kind;
  Magick::Image image;
  bool loaded = false;
};

// The policy goes in force before Pending's Magick::Image, whose
// construction would start the library under the system's policy.
MagickKit::MagickKit(QObject* parent) : QObject(parent) {
  InitializeImaging();
  pending_ = std::make_unique<Pending>();
}

MagickKit::~MagickKit() = default;

bool MagickKit::QueryFile(const std::string& path) {
  pending_ = std::make_unique<Pending>();
  if (!InitializeImaging()) return false;
  Pending p;
  if (!ReadWholeFile(path, p.bytes)) return false;
  p.kind = SniffImageKind(p.bytes.substr(0, 256));
  if (p.kind.coder.empty()) return false;
  try {
    Magick::Image probe;
    probe.quiet(true);
    probe.magick(p.kind.coder);
    probe.ping(Magick::Blob(p.bytes.data(), p.bytes.size()));
    if (probe.columns() == 0 || probe.rows() == 0) return false;
  } catch (const Magick::Warning&) {
    // A warning still gave a header; the full read decides.
  } catch (const std::exception&) {
    return false;
  }
  p.path = path;
  *pending_ = std::move(p);
  return true;
}

bool MagickKit::Load(const std::string& path) {
  if (pending_->path != path && !QueryFile(path)) return false;
  Pending& p = *pending_;
  p.loaded = false;
  Magick::Image image;
  try {
    image.quiet(true);
    image.magick(p.kind.coder);
    // Only the first frame: the picture of a PSD, the first of a GIF.
    image.subImage(0);
    image.subRange(1);
    image.read(Magick::Blob(p.bytes.data(), p.bytes.size()));
  } catch (const Magick::Warning&) {
    // A decoder warning that still yields an image is accepted.
  } catch (const std::exception&) {
    return false;
  }
  if (!image.isValid() || image.columns() == 0 || image.rows() == 0) return false;
  p.image = image;
  p.loaded = true;
  p.bytes.clear();
  p.bytes.shrink_to_fit();
  return true;
}

int MagickKit::FormatCode() const { return pending_->loaded ? pending_->kind.format : kFormatUnknown; }

int MagickKit::Width() const { return pending_->loaded ? int(pending_->image.columns()) : 0; }

int MagickKit::Height() const { return pending_->loaded ? int(pending_->image.rows()) : 0; }

bool MagickKit::SaveGif(const std::string& path) {
  if (!pending_->loaded) return false;
  try {
    Magick::Image out = pending_->image;
    out.quiet(true);
    out.quantizeColors(256);
    out.quantize();
    out.depth(8);
    Magick::Blob blob;
    out.write(&blob, "GIF");
    return WriteFileAtomically(path, std::string_view(static_cast<const char*>(blob.data()), blob.length()));
  } catch (const std::exception&) {
    return false;
  }
}

bool MagickKit::SaveJpeg(const std::string& path) {
  if (!pending_->loaded) return false;
  try {
    Magick::Image out = pending_->image;
    out.quiet(true);
    // JPEG has no transparency: transparent parts become white.
    if (out.matte()) {
      out.backgroundColor(Magick::Color("white"));
      out.alphaChannel(MagickCore::RemoveAlphaChannel);
    }
    out.quality(90);
    out.depth(8);
    Magick::Blob blob;
    out.write(&blob, "JPEG");
    return WriteFileAtomically(path, std::string_view(static_cast<const char*>(blob.data()), blob.length()));
  } catch (const std::exception&) {
    return false;
  }
}

void MagickKit::ShowPicture() {
  if (!pending_->loaded) return;
  Magick::Image& image = pending_->image;
  const int w = int(image.columns());
  const int h = int(image.rows());
  QImage picture(w, h, QImage::Format_RGBA8888);
  if (picture.isNull()) return;
  try {
    // Exported row by row into the QImage, which may pad its lines.
    if (picture.bytesPerLine() == qsizetype(w) * 4) {
      image.write(0, 0, w, h, "RGBA", Magick::CharPixel, picture.bits());
    } else {
      for (int y = 0; y < h; ++y) image.write(0, y, w, 1, "RGBA", Magick::CharPixel, picture.scanLine(y));
    }
  } catch (const std::exception&) {
    return;
  }
  picture_ = std::move(picture);
  emit pictureChanged(picture_);
}

}  // namespace zm::app
