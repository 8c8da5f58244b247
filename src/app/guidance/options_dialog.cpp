/*
 * Builds the four-tab frmOptions dialog on an OptionsModel and keeps the two in step. The
 * constructor lays out the tabs, fills every control from the model through ShowModel, and wires
 * the colour samples and Browse buttons to model choosers that write straight into the model. OK
 * copies the remaining controls back with StoreControls before calling model_.Ok(). Cancel, Escape
 * and closing the window all go through reject, which the model can block.
 */
#include "app/guidance/options_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/frame/svg_picture.h"

namespace zm::app {

namespace {

// L reads literal names and captions as Latin-1; Q reads model strings as UTF-8.
QString L(const char* s) { return QString::fromLatin1(s); }
QString Q(const std::string& s) { return QString::fromStdString(s); }

QLabel* TabText(const char* name, const char* text, QWidget* parent) {
  auto* l = new QLabel(L(text), parent);
  l->setObjectName(L(name));
  l->setWordWrap(true);
  return l;
}

QComboBox* OnOffList(const char* name, QWidget* parent) {
  auto* c = new QComboBox(parent);
  c->setObjectName(L(name));
  c->addItems({QStringLiteral("On"), QStringLiteral("Off")});
  return c;
}

// The button's group id equals index, so checkedId() yields the model's option value directly, or
// -1 when nothing is checked.
QRadioButton* Option(QButtonGroup* group, const char* name, int index, const QString& text, QWidget* parent) {
  auto* b = new QRadioButton(text, parent);
  b->setObjectName(QStringLiteral("%1_%2").arg(L(name)).arg(index));
  group->addButton(b, index);
  return b;
}

void Select(QButtonGroup* group, int index) {
  // An index outside the group leaves no button selected.
  group->setExclusive(false);
  for (auto* b : group->buttons()) b->setChecked(group->id(b) == index);
  group->setExclusive(true);
}

// A picture that selects an option when clicked (Image1, Picture7).
class ClickPicture : public SvgPicture {
 public:
  ClickPicture(const QString& res, QAbstractButton* target, QWidget* parent)
      : SvgPicture(res, parent), target_(target) {}

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    // Checking the target inside its exclusive group unchecks the other option, just as clicking
    // the radio button itself would.
    if (e->button() == Qt::LeftButton) target_->setChecked(true);
  }

 private:
  QAbstractButton* target_;
};

}  // namespace

ColourSample::ColourSample(QWidget* parent) : QWidget(parent) {
  setMinimumSize(120, 60);
  setCursor(Qt::PointingHandCursor);
}

void ColourSample::SetColour(std::uint32_t rgb) {
  colour_ = rgb;
  update();
}

void ColourSample::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  // colour_ keeps red in the low byte, then green, then blue: 0x0000FF draws a red outline and
  // 0xFF0000 a blue one.
  p.setPen(QPen(QColor(int(colour_ & 0xFF), int((colour_ >> 8) & 0xFF), int((colour_ >> 16) & 0xFF)), 2));
  // The sample outline is inset 16 px at the sides and 12 px at the top and bottom with a 2 px
  // pen; the outer frame shrinks by 1 px so its right and bottom edges fall inside the widget.
  p.drawRect(rect().adjusted(16, 12, -16, -12));
  p.setPen(palette().color(QPalette::Mid));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ColourSample::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) emit clicked();
}

OptionsDialog::OptionsDialog(OptionsModel& model, QWidget* parent) : QDialog(parent), model_(model) {
  setObjectName(QStringLiteral("frmOptions"));
  setWindowTitle(L(OptionsModel::kCaption));
  auto* outer = new QVBoxLayout(this);
  auto* header = new QLabel(L(OptionsModel::kHeader), this);
  header->setObjectName(QStringLiteral("lblHeader"));
  header->setWordWrap(true);
  outer->addWidget(header);

  auto* tabs = new QTabWidget(this);
  tabs->setObjectName(QStringLiteral("SSTab1"));
  tabs->setAccessibleName(L(OptionsModel::kCaption));
  tabs->setUsesScrollButtons(false);  // all four tabs stay in sight
  outer->addWidget(tabs);

  // 1. General Options
  auto* general = new QWidget;
  auto* g = new QVBoxLayout(general);
  g->addWidget(TabText("lblTab2", OptionsModel::kGeneralText, general));
  auto* cursor_box = new QGroupBox(QStringLiteral("Cursor Style"), general);
  auto* cb = new QHBoxLayout(cursor_box);
  // Ids 0 (the program's own drawing pointer) and 1 (crosshair) are the values stored in
  // cursor_option.
  cursor_ = new QButtonGroup(this);
  auto* own = Option(cursor_, "optCursor", 0, QString(), cursor_box);
  // Clicking the picture checks `own`, so the picture behaves as part of the option beside it.
  auto* image1 = new ClickPicture(QStringLiteral(":/pointers/draw.svg"), own, cursor_box);
  image1->setObjectName(QStringLiteral("Image1"));
  // The two cursor buttons have pictures, not captions: name them for screen readers.
  own->setAccessibleName(QStringLiteral("Zonemark drawing pointer"));
  image1->setAccessibleName(QStringLiteral("Zonemark drawing pointer"));
  image1->setFixedSize(32, 32);
  auto* cross = Option(cursor_, "optCursor", 1, QString(), cursor_box);
  auto* picture7 = new ClickPicture(QStringLiteral(":/pictures/crosshair.svg"), cross, cursor_box);
  picture7->setObjectName(QStringLiteral("Picture7"));
  cross->setAccessibleName(QStringLiteral("Crosshair"));
  picture7->setAccessibleName(QStringLiteral("Crosshair"));
  picture7->setFixedSize(32, 32);
  cb->addWidget(own);
  cb->addWidget(image1);
  cb->addSpacing(24);
  cb->addWidget(cross);
  cb->addWidget(picture7);
  cb->addStretch();
  g->addWidget(cursor_box);
  auto* lists = new QHBoxLayout;
  auto* parrot_box = new QGroupBox(QStringLiteral("Parrot Squawk"), general);
  // "On" is index 0 and "Off" is index 1; that index is what parrot_index and guide_index hold.
  parrot_ = OnOffList("cmbParrot", parrot_box);
  parrot_->setAccessibleName(QStringLiteral("Parrot Squawk"));
  (new QVBoxLayout(parrot_box))->addWidget(parrot_);
  auto* guide_box = new QGroupBox(QStringLiteral("Tool Guides"), general);
  guide_ = OnOffList("cmbGuide", guide_box);
  guide_->setAccessibleName(QStringLiteral("Tool Guides"));
  (new QVBoxLayout(guide_box))->addWidget(guide_);
  lists->addWidget(parrot_box);
  lists->addWidget(guide_box);
  g->addLayout(lists);
  g->addStretch();
  tabs->addTab(general, L(OptionsModel::kGeneralTab));

  // 2. Border Colours
  auto* colours = new QWidget;
  auto* c = new QVBoxLayout(colours);
  c->addWidget(TabText("lblTab1", OptionsModel::kColoursText, colours));
  auto* samples = new QHBoxLayout;
  auto* standard_box = new QGroupBox(QStringLiteral("Standard Hotspot Colour"), colours);
  // The samples get their colours in ShowModel, and a click opens the model's colour chooser
  // (connected below).
  standard_ = new ColourSample(standard_box);
  standard_->setObjectName(QStringLiteral("picStandard"));
  standard_->setAccessibleName(QStringLiteral("Standard Hotspot Colour"));
  standard_->setToolTip(QStringLiteral("Click to choose a colour"));
  (new QVBoxLayout(standard_box))->addWidget(standard_);
  auto* selected_box = new QGroupBox(QStringLiteral("Selected Hotspot Colour"), colours);
  selected_ = new ColourSample(selected_box);
  selected_->setObjectName(QStringLiteral("picSelected"));
  selected_->setAccessibleName(QStringLiteral("Selected Hotspot Colour"));
  selected_->setToolTip(QStringLiteral("Click to choose a colour"));
  (new QVBoxLayout(selected_box))->addWidget(selected_);
  samples->addWidget(standard_box);
  samples->addWidget(selected_box);
  c->addLayout(samples);
  c->addStretch();
  tabs->addTab(colours, L(OptionsModel::kColoursTab));

  // 3. File Locations: a folder picker stands in for the drive and folder lists.
  auto* locations = new QWidget;
  auto* l = new QVBoxLayout(locations);
  l->addWidget(TabText("lblTab0", OptionsModel::kLocationsText, locations));
  // Builds one titled row with a read-only path field and a Browse button. It stores the field
  // through the reference and returns the button so the caller can connect it; only Browse changes
  // the path.
  auto folder_row = [&](const QString& title, const char* dir_name, const char* drv_name, QLineEdit*& field) {
    auto* box = new QGroupBox(title, locations);
    auto* row = new QHBoxLayout(box);
    field = new QLineEdit(box);
    field->setObjectName(L(dir_name));
    field->setAccessibleName(title);
    field->setReadOnly(true);
    auto* browse = new QPushButton(QStringLiteral("Browse..."), box);
    browse->setObjectName(L(drv_name));
    browse->setAccessibleName(QStringLiteral("Browse: ") + title);
    row->addWidget(field, 1);
    row->addWidget(browse);
    l->addWidget(box);
    return browse;
  };
  auto* html_browse =
      folder_row(QStringLiteral("Your Default HTML and Image File Location"), "dirHTMLPath", "drvHTMLPath", html_dir_);
  auto* zon_browse =
      folder_row(QStringLiteral("Your Default Zonemark File Location"), "dirZonPath", "drvZonPath", zon_dir_);
  l->addStretch();
  tabs->addTab(locations, L(OptionsModel::kLocationsTab));

  // 4. Imagemap Format Options
  auto* format = new QWidget;
  auto* f = new QVBoxLayout(format);
  f->addWidget(TabText("lblTab3", OptionsModel::kFormatText, format));
  auto* groups = new QHBoxLayout;
  auto* map_box = new QGroupBox(QStringLiteral("Default Imagemap Format"), format);
  auto* mb = new QVBoxLayout(map_box);
  // Default format ids 0 Client Side and 1 Server Side, and server format ids 0 NCSA and 1 CERN,
  // are the values the model stores.
  default_format_ = new QButtonGroup(this);
  mb->addWidget(Option(default_format_, "optDefaultFormat", 0, QStringLiteral("Client Side"), map_box));
  mb->addWidget(Option(default_format_, "optDefaultFormat", 1, QStringLiteral("Server Side"), map_box));
  auto* server_box = new QGroupBox(QStringLiteral("Default Server Side Imagemap Format"), format);
  auto* sb = new QVBoxLayout(server_box);
  server_format_ = new QButtonGroup(this);
  sb->addWidget(Option(server_format_, "optServerFormat", 0, QStringLiteral("NCSA"), server_box));
  sb->addWidget(Option(server_format_, "optServerFormat", 1, QStringLiteral("CERN"), server_box));
  groups->addWidget(map_box);
  groups->addWidget(server_box);
  f->addLayout(groups);
  prompt_ = new QCheckBox(QStringLiteral("Prompt for imagemap format each time you compile"), format);
  prompt_->setObjectName(QStringLiteral("chkImgmapFormat"));
  f->addWidget(prompt_);
  auto* script_row = new QHBoxLayout;
  auto* script_label = new QLabel(QStringLiteral("Server Script Path :"), format);
  script_label->setObjectName(QStringLiteral("lblScriptPath"));
  script_path_ = new QLineEdit(format);
  script_path_->setObjectName(QStringLiteral("txtScriptPath"));
  script_path_->setAccessibleName(QStringLiteral("Server Script Path"));
  // Ties the label to the field it names, so focus and screen readers link the two.
  script_label->setBuddy(script_path_);
  script_row->addWidget(script_label);
  script_row->addWidget(script_path_, 1);
  f->addLayout(script_row);
  f->addStretch();
  tabs->addTab(format, L(OptionsModel::kFormatTab));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* ok = new QPushButton(QStringLiteral("&OK"), this);
  ok->setObjectName(QStringLiteral("butOk"));
  // Default button, so Enter confirms the dialog.
  ok->setDefault(true);
  cancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
  cancel_->setObjectName(QStringLiteral("butCancel"));
  buttons->addWidget(ok);
  buttons->addWidget(cancel_);
  outer->addLayout(buttons);

  // Must come after every control above is built, since ShowModel writes to all of them without
  // null checks.
  ShowModel();

  connect(standard_, &ColourSample::clicked, this, [this] {
    // Without a prompts object no chooser can open, so the click does nothing. Otherwise the model
    // runs the chooser and updates itself, and the sample is repainted from the model's result,
    // whether changed or not.
    if (!model_.prompts) return;
    model_.ChooseStandardColour(*model_.prompts);
    standard_->SetColour(model_.standard_colour);
  });
  connect(selected_, &ColourSample::clicked, this, [this] {
    if (!model_.prompts) return;
    model_.ChooseSelectedColour(*model_.prompts);
    selected_->SetColour(model_.selected_colour);
  });
  connect(html_browse, &QPushButton::clicked, this, [this] {
    if (!model_.prompts) return;
    model_.ChooseHtmlFolder(*model_.prompts);
    // The path goes into the model here, which is why StoreControls does not copy the folder
    // fields.
    html_dir_->setText(Q(model_.html_path));
  });
  connect(zon_browse, &QPushButton::clicked, this, [this] {
    if (!model_.prompts) return;
    model_.ChooseZonFolder(*model_.prompts);
    zon_dir_->setText(Q(model_.zon_path));
  });
  connect(ok, &QPushButton::clicked, this, [this] {
    // StoreControls must run before Ok so the model acts on what is on screen. accept() bypasses
    // reject, so Cancel() is not called on OK.
    StoreControls();
    model_.Ok();
    accept();
  });
  // Escape and the window's close button also reach the overridden reject, not just this button.
  connect(cancel_, &QPushButton::clicked, this, &OptionsDialog::reject);

  // The size is settled first so the centring below uses the final width and height.
  adjustSize();
  // Centres on the primary screen's available area when the model asks for it or there is no
  // parent, otherwise over the parent's top-level frame. For example, a 1920x1040 area and a
  // 500x400 dialog put it at (710, 320).
  if (model_.centre_on_screen || !parent) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      const QRect r = screen->availableGeometry();
      move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
  } else {
    const QRect p = parent->window()->frameGeometry();
    move(p.x() + (p.width() - width()) / 2, p.y() + (p.height() - height()) / 2);
  }
}

void OptionsDialog::ShowModel() {
  // An out-of-range model value leaves the group with nothing checked (see Select).
  Select(cursor_, model_.cursor_option);
  parrot_->setCurrentIndex(model_.parrot_index);
  guide_->setCurrentIndex(model_.guide_index);
  standard_->SetColour(model_.standard_colour);
  selected_->SetColour(model_.selected_colour);
  html_dir_->setText(Q(model_.html_path));
  zon_dir_->setText(Q(model_.zon_path));
  Select(default_format_, model_.default_format_option);
  Select(server_format_, model_.server_format_option);
  // Only a value of exactly 1 checks the box; any other value leaves it clear.
  prompt_->setChecked(model_.format_prompt == 1);
  script_path_->setText(Q(model_.script_path));
  // With cancel disabled the button is greyed and reject also ignores Escape and the close button.
  cancel_->setEnabled(model_.cancel_enabled);
}

void OptionsDialog::StoreControls() {
  // checkedId() is -1 when no button in the group is checked, and -1 is stored as it is.
  model_.cursor_option = cursor_->checkedId();
  model_.parrot_index = parrot_->currentIndex();
  model_.guide_index = guide_->currentIndex();
  model_.default_format_option = default_format_->checkedId();
  model_.server_format_option = server_format_->checkedId();
  model_.format_prompt = prompt_->isChecked() ? 1 : 0;
  model_.script_path = script_path_->text().toStdString();
  // The folders and colours are already in the model.
}

void OptionsDialog::reject() {
  // Without a settings file only OK leaves the dialog (it creates the file).
  if (!model_.cancel_enabled) return;
  // The model is told before the dialog closes.
  model_.Cancel();
  QDialog::reject();
}

}  // namespace zm::app
