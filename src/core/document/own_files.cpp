/*
 * Turns down a chosen file name when it names the same file on disk as the imagemap's project or
 * picture, comparing file identity rather than path text.
 */
#include "core/document/own_files.h"

#include <filesystem>
#include <system_error>

#include "core/document/project_file.h"

namespace zm {

bool SameFile(const std::string& a, const std::string& b) {
  // Empty paths never match, and a filesystem error such as a missing file counts as different
  // instead of throwing.
  if (a.empty() || b.empty()) return false;
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

std::string OwnFileRefusal(const std::string& chosen, const std::string& project_path, const std::string& image_path) {
  const char* role = SameFile(chosen, project_path) ? "project" : SameFile(chosen, image_path) ? "picture" : nullptr;
  // An empty string means there is no refusal.
  if (!role) return {};
  return "'" + LocalFileName(chosen) + "' is this imagemap's " + role + "; choose another name.";
}

}  // namespace zm
