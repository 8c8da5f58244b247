// The maps of an HTML page: every <map> with its <area>s (each area belongs
// to the innermost open map) and every <img usemap>, read as browsers read them.
#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "core/import/source_map.h"

namespace zm {

// Decodes the page (text_decode.h) and finds its maps.
SourceFile ParseHtmlMaps(std::string_view bytes);

// HTML's rules for a list of numbers ("10, 20;30 40"): every token between
// spaces, commas and semicolons is a number; a token that does not start
// like one counts as 0 and is reported in `bad` when given.
std::vector<double> ParseNumberList(std::string_view text, std::vector<std::string>* bad = nullptr);

// HTML's rules for one number: leading spaces, a sign, digits, a fraction and
// an exponent; anything after them is ignored. nullopt when nothing starts
// like a number or the value is not finite.
std::optional<double> ParseLeadingNumber(std::string_view text);

}  // namespace zm
