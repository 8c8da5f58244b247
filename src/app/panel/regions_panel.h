// The Regions Panel (View > Regions Panel, Ctrl+L): a dock beside the
// layout listing every region, its selection in step with the canvas both
// ways, the URL and target editable in place. Regions the pointer cannot
// reach (no size, two corners, hidden behind others) can be chosen here.
#pragma once
#include <QDockWidget>

#include "core/canvas/region_table.h"

class QTableView;

namespace zm::app {

class MainWindow;
class RegionsTableModel;

class RegionsPanel : public QDockWidget {
  Q_OBJECT
 public:
  // Docks itself on the right of `window`, hidden; the window's
  // actionRegionsPanel shows and hides it.
  explicit RegionsPanel(MainWindow& window);

  zm::RegionTable& table() { return table_; }
  QTableView* view() const { return view_; }
  RegionsTableModel* tableModel() const { return model_; }

  // Shows or hides the panel; the window grows (or shrinks back) by its
  // width unless `keep_window_size` (a placement restored at start-up
  // already holds it) or the window is maximised. `width` (pixels, 0 = as
  // before) is the width it takes.
  void SetShown(bool shown, bool keep_window_size = false, int width = 0);
  // The width it has, or had when last shown; what the next start restores.
  int PanelWidth() const;
  // Whether the user wants the panel shown (it is hidden with the window
  // while the window is closed); what the next start restores.
  bool Shown() const { return shown_; }
  // Rows and selection from the document.
  void Refresh();

  // The width it is first shown at.
  QSize sizeHint() const override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void RowChosen(int row);
  void ShownChanged(bool shown);
  void KeepWindowOnScreen();

  MainWindow& window_;
  zm::RegionTable table_;
  RegionsTableModel* model_ = nullptr;
  QTableView* view_ = nullptr;
  bool syncing_ = false;
  bool keep_window_size_ = false;
  bool shown_ = false;
  int client_width_ = 0;  // the layout's width before the panel was shown
  int width_;             // the width it takes when shown
};

}  // namespace zm::app
