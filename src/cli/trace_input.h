// --trace and --trace-all: a picture traced into a new document.
#pragma once
#include <optional>
#include <ostream>

#include "cli/cli_options.h"
#include "core/document/region_store.h"

namespace zm::cli {

// One polygon region with an empty URL per traced shape, front to back, the
// picture as the document's image; one report line per shape on `err`.
// Absent (after saying why) when the picture cannot be read or nothing was
// traced.
std::optional<Document> TracePicture(const CliOptions& o, std::ostream& err);

}  // namespace zm::cli
