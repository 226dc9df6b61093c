#pragma once

#include "list_content.h"

#include <QAbstractTableModel>

namespace pinvara {

// The rows of one list for the table view; replaced whole by every fill, so switching lists costs
// one model reset however many rows there are.
class ListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int IdRole = Qt::UserRole + 1;
    static constexpr int SortKeyRole = Qt::UserRole + 2;

    explicit ListModel(QObject* parent = nullptr);

    void setContent(ListContent content);
    const ListContent& content() const { return content_; }
    const ListRow* rowAt(int row) const;
    int rowOfId(qint64 id) const;
    // Sorts the rows by a column's item data (its text when it has none) and shows the direction
    // with the header icon (the sort arrow up or down).
    void sortBy(int column, bool descending);
    int sortColumn() const { return content_.sortColumn; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The message row of an empty list is shown, not selectable.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    ListContent content_;
};

} // namespace pinvara
