// The help pages shipped with the program and which window or control
// opens which page on F1.
#pragma once
#include <string>
#include <string_view>

namespace zm {

// Help context numbers of the pages.
enum HelpTopic : int {
  kHelpContents = 1,
  kHelpTutorial = 18,
};

// The page file ("tutorial.html") of a help context number; the contents
// page for an unknown number.
std::string HelpPageForTopic(int topic);
// The page of a window or control by its object name; empty when the name
// has no page of its own (then its parent's page applies).
std::string HelpPageForObject(std::string_view object_name);
// The page of control `object_name` inside window `window_name`: a name
// several windows use (txtURL) has its own page only in its own window;
// elsewhere it is empty, so the dialog's page applies.
std::string HelpPageForControl(std::string_view window_name, std::string_view object_name);

// The help page of a checker finding by its code: "check-w3" for "W3" (the
// name --lint prints) and "check-w3.html" (the file).
std::string FindingHelpName(std::string_view code);
std::string FindingHelpPage(std::string_view code);

inline constexpr const char* kHelpContentsPage = "index.html";

}  // namespace zm
