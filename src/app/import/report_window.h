// The import's report (frmImportReport): what was imported, skipped or
// changed, one line each with its line number in the source file. Not
// modal, so the author can keep it open beside the new document; a later
// import shows its report in the same window.
#pragma once
#include <QWidget>

#include "core/frame/prompts.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace zm::app {

class ReportWindow : public QWidget {
  Q_OBJECT
 public:
  explicit ReportWindow(QWidget* parent = nullptr);

  // Replaces the title, heading and lines shown.
  void Show(const zm::ReportRequest& report);
  QPlainTextEdit* text() const { return text_; }

 private:
  QLabel* heading_;
  QPlainTextEdit* text_;
  QPushButton* close_;
  bool placed_ = false;
};

}  // namespace zm::app
