// Saving a file without ever leaving it half written: the bytes go to a
// temporary file beside the target, which replaces it only when complete.
// Links are followed to the file they name; what is not a regular file (a
// device, a pipe, one of this process's own open files such as /dev/stdout)
// is written into directly, never replaced.
#pragma once
#include <string>
#include <string_view>

namespace zm {

struct WriteOptions {
  // Create missing parent folders of the target.
  bool make_folders = false;
  // Linux can create the temporary file without a name, so a killed program
  // leaves nothing behind; tests turn this off to try the named temporary
  // file used where the file system refuses an unnamed one.
  bool unnamed_temporary = true;
};

// Writes `bytes` to `path` (see above). A regular target keeps its
// permission bits, and its owner and group where the system allows; a
// read-only one (no write bit) is refused. When the target cannot be
// replaced (its folder cannot be written to, or it is another user's file
// in a sticky folder such as /tmp), a writable target is overwritten in
// place instead, after claiming the space it needs.
// On failure returns false and, when `error` is given, a sentence naming
// the file and the reason ("Cannot write 'x': the file is read-only.").
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error,
                         const WriteOptions& options);

// The prefix of the temporary files: ".zonemark-<pid>-<host>-XXXXXX". Ones
// this machine made, older than a minute, whose process no longer runs are
// removed when the folder is next written; another machine's are left alone.
inline constexpr std::string_view kTemporaryPrefix = ".zonemark-";

// True for a name of that form (any pid and host), or of the older form
// without a host (".zonemark-<pid>-XXXXXX"), which is never removed.
bool IsTemporaryName(std::string_view name);

// This machine's host name as temporary names carry it: letters, digits,
// '.' and '-', anything else as '_' ("localhost" when it has none).
std::string ThisHostTag();

}  // namespace zm
