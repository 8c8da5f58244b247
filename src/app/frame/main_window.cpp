/*
 * Builds the main window's fixed layout: document toolbar, region tool panel with read-outs, image
 * frame with URL bar, and banner. All positions go through Px. The constructor borrows or makes
 * the prompts, creates the history and canvas model over the window's document, builds the
 * widgets, then sizes and centres the window. It hands the controls to a CanvasBinding last.
 * LayoutControls runs again on every resize of the central widget and stretches the frames by the
 * growth beyond the opening size. Button clicks leave the window as signals with 1-based indices,
 * and a close asks the confirm_exit hook.
 */
#include "app/frame/main_window.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>

#include "app/canvas/canvas_binding.h"
#include "app/canvas/canvas_widget.h"
#include "app/frame/qt_prompts.h"
#include "app/frame/readout_label.h"

namespace zm::app {

namespace {

// Each of the four values passes through Px, in the same units as kOpeningWidthTwips.
void Place(QWidget* w, int left, int top, int width, int height) {
  w->setGeometry(Px(left), Px(top), Px(width), Px(height));
}

QFrame* Panel(QWidget* parent, const char* name, QFrame::Shadow shadow) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(QString::fromLatin1(name));
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(shadow);
  panel->setLineWidth(1);
  return panel;
}

// A fixed strip with no margins or spacing, so the buttons' fixed sizes alone set its content.
QToolBar* Strip(QWidget* parent, const char* name, const QString& accessible) {
  auto* bar = new QToolBar(parent);
  bar->setObjectName(QString::fromLatin1(name));
  bar->setAccessibleName(accessible);
  bar->setMovable(false);
  bar->setFloatable(false);
  bar->setContentsMargins(0, 0, 0, 0);
  bar->layout()->setContentsMargins(0, 0, 0, 0);
  bar->layout()->setSpacing(0);
  return bar;
}

QToolButton* IconButton(QToolBar* bar, const QString& name, const QString& icon, const QString& tip,
                        QSize size) {
  auto* button = new QToolButton(bar);
  button->setObjectName(name);
  button->setIcon(QIcon(icon));
  button->setIconSize(QSize(24, 24));
  button->setToolTip(tip);
  button->setAccessibleName(tip);  // icon-only: the tool tip is what a screen reader says
  button->setAutoRaise(true);
  button->setFixedSize(size);
  bar->addWidget(button);
  return button;
}


}  // namespace

MainWindow::MainWindow(const zm::Settings& settings, zm::Prompts* prompts, QWidget* parent)
    : QMainWindow(parent), settings_(settings) {
  // A passed prompts object is borrowed and must outlive the window; otherwise the window makes
  // and owns a QtPrompts.
  if (prompts) {
    prompts_ = prompts;
  } else {
    own_prompts_ = std::make_unique<QtPrompts>(this);
    prompts_ = own_prompts_.get();
  }
  // The history and model both work on document_, so they are made here. The model gets the
  // history before any edit can reach it.
  history_ = std::make_unique<zm::DocumentHistory>(document_);
  model_ = std::make_unique<zm::CanvasModel>(document_, settings_, *prompts_);
  model_->set_history(history_.get());
  // Half a gesture is never a step: its end commits the whole of it.
  history_->hold = [model = model_.get()] { return model->GestureActive(); };
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(QStringLiteral("Zonemark"));
  setAccessibleName(QStringLiteral("Zonemark"));
  central_ = new QWidget(this);
  central_->setObjectName(QStringLiteral("frmMainClient"));
  setCentralWidget(central_);
  // The filter on the central widget is what calls LayoutControls on every resize.
  central_->installEventFilter(this);

  menu_ = BuildMainMenu(*this);
  BuildToolbar1();
  pic_parrot_ = new QWidget(central_);
  pic_parrot_->setObjectName(QStringLiteral("picParrot"));
  pic_parrot_->setAccessibleName(QStringLiteral("Parrot"));
  BuildToolStrip();
  BuildCanvasFrame();
  BuildBanner();

  const QSize opening(Px(kOpeningWidthTwips), Px(kOpeningHeightTwips));
  // The opening size is the smallest: below it the layout's controls would
  // overlap. The menu bar (and a shown panel) come on top of it: the window
  // grows by them and the layout keeps its size.
  central_->setMinimumSize(opening);
  // Only the menu bar's height is added, so the central widget starts at exactly the opening size.
  const QSize window_size(opening.width(), opening.height() + menuBar()->sizeHint().height());
  resize(window_size);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect s = screen->geometry();
    // The window is centred on the primary screen's geometry, and the move is skipped when there
    // is no screen.
    move(s.left() + (s.width() - window_size.width()) / 2, s.top() + (s.height() - window_size.height()) / 2);
  }
  LayoutControls();

  CanvasControls controls;
  controls.canvas = canvas_;
  controls.size_readout = lbl_posn_;
  controls.point_readout = lbl_coords_;
  controls.url_box = txt_url_;
  controls.file_select = img_file_select_;
  for (int i = 0; i < 4; ++i) controls.tools[i] = tool_buttons_[i];
  controls.front = front_button_;
  controls.back = back_button_;
  controls.remove = delete_button_;
  controls.toolbars = {toolbar1_, tlb_region_shape_, tlb_front_, tlb_back_, tlb_delete_};
  // The binding is built last, once every control it drives exists. It is a Qt child of the window
  // but is deleted by the destructor.
  binding_ = new CanvasBinding(*model_, controls, this);
}

// The binding goes first: it unhooks itself from the model.
MainWindow::~MainWindow() {
  // Deleting a Qt child removes it from the window's children, so Qt does not delete it again.
  delete binding_;
  binding_ = nullptr;
}

void MainWindow::BuildToolbar1() {
  toolbar1_ = Strip(central_, "Toolbar1", QStringLiteral("Document commands"));
  toolbar1_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  struct Entry {
    const char* caption;
    const char* tip;
    const char* icon;
  };
  static constexpr Entry kEntries[7] = {
      {"Create", "Create a new imagemap", "create"},
      {"Open", "Open an existing Zonemark file", "open"},
      {"Save", "Save as a Zonemark file", "save"},
      {"Compile", "Compile to HTML code", "compile"},
      {"Options", "Set Zonemark options", "options"},
      {"Exit", "Leave Zonemark", "exit"},
      {"Help", "Zonemark help", "help"},
  };
  QFont small = font();
  // One and a half points smaller, but at least 6.5. For example, 9 points gives 7.5 and 7 points
  // gives 6.5.
  small.setPointSizeF(std::max(6.5, small.pointSizeF() - 1.5));
  // The seven buttons share 4635 units of width equally, and integer division drops any remainder.
  const int width = Px(4635) / 7;
  for (int i = 0; i < 7; ++i) {
    auto* button = new QToolButton(toolbar1_);
    const QString caption = QString::fromLatin1(kEntries[i].caption);
    button->setObjectName(QStringLiteral("Toolbar1_") + caption);
    button->setText(caption);
    button->setToolTip(QString::fromLatin1(kEntries[i].tip));
    button->setAccessibleName(caption);
    button->setAccessibleDescription(QString::fromLatin1(kEntries[i].tip));
    button->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(kEntries[i].icon))));
    button->setIconSize(QSize(24, 24));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setFont(small);
    button->setFixedSize(width, Px(840));
    toolbar1_->addWidget(button);
    main_buttons_[i] = button;
    // The index is shifted to 1..7, the range DocumentWiring::RunMainButton expects.
    connect(button, &QToolButton::clicked, this, [this, i] { emit mainToolbarClicked(i + 1); });
  }
}

void MainWindow::BuildToolStrip() {
  ss_panel4_ = Panel(central_, "SSPanel4", QFrame::Raised);
  ss_panel4_->setAccessibleName(QStringLiteral("Region tools"));

  tlb_region_shape_ = Strip(ss_panel4_, "tlbRegionShape", QStringLiteral("Region tools"));
  struct Tool {
    const char* name;
    const char* tip;
    const char* icon;
  };
  static constexpr Tool kTools[4] = {
      {"tlbRegionShape_Pointer", "Pointer", "tool_pointer"},
      {"tlbRegionShape_Rectangle", "Draw Rectangle", "tool_rectangle"},
      {"tlbRegionShape_Circle", "Draw Circle", "tool_circle"},
      {"tlbRegionShape_Polygon", "Draw Polygon", "tool_polygon"},
  };
  // The four tools share the strip's 2355 units of width equally.
  const QSize tool_size(Px(2355) / 4, Px(630));
  for (int i = 0; i < 4; ++i) {
    QToolButton* b = IconButton(tlb_region_shape_, QString::fromLatin1(kTools[i].name),
                                QStringLiteral(":/icons/%1.svg").arg(QLatin1String(kTools[i].icon)),
                                QString::fromLatin1(kTools[i].tip), tool_size);
    b->setCheckable(true);
    // Checkable, auto-exclusive buttons in one parent make the four tools act as a radio group.
    b->setAutoExclusive(true);
    tool_buttons_[i] = b;
    // toolClicked carries 1..4, the same numbering as toolButton.
    connect(b, &QToolButton::clicked, this, [this, i] { emit toolClicked(i + 1); });
  }

  const QSize order_size(Px(615), Px(630));
  tlb_front_ = Strip(ss_panel4_, "tlbFront", QStringLiteral("Move region in front of all others"));
  front_button_ = IconButton(tlb_front_, QStringLiteral("tlbFront_Button"), QStringLiteral(":/icons/front.svg"),
                             QStringLiteral("Move region in front of all others"), order_size);
  tlb_back_ = Strip(ss_panel4_, "tlbBack", QStringLiteral("Move region behind all others"));
  back_button_ = IconButton(tlb_back_, QStringLiteral("tlbBack_Button"), QStringLiteral(":/icons/back.svg"),
                            QStringLiteral("Move region behind all others"), order_size);
  tlb_delete_ = Strip(ss_panel4_, "tlbDelete", QStringLiteral("Delete the selected region"));
  delete_button_ = IconButton(tlb_delete_, QStringLiteral("tlbDelete_Button"), QStringLiteral(":/icons/delete.svg"),
                              QStringLiteral("Delete the selected region"), order_size);
  connect(front_button_, &QToolButton::clicked, this, &MainWindow::frontClicked);
  connect(back_button_, &QToolButton::clicked, this, &MainWindow::backClicked);
  connect(delete_button_, &QToolButton::clicked, this, &MainWindow::deleteClicked);

  // The region toolbars wait for a document.
  for (QToolBar* bar : {tlb_region_shape_, tlb_front_, tlb_back_, tlb_delete_}) bar->setEnabled(false);

  ss_panel5_ = Panel(ss_panel4_, "SSPanel5", QFrame::Sunken);
  ss_panel5_->setAccessibleName(QStringLiteral("Read-outs"));

  picture4_ = new QWidget(ss_panel5_);
  picture4_->setObjectName(QStringLiteral("Picture4"));
  image3_ = new SvgPicture(QStringLiteral(":/icons/size_readout.svg"), picture4_);
  image3_->setObjectName(QStringLiteral("Image3"));
  image3_->setAccessibleName(QStringLiteral("Size"));
  image3_->setToolTip(QStringLiteral("Size"));
  lbl_posn_ = new ReadoutLabel(picture4_);
  lbl_posn_->setObjectName(QStringLiteral("lblPosn"));
  lbl_posn_->setAccessibleName(QStringLiteral("Region size"));

  picture5_ = new QWidget(ss_panel5_);
  picture5_->setObjectName(QStringLiteral("Picture5"));
  image4_ = new SvgPicture(QStringLiteral(":/icons/position_readout.svg"), picture5_);
  image4_->setObjectName(QStringLiteral("Image4"));
  image4_->setAccessibleName(QStringLiteral("Position"));
  image4_->setToolTip(QStringLiteral("Position"));
  lbl_coords_ = new ReadoutLabel(picture5_);
  lbl_coords_->setObjectName(QStringLiteral("lblCoords"));
  lbl_coords_->setAccessibleName(QStringLiteral("Pointer position"));
}

// The read-outs are narrow: they keep the window's font size and take a
// narrow face at its own width, condensed further only as far as the widest
// value an image can show (" 16384 ,  16384") needs to fit in full. (A stretch
// is relative to normal width: one above the face's own would widen it.)
void MainWindow::FitReadoutFont() {
  const QString widest = QStringLiteral(" 16384 ,  16384");
  QFont f = font();
  f.setFamilies({QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Nimbus Sans Narrow"),
                 QStringLiteral("DejaVu Sans Condensed"), font().family()});
  // The narrower label decides, so one font fits both. This depends on the labels' geometry, which
  // LayoutControls sets before calling here.
  const int room = std::min(lbl_posn_->contentsRect().width(), lbl_coords_->contentsRect().width());
  // The stretch starts at AnyStretch, the face's own width, then tries 95, 90 and so on down to
  // 50. It stops at the first that fits, and if none fits, 50 stays.
  for (int stretch = QFont::AnyStretch; stretch >= 50; stretch = stretch == QFont::AnyStretch ? 95 : stretch - 5) {
    f.setStretch(stretch);
    if (QFontMetrics(f).horizontalAdvance(widest) <= room) break;
  }
  lbl_posn_->setFont(f);
  lbl_coords_->setFont(f);
}

void MainWindow::BuildCanvasFrame() {
  ss_panel1_ = Panel(central_, "SSPanel1", QFrame::Raised);
  ss_panel1_->setAccessibleName(QStringLiteral("Image"));
  auto* plain = new QFrame(ss_panel1_);
  plain->setObjectName(QStringLiteral("picContainer"));
  plain->setAccessibleName(QStringLiteral("Image view"));
  plain->setFrameShape(QFrame::NoFrame);
  pic_container_ = plain;
  canvas_ = new CanvasWidget(pic_container_);
  // The canvas starts at the frame's opening size, and ImageViewRect gives the frame that height
  // at the opening size.
  canvas_->setGeometry(0, 0, Px(7215), Px(4095));
  canvas_->hide();  // shown once an image is loaded

  ss_panel2_ = Panel(ss_panel1_, "SSPanel2", QFrame::Raised);
  ss_panel2_->setAccessibleName(QStringLiteral("URL bar"));
  label1_ = new QLabel(QStringLiteral("URL:"), ss_panel2_);
  label1_->setObjectName(QStringLiteral("Label1"));
  label1_->setAccessibleName(QStringLiteral("URL:"));
  txt_url_ = new QLineEdit(ss_panel2_);
  txt_url_->setObjectName(QStringLiteral("txtURL"));
  txt_url_->setAccessibleName(QStringLiteral("URL"));
  label1_->setBuddy(txt_url_);
  // Opening state: the hint, disabled, light grey.
  txt_url_->setText(QString::fromUtf8(zm::kUrlBoxHint));
  txt_url_->setCursorPosition(0);
  txt_url_->setEnabled(false);
  // Its colours follow the model (see CanvasBinding).

  img_file_select_ = new QToolButton(ss_panel2_);
  img_file_select_->setObjectName(QStringLiteral("imgFileSelect"));
  img_file_select_->setIcon(QIcon(QStringLiteral(":/icons/file_select.svg")));
  // The icon is slightly smaller than the button's 330 by 285 units, leaving room for its border.
  img_file_select_->setIconSize(QSize(Px(330) - 4, Px(285) - 2));
  img_file_select_->setAutoRaise(true);
  img_file_select_->setToolTip(QStringLiteral("Choose a file for the URL"));
  img_file_select_->setAccessibleName(QStringLiteral("Choose a file for the URL"));
  img_file_select_->hide();
  connect(img_file_select_, &QToolButton::clicked, this, &MainWindow::fileSelectClicked);
}

void MainWindow::BuildBanner() {
  banner_ = new SvgPicture(QStringLiteral(":/pictures/banner.svg"), central_);
  banner_->setObjectName(QStringLiteral("picBanner"));
  banner_->setAccessibleName(QStringLiteral("Zonemark banner"));
  img_quorvex_ = new SvgPicture(QStringLiteral(":/pictures/banner_logo.svg"), banner_);
  img_quorvex_->setObjectName(QStringLiteral("imgQuorvex"));
  img_quorvex_->setAccessibleName(QStringLiteral("Maker's logo"));
  connect(img_quorvex_, &SvgPicture::doubleClicked, this, &MainWindow::logoDoubleClicked);
}

QToolButton* MainWindow::mainButton(int index) const {
  // Indices are 1-based like the signals, and anything outside 1 to 7 gives null.
  return index >= 1 && index <= 7 ? main_buttons_[index - 1] : nullptr;
}

QToolButton* MainWindow::toolButton(int tool) const {
  return tool >= 1 && tool <= 4 ? tool_buttons_[tool - 1] : nullptr;
}

QRect MainWindow::ImageViewRect() const {
  // The frame's full width, and its height less Px(4530 - 4095), the band that the URL bar covers
  // at the panel's bottom.
  return QRect(0, 0, ss_panel1_->width(), ss_panel1_->height() - Px(4530 - 4095));
}

void MainWindow::InstallImageView(QWidget* view) {
  // A null view, or the frame already installed, changes nothing.
  if (!view || view == pic_container_) return;
  QWidget* old = pic_container_;
  view->setParent(ss_panel1_);
  if (view->objectName().isEmpty()) view->setObjectName(QStringLiteral("picContainer"));
  pic_container_ = view;
  // The canvas moves only if it still sat in the old frame. Deleting the old frame deletes
  // whatever else it still holds.
  if (canvas_->parentWidget() == old) canvas_->setParent(view);
  ss_panel2_->raise();  // the URL bar overlaps the frame's last pixel row
  view->show();
  delete old;
  LayoutControls();
}

void MainWindow::LayoutControls() {
  // Guards against resize events that arrive before the panels exist, since the filter is
  // installed before they are built.
  if (!ss_panel1_) return;
  // Growth beyond the opening size: the frames widen, the canvas frame
  // grows, the URL bar and the banner follow the bottom edge.
  const int dw = std::max(0, central_->width() - Px(kOpeningWidthTwips));
  const int dh = std::max(0, central_->height() - Px(kOpeningHeightTwips));

  Place(toolbar1_, 720, 180, 4635, 840);
  Place(pic_parrot_, 5760, 0, 1095, 1575);
  // The parrot keeps its distance from the right edge as the window widens.
  pic_parrot_->move(pic_parrot_->x() + dw, pic_parrot_->y());

  Place(ss_panel4_, 120, 1200, 7215, 855);
  // The tool panel widens with the window while its contents keep their places.
  ss_panel4_->resize(ss_panel4_->width() + dw, ss_panel4_->height());
  Place(tlb_region_shape_, 180, 120, 2355, 630);
  Place(tlb_front_, 2700, 120, 615, 630);
  Place(tlb_back_, 3270, 120, 615, 630);
  Place(tlb_delete_, 4020, 120, 615, 630);
  Place(ss_panel5_, 4755, 150, 2295, 570);
  Place(picture4_, 30, 45, 1110, 480);
  Place(picture5_, 1170, 45, 1080, 480);
  // Small icons leave the readings room; the label starts over the icon's
  // clear right margin.
  const int icon = 16;
  const int text_left = icon - 1;
  // The 16-pixel icons are centred vertically in the 480-unit read-out boxes.
  const int icon_top = (Px(480) - icon) / 2;
  image3_->setGeometry(0, icon_top, icon, icon);
  image4_->setGeometry(0, icon_top, icon, icon);
  lbl_posn_->setGeometry(text_left, 0, Px(1110) - text_left, Px(480));
  lbl_coords_->setGeometry(text_left, 0, Px(1080) - text_left, Px(480));
  // The font is refitted after the labels get their widths, because the fit depends on them.
  FitReadoutFont();

  Place(ss_panel1_, 120, 2100, 7215, 4530);
  ss_panel1_->resize(ss_panel1_->width() + dw, ss_panel1_->height() + dh);
  pic_container_->setGeometry(ImageViewRect());
  Place(ss_panel2_, 0, 4080, 7215, 375);
  // The URL bar moves down by the height growth and widens by the width growth.
  ss_panel2_->setGeometry(ss_panel2_->x(), ss_panel2_->y() + dh, ss_panel2_->width() + dw, ss_panel2_->height());
  // Raised again after each layout, so it stays above the image frame.
  ss_panel2_->raise();
  Place(label1_, 60, 60, 435, 195);
  Place(txt_url_, 540, 0, 6255, 375);
  txt_url_->resize(txt_url_->width() + dw, txt_url_->height());
  Place(img_file_select_, 6825, 45, 330, 285);
  img_file_select_->move(img_file_select_->x() + dw, img_file_select_->y());

  Place(banner_, 825, 6615, 5655, 600);
  // Moving by half the width growth keeps the banner centred, and the full height growth keeps it
  // on the bottom edge.
  banner_->move(banner_->x() + dw / 2, banner_->y() + dh);
  // The maker's mark sits at the banner's right end.
  const int mark = banner_->height() - 8;
  // The mark is square, 8 pixels shorter than the banner, and sits 4 pixels from its top and 6
  // from its right end.
  img_quorvex_->setGeometry(banner_->width() - mark - 6, 4, mark, mark);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // A set hook that returns true keeps the window open. With no hook, the window closes.
  if (confirm_exit && confirm_exit()) {
    event->ignore();  // the user cancelled: the window stays
    return;
  }
  event->accept();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // The client area's size, not the frame's, drives the layout.
  if (watched == central_ && event->type() == QEvent::Resize) LayoutControls();
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Sent on every window state change, so listeners may receive the same minimised value more than
  // once.
  if (event->type() == QEvent::WindowStateChange) emit minimisedChanged(isMinimized());
  // A screen reader names the window as its caption does ("Zonemark - shop.zon").
  if (event->type() == QEvent::WindowTitleChange) setAccessibleName(windowTitle());
}

}  // namespace zm::app
