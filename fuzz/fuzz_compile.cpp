// Feeds arbitrary region tables and imagemap properties through every
// compiler: client-side text, NCSA, CERN and Apache map files, the anchor
// snippet, the HTML5 text and its two responsive forms, and through the
// imagemap checker. Besides not crashing or throwing, a text that cannot be written in Windows-1252 must be
// reported as an encoding error, and one that can must not be; the checker's
// findings and overlap pairs must name regions that exist.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "core/check/imagemap_checker.h"
#include "core/compile/anchor_snippet.h"
#include "core/compile/client_writer.h"
#include "core/compile/compile_text.h"
#include "core/compile/html5_writer.h"
#include "core/compile/map_writer.h"
#include "core/compile/responsive_map_writer.h"
#include "core/compile/svg_overlay_writer.h"
#include "core/document/region_store.h"
#include "core/frame/text_encoding.h"

namespace {

// Characters that make texts interesting: markup and quote characters,
// Windows-1252 letters, the code page's undefined bytes, and characters it
// cannot hold at all.
constexpr std::array<char32_t, 20> kCodePoints = {
    U'"', U'<', U'>', U'&', U' ', U'\t', U'\r', U'\n', U'\0', U'%',
    U'\u00e9', U'\u20ac', U'\u0081', U'\u00ff', U'\u4e2d', U'\U0001F600', U'\u2028', U'\uFFFD', U'\u0100', U'\x7f'};

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

// Valid UTF-8 (the editor never holds anything else) unless the input asks
// for raw bytes, which must not crash either.
std::string Text(FuzzedDataProvider& in) {
  const int mode = in.ConsumeIntegralInRange(0, 7);
  if (mode == 0) return in.ConsumeRandomLengthString(300);
  std::string out;
  const std::size_t length = in.ConsumeIntegralInRange<std::size_t>(0, mode == 1 ? 400 : 40);
  for (std::size_t i = 0; i < length && in.remaining_bytes() > 0; ++i) {
    const std::uint8_t pick = in.ConsumeIntegral<std::uint8_t>();
    if (pick < 160) {
      out += char(0x20 + pick % 95);
    } else if (pick < 230) {
      AppendUtf8(out, kCodePoints[pick % kCodePoints.size()]);
    } else {
      // Any scalar value (surrogates skipped).
      char32_t c = in.ConsumeIntegralInRange<char32_t>(0, 0x10FFFF);
      if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
      AppendUtf8(out, c);
    }
  }
  return out;
}

template <typename T>
T Number(FuzzedDataProvider& in) {
  // Extremes and their neighbours come up often; otherwise any value.
  switch (in.ConsumeIntegralInRange(0, 5)) {
    case 0:
      return std::numeric_limits<T>::min() + T(in.ConsumeIntegralInRange(0, 2));
    case 1:
      return std::numeric_limits<T>::max() - T(in.ConsumeIntegralInRange(0, 2));
    case 2:
      return T(in.ConsumeIntegralInRange(-2, 2));
    case 3:
      return T(in.ConsumeIntegralInRange(0, 32767));
    default:
      return in.ConsumeIntegral<T>();
  }
}

bool Encodable(const std::string& s) { return zm::Utf8ToCp1252(s).has_value(); }

// The compiled text and its report must agree.
void Check(const zm::CompileText& out, bool inputs_encodable) {
  const bool reported = !out.encoding_error.empty();
  if (!reported && !Encodable(out.text)) std::abort();  // unwritable text passed as fine
  if (reported && inputs_encodable) std::abort();       // a false alarm
  if (reported != !zm::ToFileBytes(out).has_value()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  zm::RegionStore store;
  zm::ImagemapProperties props;
  bool encodable = true;
  auto text = [&](std::string& field) {
    field = Text(in);
    encodable = encodable && Encodable(field);
  };

  const int count = in.ConsumeIntegralInRange(0, zm::kMaxRegions);
  for (int i = 0; i < count && in.remaining_bytes() > 0; ++i) {
    zm::RegionRecord r;
    static constexpr std::array<std::int16_t, 5> kKinds = {zm::kKindRectangle, zm::kKindCircle, zm::kKindPolygon,
                                                           zm::kKindEmpty, 0};
    const int k = in.ConsumeIntegralInRange(0, 5);
    r.kind = k < 5 ? kKinds[k] : in.ConsumeIntegral<std::int16_t>();
    r.left = Number<std::int16_t>(in);
    r.top = Number<std::int16_t>(in);
    r.width = Number<std::int16_t>(in);
    r.height = Number<std::int16_t>(in);
    r.last_vertex = in.ConsumeIntegralInRange<std::int16_t>(0, zm::kMaxVertexEntries - 1);
    for (int v = 0; v <= r.last_vertex && in.remaining_bytes() > 0; ++v) {
      // Repeat the previous vertex now and then: zero-length sides.
      if (v > 0 && in.ConsumeBool()) {
        { const zm::VertexPoint previous = r.vertices[v - 1]; r.vertices[v] = previous; }
      } else {
        r.vertices[v] = {Number<std::int32_t>(in), Number<std::int32_t>(in)};
      }
    }
    std::string url, target;
    text(url);
    text(target);
    r.url = url;
    r.target = target;
    r.alt = Text(in);
    r.title = Text(in);
    if (!store.Append(r)) std::abort();  // a valid record the store refused
  }
  text(props.map_name);
  text(props.default_URL);
  text(props.img_alt_description);
  text(props.img_alignment);
  text(props.img_border_width);
  text(props.img_horz_space);
  text(props.img_vert_space);
  text(props.img_width);
  text(props.img_height);
  text(props.script_path);
  std::string image_name, map_title;
  text(image_name);
  text(map_title);

  try {
    Check(zm::WriteClientSide(store, props, image_name), encodable);
    for (zm::MapFormat format : {zm::MapFormat::Ncsa, zm::MapFormat::Cern, zm::MapFormat::Apache}) {
      std::vector<std::string> warnings;
      Check(zm::WriteMapFile(store, props, format, &warnings), encodable);
    }
    Check(zm::WriteAnchorSnippet(props, image_name, map_title), encodable);
    // A small image keeps each run short; the checker's sweep is the same at any size.
    std::optional<zm::PixelSize> size;
    if (in.ConsumeBool()) size = zm::PixelSize{in.ConsumeIntegralInRange(1, 300), in.ConsumeIntegralInRange(1, 300)};
    const std::string html5 = zm::WriteHtml5(store, props, image_name, size);
    if (html5.rfind("<img src=\"", 0) != 0 || html5.size() < 7 || html5.substr(html5.size() - 7) != "</map>\n")
      std::abort();
    const zm::CheckReport report = zm::CheckImagemap(store, props, size ? size : zm::PixelSize{64, 64});
    for (const zm::Finding& f : report.findings)
      if (f.region < 0 || f.region > store.count()) std::abort();
    for (const zm::OverlapPair& o : report.overlaps)
      if (o.front < 1 || o.front >= o.back || o.back > store.count()) std::abort();
    // The responsive forms: the overlay writes each shape region once, in store order.
    const zm::PixelSize overlay_size = size ? *size : zm::PixelSize{64, 64};
    const std::string svg = zm::WriteSvgOverlay(store, props, image_name, overlay_size);
    const std::string svg_end = "</svg>\n</span>\n";
    if (svg.rfind("<span class=\"zm-", 0) != 0 || !svg.ends_with(svg_end)) std::abort();
    const std::vector<int> order = zm::OverlayOrder(store);
    for (std::size_t k = 1; k < order.size(); ++k)
      if (order[k - 1] >= order[k]) std::abort();
    const std::string responsive = zm::WriteHtml5Responsive(store, props, image_name, size);
    if (!responsive.ends_with("</script>\n")) std::abort();
  } catch (...) {
    std::abort();  // an encoding problem must be reported, never thrown
  }
  return 0;
}
