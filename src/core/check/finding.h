// One thing found wrong or worth knowing about an imagemap, as the checker
// lists it and the compile gate refuses it.
#pragma once
#include <string>
#include <vector>

namespace zm {

enum class Severity { Error, Warning, Note };

struct Finding {
  int region = 0;          // 0: the document as a whole
  Severity severity = Severity::Note;
  std::string code;        // "E1".."E7", "W1".."W10", "N1", "N2"
  std::string message;
  std::vector<int> others;  // the other regions the finding names (W2, W3, W4, E4)
  bool operator==(const Finding&) const = default;
};

}  // namespace zm
