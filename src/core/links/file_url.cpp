/*
 * Builds the File: URL for a page picked in the browse dialog and describes that dialog.
 */
#include "core/links/file_url.h"

namespace zm {

std::string FileUrlFromDialog(const std::string& file_name, const std::string& file_title) {
  if (!file_name.empty() && file_name[0] == '/') return "File://" + file_name;
  std::string folder =
      file_title.size() <= file_name.size() ? file_name.substr(0, file_name.size() - file_title.size()) : std::string();
  for (char& c : folder) {
    if (c == '\\') c = '/';
    else if (c == ':') c = '|';
  }
  std::string url = "File:///" + folder;
  if (url == "File:///") url.clear();
  return url + file_title;
}

FileDialogRequest LinkedPageDialog(const std::string& file_name) {
  FileDialogRequest r;
  r.kind = FileDialogRequest::Kind::Open;
  r.title = "Find HTML file";
  r.filter = "HTML Files (*.htm,*.html)|*.htm;*.html";
  r.filter_index = 1;
  r.file_name = file_name;
  r.flags = kFlagHideReadOnly | kFlagFileMustExist;
  return r;
}

}  // namespace zm
