// Joins the guidance part to frmMain: the parrot in picParrot, the credits
// behind imgQuorvex, the Options and Help buttons, the tool guides of the
// canvas and the introduction that timLoad shows.
#pragma once
#include <QObject>
#include <string>

#include "core/guidance/settings_access.h"

namespace zm::app {

class MainWindow;
class DocumentWiring;
class ParrotMascot;

class GuidanceWiring : public QObject {
 public:
  // `settings_path` is Zonemark.ini; `default_folder` the first-run default
  // of the two path settings (the options dialog's defaults without a file).
  GuidanceWiring(MainWindow& window, DocumentWiring& documents, const std::string& settings_path,
                 std::string default_folder, QObject* parent = nullptr);

  ParrotMascot* parrot() { return parrot_; }
  void ShowOptions();
  void ShowCredits();

 private:
  MainWindow& window_;
  SettingsAccess file_;
  std::string default_folder_;
  ParrotMascot* parrot_ = nullptr;
};

}  // namespace zm::app
