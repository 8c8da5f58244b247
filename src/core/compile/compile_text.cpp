/*
 * Holds the credit and address comment lines that the compilers share, each built once on first
 * use, and the Windows-1252 checks applied to compiled text. NoteUnencodable records the first
 * value that cannot be encoded. ToFileBytes refuses any text that carries such a record before
 * converting the rest.
 */
#include "core/compile/compile_text.h"

#include "core/frame/text_encoding.h"

namespace zm {
namespace {

constexpr std::string_view kNotice = "free imagemap software from the Zonemark developers";
constexpr std::string_view kAddress = "https://www.example.org/zonemark/";

// The address line: opener, 17 spaces, the address, then spaces so that its
// closer ends in the same column as the credit line's closer.
std::string AddressLine(std::string_view opener, std::string_view closer, std::size_t credit_length) {
  std::string line(opener);
  line.append(17, ' ');
  line += kAddress;
  std::size_t used = line.size() + closer.size();
  // At least one space always separates the address from the closer, even when the credit line is
  // too short to line up with.
  line.append(credit_length > used ? credit_length - used : 1, ' ');
  line += closer;
  return line;
}

}  // namespace

const std::string& HtmlCreditComment() {
  static const std::string line =
      "<!-- This imagemap was created by Zonemark, " + std::string(kNotice) + " -->";
  return line;
}

const std::string& HtmlAddressComment() {
  static const std::string line = AddressLine("<!--", "-->", HtmlCreditComment().size());
  return line;
}

const std::string& MapCreditComment() {
  static const std::string line =
      "#$-- This imagemap was created by Zonemark, " + std::string(kNotice) + " --";
  return line;
}

const std::string& MapAddressComment() {
  static const std::string line = AddressLine("#$--", "--", MapCreditComment().size());
  return line;
}

std::optional<std::string> ToFileBytes(const CompileText& compiled) {
  if (!compiled.encoding_error.empty()) return std::nullopt;
  return Utf8ToCp1252(compiled.text);
}

void NoteUnencodable(std::string_view value, std::string_view what, std::string* error) {
  // A null pointer or a message already set makes this do nothing, so the first value that cannot
  // be encoded is the one reported.
  if (error == nullptr || !error->empty()) return;
  if (Utf8ToCp1252(value)) return;
  *error = "The " + std::string(what) +
           " holds a character that Windows-1252 cannot encode; please change it before compiling.";
}

}  // namespace zm
