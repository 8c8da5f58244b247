/*
 * Creates the parrot over the main window's parrot area and hands the document and canvas models
 * the callbacks for options, help, introduction and tool guides. Each callback runs through the
 * window's prompts and current settings, and one SettingsAccess for the settings file serves them
 * all. The credits dialog opens on the logo's double click, and the window's minimised state is
 * passed on to the parrot.
 */
#include "app/guidance/guidance_wiring.h"

#include "app/document/document_wiring.h"
#include "app/frame/main_window.h"
#include "app/guidance/credits_window.h"
#include "app/guidance/help_window.h"
#include "app/guidance/parrot_mascot.h"
#include "core/guidance/credits.h"
#include "core/guidance/guides.h"
#include "core/guidance/options_model.h"

namespace zm::app {

GuidanceWiring::GuidanceWiring(MainWindow& window, DocumentWiring& documents, const std::string& settings_path,
                               std::string default_folder, QObject* parent)
    : QObject(parent),
      window_(window),
      file_(SettingsAccessForFile(settings_path)),
      default_folder_(std::move(default_folder)) {
  // The squawk setting is read each time the lambda runs, so a change made in Options counts
  // without rebuilding the parrot.
  parrot_ = new ParrotMascot(window.parrotArea(), [&window] { return int(window.settings().parrot_squawk); });
  connect(&window, &MainWindow::minimisedChanged, parrot_, &ParrotMascot::SetMinimised);
  connect(&window, &MainWindow::logoDoubleClicked, this, &GuidanceWiring::ShowCredits);

  documents.show_options = [this] { ShowOptions(); };
  documents.show_help = [&window] { ShowHelpFor(&window); };
  documents.show_intro = [this] { ShowIntroIfWanted(window_.prompts(), file_, window_.settings()); };
  window.canvasModel().show_tool_guide = [this](int topic) {
    ShowToolGuide(window_.prompts(), file_, window_.settings(), topic);
  };
}

void GuidanceWiring::ShowOptions() {
  auto& model = window_.canvasModel();
  // The pointer and colours are applied again only when the options dialog reports a confirmed
  // change.
  if (RunOptionsDialog(window_.prompts(), file_, default_folder_, window_.settings(), model.cursor_value)) {
    model.ApplyCanvasPointer();
    model.UpdateColours();
  }
}

void GuidanceWiring::ShowCredits() {
  // The phrase is read when the window opens, so a changed setting counts.
  CreditsWindow credits(CreditsPassPhrase(file_), &window_);
  const QRect g = window_.frameGeometry();
  // Centres the dialog over the window's frame; exec is modal, and the dialog is destroyed when it
  // returns.
  credits.move(g.x() + (g.width() - credits.width()) / 2, g.y() + (g.height() - credits.height()) / 2);
  credits.exec();
}

}  // namespace zm::app
