// The Clipboard port on the system clipboard.
#pragma once
#include "core/frame/clipboard.h"

namespace zm::app {

class QtClipboard : public zm::Clipboard {
 public:
  // Plain Unicode text; the application owns the selection until it exits.
  void SetText(const std::string& utf8) override;
};

}  // namespace zm::app
