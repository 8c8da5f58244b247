// Bytes of an imported file to UTF-8: HTML by its byte order mark, its
// <meta> charset or by trying UTF-8; map files by trying UTF-8.
#pragma once
#include <string>
#include <string_view>

#include "core/import/import_report.h"

namespace zm {

// Strict UTF-8: no overlong forms, surrogates or code points past U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

struct DecodedText {
  std::string text;      // UTF-8
  std::string encoding;  // "UTF-8", "Windows-1252", "UTF-16LE", "UTF-16BE"
};

// A map file: UTF-8 (a byte order mark dropped) when valid, else Windows-1252.
DecodedText DecodeMapFile(std::string_view bytes);

// An HTML page: a byte order mark, else a <meta> charset in the first 1024
// bytes, else UTF-8 when valid, else Windows-1252. A charset this program does
// not read, or bytes that are not the declared UTF-8, are noted.
DecodedText DecodeHtml(std::string_view bytes, ImportNotes& notes);

}  // namespace zm
