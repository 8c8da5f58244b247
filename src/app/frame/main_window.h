// frmMain, the editor's main window: the controls of the layout table at
// their twips positions (opening size), growing with the window beyond it.
// It only lays out and forwards; the core decides what the controls do.
// Seams for the other parts of the program: the button accessors, the
// picParrot area, the imgQuorvex double click and confirm_exit.
#pragma once
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QToolBar>
#include <QToolButton>
#include <array>
#include <functional>
#include <memory>

#include "app/frame/menu_bar.h"
#include "app/frame/svg_picture.h"
#include "core/canvas/canvas_model.h"
#include "core/document/document_history.h"
#include "core/document/region_store.h"
#include "core/frame/prompts.h"
#include "core/frame/settings.h"

namespace zm::app {

class CanvasWidget;
class CanvasBinding;

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  // Opening size of the client area, twips.
  static constexpr int kOpeningWidthTwips = 7455;
  static constexpr int kOpeningHeightTwips = 7305;

  // The window owns the editor's state, as frmMain owns the document:
  // settings (loaded at start-up), the document, the Prompts port (QtPrompts
  // over this window unless `prompts` is given, e.g. a scripted one in
  // tests; not owned) and the canvas model, already bound to the controls.
  explicit MainWindow(const zm::Settings& settings = {}, zm::Prompts* prompts = nullptr,
                      QWidget* parent = nullptr);
  ~MainWindow() override;

  zm::Settings& settings() { return settings_; }
  zm::Document& document() { return document_; }
  zm::Prompts& prompts() { return *prompts_; }
  zm::CanvasModel& canvasModel() { return *model_; }
  // The undo history of the document's values; the canvas commits to it.
  zm::DocumentHistory& history() { return *history_; }
  CanvasBinding& canvasBinding() { return *binding_; }

  // The menu bar above the layout (File, Edit, View, Help).
  MainMenu& menu() { return menu_; }
  // The client area below the menu bar, which holds the layout.
  QWidget* client() const { return central_; }

  // Toolbar1: button 1..7 (Create, Open, Save, Compile, Options, Exit, Help).
  QToolBar* mainToolbar() const { return toolbar1_; }
  QToolButton* mainButton(int index) const;
  // tlbRegionShape: button 1..4 (Pointer, Draw Rectangle, Draw Circle, Draw Polygon).
  QToolBar* regionShapeToolbar() const { return tlb_region_shape_; }
  QToolButton* toolButton(int tool) const;
  QToolBar* frontToolbar() const { return tlb_front_; }
  QToolBar* backToolbar() const { return tlb_back_; }
  QToolBar* deleteToolbar() const { return tlb_delete_; }
  QToolButton* frontButton() const { return front_button_; }
  QToolButton* backButton() const { return back_button_; }
  QToolButton* deleteButton() const { return delete_button_; }

  QWidget* parrotArea() const { return pic_parrot_; }     // picParrot, empty for the mascot
  SvgPicture* logo() const { return img_quorvex_; }         // imgQuorvex
  QLabel* sizeReadout() const { return lbl_posn_; }        // lblPosn
  QLabel* pointReadout() const { return lbl_coords_; }     // lblCoords
  QLineEdit* urlBox() const { return txt_url_; }           // txtURL
  QToolButton* fileSelect() const { return img_file_select_; }  // imgFileSelect
  CanvasWidget* canvas() const { return canvas_; }         // picMapImg
  QFrame* canvasFrame() const { return ss_panel1_; }       // SSPanel1
  QWidget* imageView() const { return pic_container_; }    // picContainer

  // Puts `view` (the scrolling container, named picContainer) in place of
  // the current one and makes the canvas its child; the old one is deleted.
  // Without a call the window uses a plain frame that clips the canvas.
  void InstallImageView(QWidget* view);

  // Asked when the user closes the window; true = the user cancelled and the
  // window stays. Unset: the window closes.
  std::function<bool()> confirm_exit;

  // The rectangle picContainer must take inside SSPanel1 at the current size.
  QRect ImageViewRect() const;

 signals:
  void mainToolbarClicked(int index);  // 1..7
  void toolClicked(int tool);          // 1..4
  void frontClicked();
  void backClicked();
  void deleteClicked();
  void fileSelectClicked();
  void logoDoubleClicked();
  // The window became minimised (true) or came back (false); the parrot's timer follows it.
  void minimisedChanged(bool minimised);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void BuildToolbar1();
  void BuildToolStrip();
  void BuildCanvasFrame();
  void FitReadoutFont();
  void BuildBanner();
  void LayoutControls();

  zm::Settings settings_;
  zm::Document document_;
  std::unique_ptr<zm::Prompts> own_prompts_;
  zm::Prompts* prompts_ = nullptr;
  std::unique_ptr<zm::DocumentHistory> history_;
  std::unique_ptr<zm::CanvasModel> model_;
  CanvasBinding* binding_ = nullptr;

  MainMenu menu_;
  QWidget* central_ = nullptr;
  QToolBar* toolbar1_ = nullptr;
  std::array<QToolButton*, 7> main_buttons_{};
  QWidget* pic_parrot_ = nullptr;
  QFrame* ss_panel4_ = nullptr;
  QToolBar* tlb_region_shape_ = nullptr;
  std::array<QToolButton*, 4> tool_buttons_{};
  QToolBar* tlb_front_ = nullptr;
  QToolBar* tlb_back_ = nullptr;
  QToolBar* tlb_delete_ = nullptr;
  QToolButton* front_button_ = nullptr;
  QToolButton* back_button_ = nullptr;
  QToolButton* delete_button_ = nullptr;
  QFrame* ss_panel5_ = nullptr;
  QLabel* lbl_posn_ = nullptr;
  QLabel* lbl_coords_ = nullptr;
  QFrame* ss_panel1_ = nullptr;
  QWidget* pic_container_ = nullptr;
  CanvasWidget* canvas_ = nullptr;
  QFrame* ss_panel2_ = nullptr;
  QLabel* label1_ = nullptr;
  QLineEdit* txt_url_ = nullptr;
  QToolButton* img_file_select_ = nullptr;
  SvgPicture* banner_ = nullptr;
  SvgPicture* img_quorvex_ = nullptr;
  SvgPicture* image3_ = nullptr;
  SvgPicture* image4_ = nullptr;
  QWidget* picture4_ = nullptr;
  QWidget* picture5_ = nullptr;
};

// Pixels of a twips value at the fixed 15 twips per pixel.
constexpr int Px(int twips) { return twips / 15; }

}  // namespace zm::app
