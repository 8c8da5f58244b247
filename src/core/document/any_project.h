// Projects of either kind behind one door: a JSON project or a .zon of any
// layout, told apart by content when read and by name when written.
#pragma once
#include <string>
#include <string_view>

#include "core/document/project_file.h"

namespace zm {

// A JSON project is never larger than this (a million corners take about 30 MB).
inline constexpr std::size_t kMaxJsonProjectBytes = 64u << 20;

// Reads a project without writing anything. A JSON project gives the layout
// Json, and when it is not valid `problem` says why, naming the JSON path.
LoadedProject LoadAnyProjectReadOnly(const std::string& path);

// The same on bytes in memory; `longer` tells that the file went on.
LoadedProject ParseAnyProjectBytes(std::string_view bytes, const std::string& path, bool longer = false);

// Open's identification: a JSON project is read as it is, never converted or
// rewritten; any other file goes through IdentifyProjectFile.
ProjectIdentification IdentifyAnyProjectFile(const std::string& path, const ProjectRewriter& rewrite = {});

// A name that ends in ".json" (in any case) is saved as a JSON project.
bool IsJsonProjectName(std::string_view path);

// Writes the document as a JSON project or as a .zon, by the name's ending;
// atomically, and nothing at all when a text does not fit a .zon record.
WriteOutcome WriteAnyProjectFile(const std::string& path, const Document& doc);

}  // namespace zm
