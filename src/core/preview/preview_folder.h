// The private temporary folder previews are written into: made on first use
// (mode 0700, under $TMPDIR or /tmp) and removed with its contents when the
// object goes, at the program's end.
#pragma once
#include <string>

namespace zm {

class PreviewFolder {
 public:
  PreviewFolder() = default;
  ~PreviewFolder();
  PreviewFolder(const PreviewFolder&) = delete;
  PreviewFolder& operator=(const PreviewFolder&) = delete;

  // The folder's path, made now if it is not there; "" when it cannot be
  // made, with the reason in `why`.
  std::string Ensure(std::string* why);
  // The folder's path once made ("" before).
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Puts the picture at `source` into `folder` as `name`: a symbolic link to
// it, or a copy where no link can be made. An older file of that name goes.
bool PlacePicture(const std::string& source, const std::string& folder, const std::string& name, std::string* why);

}  // namespace zm
