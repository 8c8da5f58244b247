// The Qt side of the Prompts port: real message boxes, file, colour and
// folder dialogs, the program's own dialogs through the registry, a list
// to choose from and a report window.
#pragma once
#include <QString>
#include <QStringList>
#include <QWidget>
#include <QPointer>

#include "app/import/report_window.h"
#include "core/frame/prompts.h"

namespace zm::app {

// "Desc|*.a;*.b|Desc2 (*.c)|*.c" -> Qt name filters "Desc (*.a *.b)",
// "Desc2 (*.c)": the pattern shows once, also where the description names
// it already. A trailing description without a pattern is dropped.
QStringList QtNameFilters(const std::string& filter);

class QtPrompts : public zm::Prompts {
 public:
  // Dialogs are shown modally over `parent` (usually frmMain); may be null.
  // The URL and properties dialogs are registered here unless already.
  explicit QtPrompts(QWidget* parent = nullptr);
  ~QtPrompts() override;
  void SetParent(QWidget* parent) { parent_ = parent; }

  zm::MessageAnswer Message(const zm::MessageRequest& request) override;
  std::optional<zm::FileDialogResult> FileDialog(const zm::FileDialogRequest& request) override;
  std::optional<std::uint32_t> ChooseColour(std::uint32_t start) override;
  std::optional<std::string> ChooseFolder(const std::string& title, const std::string& start) override;
  void RunDialog(zm::DialogModel& model) override;
  // A modal list (frmChoose).
  std::optional<int> Choose(const zm::ChoiceRequest& request) override;
  // The report window (frmImportReport), not modal; one for all reports.
  void ShowReport(const zm::ReportRequest& request) override;
  ReportWindow* reportWindow() const { return report_.data(); }

 private:
  QPointer<QWidget> parent_;
  QPointer<ReportWindow> report_;
};

}  // namespace zm::app
