/*
 * Turns a picked SVG or SVGZ file into the text given to the SVG coder. SvgText inflates a
 * gzip-wrapped SVGZ 64 KiB at a time up to kMaxSvgText, and passes plain SVG through when it fits
 * that bound. SvgAtNaturalSize blanks the root's size attributes at the offsets the header found
 * and inserts a width and height of its own.
 */
#include "app/image/svg_source.h"

#include <zlib.h>

namespace zm::app {
namespace {

// Fails rather than truncates. When out reaches the cap before the stream ends, status is still
// Z_OK, so nullopt follows; a 40 MiB result stops after 512 rounds at 32 MiB. Input that ends
// early gives Z_BUF_ERROR with no input left, which also means nullopt.
std::optional<std::string> Inflate(const std::string& bytes) {
  z_stream z{};
  // 16 + MAX_WBITS: a gzip wrapper.
  if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) return std::nullopt;
  std::string out;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  z.avail_in = static_cast<uInt>(bytes.size());
  int status = Z_OK;
  while (status == Z_OK) {
    if (out.size() >= kMaxSvgText) break;
    const std::size_t had = out.size();
    out.resize(std::min(kMaxSvgText, had + (64u << 10)));
    z.next_out = reinterpret_cast<Bytef*>(out.data() + had);
    z.avail_out = static_cast<uInt>(out.size() - had);
    status = inflate(&z, Z_NO_FLUSH);
    // Shrinks out to the bytes inflate actually wrote in this round.
    out.resize(out.size() - z.avail_out);
    if (status == Z_BUF_ERROR && z.avail_in == 0) break;  // cut short
  }
  inflateEnd(&z);
  if (status != Z_STREAM_END) return std::nullopt;
  return out;
}

}  // namespace

std::optional<std::string> SvgText(const std::string& bytes, const std::string& coder) {
  if (coder == "SVGZ") return Inflate(bytes);
  if (bytes.size() > kMaxSvgText) return std::nullopt;
  return bytes;
}

// Returns the text unchanged when there is no size or the root offset falls outside it. Attribute
// spans that run past the text are skipped. The insertion comes last because it shifts every
// offset after root_name_end.
std::string SvgAtNaturalSize(const std::string& text, const SvgHeader& header) {
  if (!header.size || header.root_name_end == 0 || header.root_name_end > text.size()) return text;
  std::string out = text;
  // Blanked in place, so the offsets found stay true.
  for (const auto& [at, length] : header.size_attributes)
    if (at <= out.size() && length <= out.size() - at) out.replace(at, length, length, ' ');
  out.insert(header.root_name_end, " width=\"" + std::to_string(header.size->width) + "\" height=\"" +
                                       std::to_string(header.size->height) + "\"");
  return out;
}

}  // namespace zm::app
