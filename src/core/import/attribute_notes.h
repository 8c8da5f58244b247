// A tag's attributes sorted for an import: those the importer reads itself,
// those carried over to the document, and a report line for each other one.
#pragma once
#include <initializer_list>
#include <string_view>

#include "core/document/region_store.h"
#include "core/import/html_tokenizer.h"
#include "core/import/import_report.h"

namespace zm {

// One tag lists at most this many attributes it leaves out, then how many
// more there are, so one generated tag does not fill the report.
inline constexpr std::size_t kMaxAttributeNotes = 50;

// The tag's carried attributes in page order; every attribute neither in
// `read` nor carried gets a note naming it (event handlers and style with
// what to do instead).
HtmlAttributeList SortAttributes(const HtmlTag& tag, std::initializer_list<std::string_view> read,
                                 bool (*carried)(std::string_view), ImportNotes& notes);

}  // namespace zm
