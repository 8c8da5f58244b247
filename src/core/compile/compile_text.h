// The result every compiler gives back, the maker's comment lines they share,
// and the conversion of a compiled text to the bytes written to a file.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace zm {

struct CompileText {
  // UTF-8, line ends already in (CR LF, or LF with a closing CR LF for map files).
  std::string text;
  // Set when a value in the text has no Windows-1252 byte; names the region
  // (or the imagemap property) that holds it. The text is still complete, so
  // a Unicode clipboard can take it; file output must refuse it.
  std::string encoding_error;
};

// The maker's credit and web address comments, HTML form (client text and
// anchor snippet) and map-file form (NCSA and Apache map files). Their comment
// closers stand in the same column.
const std::string& HtmlCreditComment();
const std::string& HtmlAddressComment();
const std::string& MapCreditComment();
const std::string& MapAddressComment();

// The bytes to write to a file: Windows-1252, or nullopt when the compiled
// text carries an encoding error (see encoding_error for the message).
std::optional<std::string> ToFileBytes(const CompileText& compiled);

// Records in *error (when still empty) that `what` holds a character with no
// Windows-1252 byte. `what` reads like "the URL of region 3".
void NoteUnencodable(std::string_view value, std::string_view what, std::string* error);

}  // namespace zm
