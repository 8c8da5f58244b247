/*
 * Presents a RegionTable's rows to Qt views as an eight-column table, working from a cached
 * snapshot, rows_, of table_.Rows(). Qt rows are 0-based and the table's region numbers are
 * 1-based, so every call into the table passes row + 1. Edits go through setData into table_, and
 * then Refresh rereads the table and tells views only what changed. Refresh must also be called
 * after outside changes to the document, because the snapshot does not update itself.
 */
#include "app/panel/regions_table_model.h"

namespace zm::app {

namespace {

QString Utf8(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// The order of these entries must match the column constants, because both arrays are indexed by
// column.
const char* const kHeaders[RegionsTableModel::kColumnCount] = {"#",   "Kind",  "URL",      "Target",
                                                                          "Alt", "Title", "Position", "Size"};
const char* const kHeaderTips[RegionsTableModel::kColumnCount] = {
    "Number: 1 is in front of all others", "Kind of region", "Link of the region", "Frame target of the link",
    "Alternative text of the area (HTML5 output)", "Tool tip of the area (HTML5 output)",
    "Left, top of the region's extent in pixels", "Width x height of the region's extent in pixels"};

// Only these four columns can take in-place edits; flags also asks table_ whether the row allows
// editing.
bool Editable(int column) {
  return column == RegionsTableModel::kUrl || column == RegionsTableModel::kTarget ||
         column == RegionsTableModel::kAlt || column == RegionsTableModel::kTitle;
}

}  // namespace

RegionsTableModel::RegionsTableModel(zm::RegionTable& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table) {
  rows_ = table_.Rows();
}

int RegionsTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(rows_.size());
}

int RegionsTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant RegionsTableModel::data(const QModelIndex& index, int role) const {
  // Checked against the snapshot, so an index left over from before a Refresh returns an empty
  // value instead of reading past the end.
  if (!index.isValid() || index.row() >= int(rows_.size())) return {};
  const zm::RegionRow& row = rows_[std::size_t(index.row())];
  auto text = [&]() -> QString {
    switch (index.column()) {
      case kNumber: return QString::number(row.number);
      case kKind: return Utf8(row.kind);
      case kUrl: return Utf8(row.url);
      case kTarget: return Utf8(row.target);
      case kAlt: return Utf8(row.alt);
      case kTitle: return Utf8(row.title);
      case kPosition: return Utf8(row.position);
      case kSize: return Utf8(row.size);
      default: return {};
    }
  };
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return text();
    case Qt::ToolTipRole:
      // Editable cells show their own full text, which may be cut off because word wrap is off;
      // the other cells show the row's accessible description.
      return Editable(index.column()) ? text() : Utf8(row.accessible);
    case Qt::AccessibleTextRole:
      // The row's first cell names the whole region; the others their own value.
      if (index.column() == kNumber) return Utf8(row.accessible);
      // For example, a URL cell holding "a.html" is read as "URL a.html".
      return QString::fromLatin1(kHeaders[index.column()]) + QLatin1Char(' ') + text();
    case Qt::TextAlignmentRole:
      if (index.column() == kNumber || index.column() == kPosition || index.column() == kSize)
        return int(Qt::AlignRight | Qt::AlignVCenter);
      return {};
    default:
      return {};
  }
}

QVariant RegionsTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount) return {};
  if (role == Qt::DisplayRole) return QString::fromLatin1(kHeaders[section]);
  if (role == Qt::ToolTipRole || role == Qt::AccessibleTextRole) return QString::fromLatin1(kHeaderTips[section]);
  return {};
}

Qt::ItemFlags RegionsTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
  if (Editable(index.column()) && table_.CanEdit(index.row() + 1))
    f |= Qt::ItemIsEditable;
  return f;
}

bool RegionsTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid()) return false;
  const int i = index.row() + 1;
  const std::string text = value.toString().toStdString();
  bool changed = false;
  switch (index.column()) {
    case kUrl: changed = table_.SetLink(i, zm::RegionTable::LinkField::Url, text); break;
    case kTarget: changed = table_.SetLink(i, zm::RegionTable::LinkField::Target, text); break;
    case kAlt: changed = table_.SetText(i, zm::RegionTable::TextField::Alt, text); break;
    case kTitle: changed = table_.SetText(i, zm::RegionTable::TextField::Title, text); break;
    default: return false;
  }
  // Refresh runs even when nothing changed, so a refused or altered value is redrawn as the table
  // now holds it.
  Refresh();
  return changed;
}

void RegionsTableModel::Refresh() {
  std::vector<zm::RegionRow> now = table_.Rows();
  // A change in row count resets the whole model, which clears the view's selection; the panel's
  // Refresh restores it afterwards.
  if (now.size() != rows_.size()) {
    beginResetModel();
    rows_ = std::move(now);
    endResetModel();
    return;
  }
  for (std::size_t i = 0; i < now.size(); ++i) {
    if (now[i] == rows_[i]) continue;
    rows_[i] = std::move(now[i]);
    // The signal covers the whole row: with five rows where only the third differs, it reports
    // (2,0) to (2,7).
    emit dataChanged(index(int(i), 0), index(int(i), kColumnCount - 1));
  }
}

}  // namespace zm::app
