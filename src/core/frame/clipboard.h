// The clipboard port: compiled HTML goes to the system clipboard through it.
#pragma once
#include <string>

namespace zm {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // Replaces the clipboard's text. `utf8` is Unicode text with CR LF line
  // ends; the adapter must keep it available to other programs after the
  // call (and for as long as the editor runs).
  virtual void SetText(const std::string& utf8) = 0;
};

}  // namespace zm
