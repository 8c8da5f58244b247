/*
 * Tests candidate decoder paths in order and returns the first runnable one, or else the places it
 * missed. A chosen path, when set, is the only candidate; otherwise three derived paths are
 * cleaned, deduplicated and tested before each PATH folder.
 */
#include "core/image/decoder_search.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace zm {
namespace {

namespace fs = std::filesystem;

bool Runnable(const std::string& path) {
  std::error_code ec;
  // X_OK asks the system whether this process may execute the file; directories fail the
  // regular-file test first.
  return !path.empty() && fs::is_regular_file(path, ec) && access(path.c_str(), X_OK) == 0;
}

// "a/./b/../c/" as "a/c": the form the places are compared and named in.
std::string Clean(const std::string& path) {
  if (path.empty()) return path;
  std::string clean = fs::path(path).lexically_normal().string();
  while (clean.size() > 1 && clean.back() == '/') clean.pop_back();
  return clean;
}

std::string FolderOf(const std::string& path) { return fs::path(path).parent_path().string(); }

}  // namespace

DecoderSearchResult FindDecoderIn(const DecoderSearchInputs& in) {
  DecoderSearchResult search;
  if (!in.chosen.empty()) {
    // Named on purpose: no other copy stands in for it.
    if (Runnable(in.chosen))
      search.found = in.chosen;
    else
      search.places.push_back("at " + in.chosen + " (ZONEMARK_DECODER)");
    return search;
  }
  const std::string beside = Clean(in.program_dir + "/" + kDecoderName);
  const std::string around = Clean(in.program_dir + "/" + in.from_program);
  const std::string installed = Clean(in.installed);
  std::vector<std::string> tried;
  for (const std::string& candidate : {beside, around, installed}) {
    // Empty candidates and repeats, such as an installed path that cleans to the same text as the
    // beside path, are skipped so no place is tested or reported twice.
    if (candidate.empty() || std::find(tried.begin(), tried.end(), candidate) != tried.end()) continue;
    tried.push_back(candidate);
    if (Runnable(candidate)) return {candidate, {}};
    search.places.push_back(candidate == beside ? "beside the program (" + FolderOf(candidate) + ")"
                                                : "in " + FolderOf(candidate));
  }
  // Empty entries (the working folder) are not searched.
  std::size_t start = 0;
  // The <= bound lets a trailing colon produce a last empty entry: "/bin:" gives "/bin", then an
  // empty folder, then stops.
  while (start <= in.path_variable.size()) {
    std::size_t end = in.path_variable.find(':', start);
    if (end == std::string::npos) end = in.path_variable.size();
    std::string folder = in.path_variable.substr(start, end - start);
    start = end + 1;
    if (folder.empty()) continue;
    if (folder.back() != '/') folder += '/';
    if (const std::string candidate = folder + kDecoderName; Runnable(candidate)) return {candidate, {}};
  }
  // PATH misses are summarised as one place quoting the whole variable.
  search.places.push_back("on the PATH (" + (in.path_variable.empty() ? std::string("empty") : in.path_variable) +
                          ")");
  return search;
}

}  // namespace zm
