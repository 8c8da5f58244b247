#include "core/image/header_isobmff.h"

#include <array>
#include <cstdint>
#include <vector>

namespace zm {
namespace {

std::uint64_t U8(std::string_view b, std::size_t at) { return static_cast<unsigned char>(b[at]); }
std::uint64_t Be16(std::string_view b, std::size_t at) { return (U8(b, at) << 8) | U8(b, at + 1); }
std::uint64_t Be32(std::string_view b, std::size_t at) { return (Be16(b, at) << 16) | Be16(b, at + 2); }
std::uint64_t Be64(std::string_view b, std::size_t at) { return (Be32(b, at) << 32) | Be32(b, at + 4); }

// One box: its type and its payload (after the size, type and any 64-bit size).
struct Box {
  std::string_view type;
  std::string_view body;
};

// The boxes laid end to end in `b`; stops at the first one whose length
// does not fit, so a lying length never reads past its parent. Each box
// takes at least 8 bytes, so the walk is linear.
std::vector<Box> Boxes(std::string_view b) {
  std::vector<Box> out;
  std::size_t at = 0;
  while (b.size() - at >= 8) {
    std::uint64_t size = Be32(b, at);
    std::size_t header = 8;
    if (size == 1) {
      if (b.size() - at < 16) break;
      size = Be64(b, at + 8);
      header = 16;
    } else if (size == 0) {
      size = b.size() - at;  // to the end
    }
    if (size < header || size > b.size() - at) break;
    out.push_back({b.substr(at + 4, 4), b.substr(at + header, static_cast<std::size_t>(size) - header)});
    at += static_cast<std::size_t>(size);
  }
  return out;
}

const Box* Find(const std::vector<Box>& boxes, std::string_view type) {
  for (const Box& box : boxes)
    if (box.type == type) return &box;
  return nullptr;
}

// A full box's payload after its version and flags.
std::string_view FullBody(const Box& box) { return box.body.size() < 4 ? std::string_view() : box.body.substr(4); }

constexpr std::array<std::string_view, 2> kAvifBrands = {"avif", "avis"};
constexpr std::array<std::string_view, 8> kHeifBrands = {"heic", "heix", "heim", "heis", "hevc", "hevx", "mif1", "msf1"};

template <std::size_t N>
bool In(const std::array<std::string_view, N>& brands, std::string_view brand) {
  for (std::string_view b : brands)
    if (b == brand) return true;
  return false;
}

// The primary item's id from `pitm`; nullopt without one.
std::optional<std::uint64_t> PrimaryItem(const std::vector<Box>& meta) {
  const Box* pitm = Find(meta, "pitm");
  if (!pitm || pitm->body.size() < 6) return std::nullopt;
  if (U8(pitm->body, 0) == 0) return Be16(pitm->body, 4);
  if (pitm->body.size() < 8) return std::nullopt;
  return Be32(pitm->body, 4);
}

// The 1-based property indexes `ipma` associates with `item`.
std::vector<std::uint64_t> PropertiesOf(const Box& ipma, std::uint64_t item) {
  std::vector<std::uint64_t> out;
  const std::string_view b = ipma.body;
  if (b.size() < 8) return out;
  const std::uint64_t version = U8(b, 0);
  const bool wide_index = (U8(b, 3) & 1) != 0;
  const std::uint64_t entries = Be32(b, 4);
  std::size_t at = 8;
  for (std::uint64_t e = 0; e < entries; ++e) {
    const std::size_t id_size = version < 1 ? 2 : 4;
    if (b.size() - at < id_size + 1) break;
    const std::uint64_t id = id_size == 2 ? Be16(b, at) : Be32(b, at);
    at += id_size;
    const std::uint64_t count = U8(b, at++);
    const std::size_t each = wide_index ? 2 : 1;
    if ((b.size() - at) / each < count) break;
    for (std::uint64_t i = 0; i < count; ++i, at += each) {
      const std::uint64_t index = wide_index ? Be16(b, at) & 0x7FFF : U8(b, at) & 0x7F;
      if (id == item) out.push_back(index);
    }
    if (id == item) break;
  }
  return out;
}

}  // namespace

IsobmffKind IsobmffImageKind(std::string_view b) {
  const std::vector<Box> top = Boxes(b.substr(0, std::min<std::size_t>(b.size(), 4096)));
  if (top.empty() || top.front().type != "ftyp" || top.front().body.size() < 8) return IsobmffKind::None;
  const std::string_view ftyp = top.front().body;
  // The major brand, then the compatible ones after the minor version.
  bool heif = false;
  for (std::size_t at = 0; ftyp.size() - at >= 4; at += at == 0 ? 8 : 4) {
    const std::string_view brand = ftyp.substr(at, 4);
    if (In(kAvifBrands, brand)) return IsobmffKind::Avif;
    if (In(kHeifBrands, brand)) heif = true;
  }
  return heif ? IsobmffKind::Heic : IsobmffKind::None;
}

std::optional<PixelSize> ReadIsobmffSize(std::string_view b) {
  if (IsobmffImageKind(b) == IsobmffKind::None) return std::nullopt;
  const std::vector<Box> top = Boxes(b);
  const Box* meta = Find(top, "meta");
  if (!meta) return std::nullopt;
  const std::vector<Box> inside = Boxes(FullBody(*meta));
  const Box* iprp = Find(inside, "iprp");
  if (!iprp) return std::nullopt;
  const std::vector<Box> properties_boxes = Boxes(iprp->body);
  const Box* ipco = Find(properties_boxes, "ipco");
  if (!ipco) return std::nullopt;
  const std::vector<Box> properties = Boxes(ipco->body);

  // The primary item's own properties; without an association, the first size stated.
  std::vector<std::uint64_t> wanted;
  const std::optional<std::uint64_t> primary = PrimaryItem(inside);
  const Box* ipma = Find(properties_boxes, "ipma");
  if (primary && ipma) wanted = PropertiesOf(*ipma, *primary);
  if (wanted.empty())
    for (std::size_t i = 0; i < properties.size(); ++i) wanted.push_back(i + 1);

  std::optional<PixelSize> size;
  bool turned = false;
  for (std::uint64_t index : wanted) {
    if (index == 0 || index > properties.size()) continue;
    const Box& p = properties[index - 1];
    if (p.type == "ispe" && !size) {
      const std::string_view body = FullBody(p);
      if (body.size() < 8) return std::nullopt;
      const std::uint64_t w = Be32(body, 0);
      const std::uint64_t h = Be32(body, 4);
      if (w == 0 || h == 0 || w > 100000 || h > 100000) return std::nullopt;
      size = PixelSize{static_cast<int>(w), static_cast<int>(h)};
    } else if (p.type == "irot" && p.body.size() >= 1) {
      turned = (U8(p.body, 0) & 1) != 0;  // a quarter or three quarters of a turn
    }
  }
  if (size && turned) std::swap(size->width, size->height);
  return size;
}

}  // namespace zm
