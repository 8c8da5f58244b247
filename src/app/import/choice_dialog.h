// A small modal list to pick one entry from (frmChoose): the import's
// choice of map when a page holds several. OK or a double-click takes the
// highlighted entry; Cancel or Esc takes none.
#pragma once
#include <QDialog>
#include <optional>

#include "core/frame/prompts.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace zm::app {

class ChoiceDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ChoiceDialog(const zm::ChoiceRequest& request, QWidget* parent = nullptr);

  // The highlighted entry (0-based); nullopt when none is.
  std::optional<int> chosen() const;
  QListWidget* list() const { return list_; }

 private:
  QLabel* prompt_;
  QListWidget* list_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

// Shows the dialog modally; nullopt when it was cancelled.
std::optional<int> RunChoiceDialog(const zm::ChoiceRequest& request, QWidget* parent);

}  // namespace zm::app
