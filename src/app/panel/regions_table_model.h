// The Regions Panel's table model: the rows of the core's RegionTable for a
// Qt view, with the URL, target, alternative text and title cells editable.
#pragma once
#include <QAbstractTableModel>
#include <vector>

#include "core/canvas/region_table.h"

namespace zm::app {

class RegionsTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Column { kNumber, kKind, kUrl, kTarget, kAlt, kTitle, kPosition, kSize, kColumnCount };

  explicit RegionsTableModel(zm::RegionTable& table, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

  // Takes the rows the document holds now, reporting only what changed.
  void Refresh();

 private:
  zm::RegionTable& table_;
  std::vector<zm::RegionRow> rows_;
};

}  // namespace zm::app
