#include "ui/main/list_model.h"

#include "ui/main/list_fillers.h"
#include "ui/main/list_icons.h"

#include <QBrush>

namespace pinvara {

namespace {
const QColor kPastColour(160, 160, 160);

} // namespace

ListModel::ListModel(QObject* parent) : QAbstractTableModel(parent) {}

void ListModel::setContent(ListContent content)
{
    beginResetModel();
    content_ = std::move(content);
    const int column = content_.sortColumn;
    if (column >= 0 && column < content_.columns.size() && !content_.isEmptyMessage())
        sort_list_content(content_, column, content_.columns[column].descending);
    endResetModel();
}

const ListRow* ListModel::rowAt(int row) const
{
    return row >= 0 && row < content_.rows.size() ? &content_.rows.at(row) : nullptr;
}

int ListModel::rowOfId(qint64 id) const
{
    if (id == 0)
        return -1;
    for (int i = 0; i < content_.rows.size(); ++i)
        if (content_.rows.at(i).id == id)
            return i;
    return -1;
}

void ListModel::sortBy(int column, bool descending)
{
    if (column < 0 || column >= content_.columns.size() || content_.isEmptyMessage())
        return;
    emit layoutAboutToBeChanged();
    sort_list_content(content_, column, descending);
    emit layoutChanged();
    emit headerDataChanged(Qt::Horizontal, 0, int(content_.columns.size()) - 1);
}

int ListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(content_.rows.size());
}

int ListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(content_.columns.size());
}

QVariant ListModel::data(const QModelIndex& index, int role) const
{
    const ListRow* row = rowAt(index.row());
    if (!row || index.column() >= row->cells.size())
        return QVariant();
    const ListCell& cell = row->cells.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return cell.text;
    case Qt::DecorationRole:
        return cell.icon >= 0 ? QVariant(list_icon(cell.icon)) : QVariant();
    case Qt::ForegroundRole:
        if (row->grey)
            return QBrush(kPastColour);
        return cell.color.isValid() ? QVariant(QBrush(cell.color)) : QVariant();
    case IdRole:
        return row->id;
    case SortKeyRole:
        return cell.sortKey;
    default:
        return QVariant();
    }
}

Qt::ItemFlags ListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (content_.isEmptyMessage())
        return Qt::ItemIsEnabled;
    return QAbstractTableModel::flags(index);
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= content_.columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const ListColumn& column = content_.columns.at(section);
    if (role == Qt::DisplayRole)
        return column.header;
    if (role == Qt::DecorationRole && column.headerIcon >= 0)
        return list_icon(column.headerIcon);
    return QVariant();
}

} // namespace pinvara
