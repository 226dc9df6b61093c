/*
 * Feeds one list's content to a table view. setContent swaps in a whole ListContent under a model
 * reset and applies its sort column, sortBy re-sorts in place as a layout change, and data maps
 * each cell to text, icon, colour, id and sort key. Colours come from a cache in list_colours that
 * follows the application palette and is rebuilt whenever the palette's cache key changes, while
 * readable_colour remembers the readable version of each stored colour for the current palette.
 */
#include "ui/main/list_model.h"

#include "ui/main/list_fillers.h"
#include "ui/main/list_icons.h"
#include "ui/main/palette_colours.h"

#include <QBrush>
#include <QGuiApplication>
#include <QHash>
#include <QPalette>

namespace pinvara {

namespace {

// The lists follow the application's palette; the derived colours are worked out once per palette,
// not once per painted cell.
struct ListColours {
    // Starts at -1 so the first call computes the colours instead of using empty ones.
    qint64 paletteKey = -1;
    QColor past;
    // Keyed by the stored colour's RGB; emptied with each palette change because readable_on_base
    // depends on the palette.
    QHash<QRgb, QColor> readable;
};

ListColours& list_colours()
{
    static ListColours colours;
    const QPalette palette = QGuiApplication::palette();
    // Comparing cache keys spots a theme switch; without clearing readable, colours made for the
    // old base would stay in use.
    if (colours.paletteKey != palette.cacheKey()) {
        colours.paletteKey = palette.cacheKey();
        colours.past = quiet_text(palette);
        colours.readable.clear();
    }
    return colours;
}

QColor readable_colour(const QColor& hue)
{
    ListColours& colours = list_colours();
    // rgb() leaves alpha out, so colours that differ only in alpha share one entry.
    auto found = colours.readable.constFind(hue.rgb());
    if (found == colours.readable.constEnd())
        found = colours.readable.insert(hue.rgb(), readable_on_base(hue, QGuiApplication::palette()));
    return *found;
}

} // namespace

ListModel::ListModel(QObject* parent) : QAbstractTableModel(parent) {}

void ListModel::setContent(ListContent content)
{
    beginResetModel();
    content_ = std::move(content);
    // A content whose sortColumn is -1 or past the columns, or that holds only the empty-list
    // message, keeps the order its filler gave it.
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
    // Id 0 marks a row with no record behind it, so it never matches even when such rows exist.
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
    // Layout signals, not a reset, let the view carry selection and current index along with the
    // moved rows.
    emit layoutAboutToBeChanged();
    sort_list_content(content_, column, descending);
    emit layoutChanged();
    // All headers are refreshed because the sort arrow leaves the old column's header and appears
    // on the new one.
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
    // A row may hold fewer cells than there are columns; the cells it lacks show as empty.
    if (!row || index.column() >= row->cells.size())
        return QVariant();
    const ListCell& cell = row->cells.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return cell.text;
    case Qt::DecorationRole:
        // An icon of -1 (list_icon_index::None) gives no decoration.
        return cell.icon >= 0 ? QVariant(list_icon(cell.icon)) : QVariant();
    case Qt::ForegroundRole:
        // Grey rows take the palette's quiet colour, overriding any colour of their own cells.
        if (row->grey)
            return QBrush(list_colours().past);
        return cell.color.isValid() ? QVariant(QBrush(readable_colour(cell.color))) : QVariant();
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
    // Enabled without the base flags, so the message shows but cannot be selected.
    if (content_.isEmptyMessage())
        return Qt::ItemIsEnabled;
    return QAbstractTableModel::flags(index);
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections outside the columns fall back to the base class.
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
