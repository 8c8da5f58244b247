// Small shared file and path operations. None of them reports an error:
// a failure gives false or empty text.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace zm {

// True only for an existing regular file (after following links); false for
// folders, empty paths and any error.
bool FileExists(const std::string& path);

// True for an existing folder.
bool FolderExists(const std::string& path);

// 1-based byte position of the last occurrence of `pattern` in `text` that
// begins at or before `start`; start 0 searches from the last position where
// the pattern fits. 0 when there is none (also for an empty pattern or a
// negative start).
std::int32_t FindLastOccurrence(std::int32_t start, std::string_view text, std::string_view pattern);

// The part of a path after its last '\' or '/'; the whole path when it has
// neither; empty when it ends in one. Old projects hold Windows paths, so the
// backslash counts as a separator here too.
std::string FileNameOfPath(std::string_view path);

// The text before the first full stop; the whole text when there is none.
std::string TextBeforeFirstDot(std::string_view name);

// The folder of a '/'-separated path without a trailing '/': "" for a bare
// name, "/" for a file in the root folder.
std::string FolderOfPath(std::string_view path);

// folder + '/' + name, without doubling a '/'; just `name` when folder is empty.
std::string JoinPath(std::string_view folder, std::string_view name);

// A Windows full path: a drive letter and colon ("C:...") or two backslashes.
bool IsWindowsFullPath(std::string_view path);

// A full path here: one that begins with '/', or a Windows full path.
bool IsFullPath(std::string_view path);

// Replaces the file at `path` with `bytes` through a temporary file beside it,
// so the old file stays whole when anything fails; see file_writer.h for
// links, devices, pipes and read-only files. Creates missing parent folders
// when `make_folders` is set. On failure returns false and, when `error` is
// given, a sentence naming the file and the reason.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr,
                         bool make_folders = false);

// Reads at most `max_bytes` of a regular file into `out`, in steps sized by
// the file rather than by the limit; false when the path is not a readable
// regular file. `truncated` tells whether the file was longer.
bool ReadFileLimited(const std::string& path, std::size_t max_bytes, std::string& out,
                     bool* truncated = nullptr);

}  // namespace zm
