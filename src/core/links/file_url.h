// The File:/// URL of a page picked in the browse dialog.
#pragma once
#include <string>

#include "core/frame/prompts.h"

namespace zm {

// From the dialog's full file name and its file title (name without folder).
// A Windows-style path keeps the old rule (C:\web\site\index.html gives
// File:///C|/web/site/index.html); a path starting with "/" gives "File://"
// followed by the path unchanged.
std::string FileUrlFromDialog(const std::string& file_name, const std::string& file_title);

// The open dialog both browse pictures show.
FileDialogRequest LinkedPageDialog(const std::string& file_name);

}  // namespace zm
