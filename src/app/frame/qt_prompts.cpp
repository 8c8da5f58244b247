#include "app/frame/qt_prompts.h"

#include <algorithm>

#include <QAbstractButton>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QtGlobal>

#include "app/frame/dialog_registry.h"
#include "app/import/choice_dialog.h"
#include "app/import/report_window.h"
#include "app/links/link_dialogs.h"
#include "app/links/region_text_dialog.h"

namespace zm::app {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

QStringList SplitBars(const std::string& filter) {
  return Q(filter).split(QLatin1Char('|'));
}

// The extension filter `index` (0-based) gives a bare name.
QString FilterExtension(const FileDialogRequest& request, int index) {
  if (index >= 0 && index < static_cast<int>(request.filter_exts.size()) && !request.filter_exts[index].empty())
    return Q(request.filter_exts[index]);
  return Q(request.default_ext);
}

// `name` without the filters' extensions at its end ("shop.zon.json",
// and "shop.zon.zon" as the dialog makes it when it swaps only the last
// part, both give "shop"); `name` itself when it ends in none.
QString WithoutFilterExtensions(QString name, const FileDialogRequest& request) {
  QStringList known;
  for (const std::string& e : request.filter_exts) {
    if (e.empty()) continue;
    known << Q(e);
    known << Q(e).section(QLatin1Char('.'), -1);  // the part the dialog swaps
  }
  // Longest first, so "zon.json" goes before "json".
  std::sort(known.begin(), known.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
  for (bool stripped = true; stripped;) {
    stripped = false;
    for (const QString& e : known) {
      const QString tail = QLatin1Char('.') + e;
      if (name.size() > tail.size() && name.endsWith(tail, Qt::CaseInsensitive)) {
        name.chop(tail.size());
        stripped = true;
        break;
      }
    }
  }
  return name;
}

// A save dialog whose filters give different extensions: choosing a filter
// changes the extension added to a bare name, and the one of the name
// shown, whole ("shop.zon" becomes "shop.zon.json" and back).
void FollowFilterExtensions(QFileDialog& dialog, const QStringList& filters, const FileDialogRequest& request) {
  const QString first = FilterExtension(request, static_cast<int>(filters.indexOf(dialog.selectedNameFilter())));
  if (!first.isEmpty()) dialog.setDefaultSuffix(first);
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filters, request](const QString& filter) {
    const QString ext = FilterExtension(request, static_cast<int>(filters.indexOf(filter)));
    if (ext.isEmpty()) return;
    dialog.setDefaultSuffix(ext);
    // The name box of Qt's own dialog; a desktop's dialog keeps its own ways.
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!edit) return;
    const QString name = edit->text();
    const QString base = WithoutFilterExtensions(name, request);
    if (base != name) edit->setText(base + QLatin1Char('.') + ext);
  });
}

}  // namespace

QStringList QtNameFilters(const std::string& filter) {
  QStringList out;
  if (filter.empty()) return out;
  const QStringList parts = SplitBars(filter);
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QStringList masks = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& m : masks) m = m.trimmed();
    // Qt reads the masks from the last parenthesised group and shows the
    // whole text. A description that already shows its pattern
    // ("GIF Images(*.gif)", "HTML Files (*.htm,*.html)") gets that group
    // rewritten in Qt's form, so the pattern shows once; any other
    // description gets the group appended.
    QString description = parts[i].trimmed();
    if (description.endsWith(QLatin1Char(')'))) {
      const int open = description.lastIndexOf(QLatin1Char('('));
      QStringList shown = description.mid(open + 1, description.size() - open - 2)
                              .split(QRegularExpression(QStringLiteral("[,; ]+")), Qt::SkipEmptyParts);
      QStringList sorted_masks = masks;
      shown.sort(Qt::CaseInsensitive);
      sorted_masks.sort(Qt::CaseInsensitive);
      if (open >= 0 && shown == sorted_masks) description = description.left(open).trimmed();
    }
    out << description + QStringLiteral(" (") + masks.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return out;
}

QtPrompts::QtPrompts(QWidget* parent) : parent_(parent) {
  // The canvas asks for these two as soon as a region is drawn; having them
  // wherever real prompts exist means no start-up step can forget them.
  if (!HasDialog("frmAddURL") || !HasDialog("frmRightClickInfo")) RegisterLinkDialogs();
  // And the Region Text dialog that may follow the URL ([Accessibility] Ask Region Text).
  if (!HasDialog("frmRegionText")) RegisterRegionTextDialog();
}

QtPrompts::~QtPrompts() {
  // A window of its own (no parent) would outlive the prompter.
  if (report_ && !report_->parent()) delete report_.data();
}

MessageAnswer QtPrompts::Message(const MessageRequest& request) {
  QMessageBox box(parent_);
  box.setWindowTitle(Q(request.title));
  box.setText(Q(request.text));
  box.setTextFormat(Qt::PlainText);
  switch (request.icon) {
    case MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MessageIcon::Critical: box.setIcon(QMessageBox::Critical); break;
  }
  QList<QMessageBox::StandardButton> order;
  switch (request.buttons) {
    case MessageButtons::Ok: order = {QMessageBox::Ok}; break;
    case MessageButtons::OkCancel: order = {QMessageBox::Ok, QMessageBox::Cancel}; break;
    case MessageButtons::YesNo: order = {QMessageBox::Yes, QMessageBox::No}; break;
    case MessageButtons::YesNoCancel: order = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}; break;
  }
  QMessageBox::StandardButtons set;
  for (auto b : order) set |= b;
  box.setStandardButtons(set);
  int def = request.default_button;
  if (def < 0 || def >= order.size()) def = 0;
  box.setDefaultButton(order[def]);
  if (set.testFlag(QMessageBox::Cancel)) box.setEscapeButton(QMessageBox::Cancel);
  else if (request.buttons == MessageButtons::Ok) box.setEscapeButton(QMessageBox::Ok);
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  switch (clicked ? box.standardButton(clicked) : QMessageBox::NoButton) {
    case QMessageBox::Ok: return MessageAnswer::Ok;
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    default: return request.buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
  }
}

std::optional<FileDialogResult> QtPrompts::FileDialog(const FileDialogRequest& request) {
  const bool save = request.kind == FileDialogRequest::Kind::Save;
  QFileDialog dialog(parent_, Q(request.title));
  dialog.setObjectName(QStringLiteral("CMDialog1"));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  if (save) {
    dialog.setFileMode(QFileDialog::AnyFile);
  } else {
    dialog.setFileMode((request.flags & kFlagFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  }
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !(request.flags & kFlagOverwritePrompt));
  const QStringList filters = QtNameFilters(request.filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    int index = request.filter_index;
    if (index < 1 || index > filters.size()) index = 1;
    dialog.selectNameFilter(filters[index - 1]);
  }
  if (!request.init_dir.empty()) dialog.setDirectory(Q(request.init_dir));
  if (!request.default_ext.empty()) dialog.setDefaultSuffix(Q(request.default_ext));
  if (save && !request.filter_exts.empty() && !filters.isEmpty()) FollowFilterExtensions(dialog, filters, request);
  if (!request.file_name.empty()) dialog.selectFile(Q(request.file_name));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  FileDialogResult result;
  result.file_name = chosen.first().toStdString();
  result.file_title = QFileInfo(chosen.first()).fileName().toStdString();
  int picked = filters.indexOf(dialog.selectedNameFilter());
  result.filter_index = picked >= 0 ? picked + 1 : request.filter_index;
  return result;
}

std::optional<std::uint32_t> QtPrompts::ChooseColour(std::uint32_t start) {
  // Colours are RGB with red in the low byte.
  QColor initial(int(start & 0xFF), int((start >> 8) & 0xFF), int((start >> 16) & 0xFF));
  QColor chosen = QColorDialog::getColor(initial, parent_);
  if (!chosen.isValid()) return std::nullopt;
  return std::uint32_t(chosen.red()) | (std::uint32_t(chosen.green()) << 8) | (std::uint32_t(chosen.blue()) << 16);
}

std::optional<std::string> QtPrompts::ChooseFolder(const std::string& title, const std::string& start) {
  QString folder = QFileDialog::getExistingDirectory(parent_, Q(title), Q(start));
  if (folder.isEmpty()) return std::nullopt;
  return folder.toStdString();
}

void QtPrompts::RunDialog(DialogModel& model) {
  if (!RunRegisteredDialog(model, parent_)) {
    // A model without a Qt dialog stays as it was built, which every model
    // treats as not confirmed.
    qWarning("No dialog registered for %s", std::string(model.Name()).c_str());
  }
}

std::optional<int> QtPrompts::Choose(const ChoiceRequest& request) {
  return RunChoiceDialog(request, parent_);
}

void QtPrompts::ShowReport(const ReportRequest& request) {
  if (!report_) report_ = new ReportWindow(parent_);
  report_->Show(request);
}

}  // namespace zm::app
