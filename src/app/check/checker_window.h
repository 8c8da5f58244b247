// The checker's window (frmChecker): the findings of the imagemap checker
// on the document in hand, one row each. Not modal; it checks again shortly
// after each change; a double-click on a row selects that region, on its
// code it also opens the finding's help page, as F1 on a row does.
#pragma once
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

#include "core/check/imagemap_checker.h"
#include "core/document/region_store.h"

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace zm::app {

class CheckerWindow : public QWidget {
  Q_OBJECT
 public:
  // `image_size` gives the loaded image's size (nullopt without one);
  // `select_region` selects region n in the editor.
  CheckerWindow(const zm::Document& doc, std::function<std::optional<zm::PixelSize>()> image_size,
                std::function<void(int)> select_region, QWidget* parent = nullptr);

  // Checks now (the window also checks by itself while shown).
  void Recheck();
  // Makes the window wide enough for every column's longest text (within
  // the screen) and puts it beside `main`; for opening it.
  void PlaceBeside(const QWidget& main);
  const zm::CheckReport& report() const { return report_; }
  QTreeWidget* findings() const { return list_; }
  QTimer* recheckTimer() { return &timer_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // Everything the checker reads, folded into one number: a change shows as a new value.
  std::uint64_t Signature() const;
  void Poll();
  void Activated(QTreeWidgetItem* item);

  const zm::Document& doc_;
  std::function<std::optional<zm::PixelSize>()> image_size_;
  std::function<void(int)> select_region_;
  QLabel* summary_;
  QTreeWidget* list_;
  QTimer timer_;
  std::uint64_t last_signature_ = 0;
  bool checked_ = false;
  zm::CheckReport report_;
};

}  // namespace zm::app
