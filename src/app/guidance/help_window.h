// The program's help: HTML pages shipped inside the program, shown in a
// help window of their own. F1 opens the page of the focused control.
#pragma once
#include <QString>

class QApplication;
class QTextBrowser;
class QWidget;

namespace zm::app {

// A widget's own page for F1 ("check-w3.html"), set while it shows one
// thing that has a page (the checker's findings).
inline constexpr const char* kHelpPageProperty = "helpPage";

// The page a widget's F1 opens: its own page (kHelpPageProperty) or help
// context (property "helpContextId"), else the first page named for it or
// a parent.
QString HelpPageForWidget(const QWidget* widget);

// Shows the help window at `page` ("tutorial.html"); the contents page
// when empty. A new help window opens beside the main window. Returns the
// browser (tests).
QTextBrowser* ShowHelpPage(const QString& page);
// Shows the page of `widget` (the focused control), as F1 does.
QTextBrowser* ShowHelpFor(const QWidget* widget);
// The help window while it is open (it lives until the user closes it,
// whichever window opened it); null otherwise.
QTextBrowser* HelpWindow();

// Makes F1 anywhere in the program open the focused control's page.
void InstallHelpKey(QApplication& app);

}  // namespace zm::app
