/*
 * Turns the image's BORDER, HSPACE, VSPACE and ALIGN properties into one CSS string. It also
 * collects a note for each value that cannot become CSS. Numbers must be plain digits after
 * trimming, and alignments are matched against a fixed table after lower-casing.
 */
#include "core/compile/legacy_style.h"

#include <array>
#include <optional>

#include "core/compile/html_text.h"
#include "core/frame/text_encoding.h"

namespace zm {
namespace {

// A whole number's digits without leading zeros ("007" -> "7"), or nullopt.
std::optional<std::string> WholeNumber(std::string_view text) {
  if (text.empty()) return std::nullopt;
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  std::size_t first = text.find_first_not_of('0');
  // An all-zero value becomes "0", so callers compare with "0" to test for zero.
  return first == std::string_view::npos ? std::string("0") : std::string(text.substr(first));
}

struct AlignWord {
  const char* word;
  const char* css;
};
// The abs- words map to the same CSS as their plain forms, so two CSS values appear twice in the
// table.
constexpr std::array<AlignWord, 9> kAlignWords = {{
    {"left", "float: left"},
    {"right", "float: right"},
    {"top", "vertical-align: top"},
    {"texttop", "vertical-align: text-top"},
    {"middle", "vertical-align: middle"},
    {"absmiddle", "vertical-align: middle"},
    {"baseline", "vertical-align: baseline"},
    {"bottom", "vertical-align: bottom"},
    {"absbottom", "vertical-align: bottom"},
}};

}  // namespace

LegacyStyle StyleFromLegacyAttributes(const ImagemapProperties& props) {
  LegacyStyle out;
  std::vector<std::string> parts;
  auto number = [&out](const char* name, const std::string& raw) -> std::optional<std::string> {
    std::string_view value = TrimAsciiWhitespace(raw);
    // A blank value is neither used nor reported.
    if (value.empty()) return std::nullopt;
    auto n = WholeNumber(value);
    // The note quotes the raw value, not the trimmed one.
    if (!n) out.dropped.push_back(std::string(name) + " \"" + raw + "\" is not a whole number");
    return n;
  };

  // A zero border produces no CSS and no note.
  if (auto border = number("BORDER", props.img_border_width); border && *border != "0")
    parts.push_back("border: " + *border + "px solid");

  auto h = number("HSPACE", props.img_horz_space);
  auto v = number("VSPACE", props.img_vert_space);
  const bool h_positive = h && *h != "0", v_positive = v && *v != "0";
  // A margin is written when either side is positive; the other side then defaults to 0, even when
  // its value was invalid. HSPACE 5 with a blank VSPACE gives "margin: 0px 5px".
  if (h_positive || v_positive)
    parts.push_back("margin: " + (v ? *v : "0") + "px " + (h ? *h : "0") + "px");

  if (std::string_view align = TrimAsciiWhitespace(props.img_alignment); !align.empty()) {
    const std::string word = AsciiLower(align);
    bool known = false;
    for (const AlignWord& a : kAlignWords) {
      if (word != a.word) continue;
      parts.push_back(a.css);
      known = true;
      break;
    }
    if (!known) out.dropped.push_back("ALIGN \"" + props.img_alignment + "\" is not a known alignment");
  }

  // The parts always come in the order border, margin, alignment.
  for (std::size_t i = 0; i < parts.size(); ++i) out.css += (i ? "; " : "") + parts[i];
  return out;
}

}  // namespace zm
