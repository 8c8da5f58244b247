// Text rules of the HTML5 output: attribute escaping, URL clean-up, and the
// alternative text derived from a URL when a region has none.
#pragma once
#include <string>
#include <string_view>

namespace zm {

// HTML's ASCII whitespace: space, tab, line feed, form feed, carriage return.
bool IsAsciiWhitespace(char c);
std::string_view TrimAsciiWhitespace(std::string_view text);
// Empty or only ASCII whitespace.
bool IsBlank(std::string_view text);

// & " < > as character references; everything else as it is.
std::string EscapeAttribute(std::string_view text);

// A URL or image name as an attribute holds it (before escaping): ASCII
// whitespace trimmed around it, inner spaces written as %20.
std::string CleanUrl(std::string_view url);

// The alternative text a link gets when its region has none: the last path
// segment without its extension, percent-decoded, "-", "_" and "." as
// spaces, first letter a-z upper-cased ("contact-us.htm" -> "Contact us");
// the host name when no segment is left; "Email x" for mailto:x; otherwise
// "Link {region_number}".
std::string DerivedAlt(std::string_view url, int region_number);

}  // namespace zm
