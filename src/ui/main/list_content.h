#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>

namespace pinvara {

// The seven lists, in the order of the main window's tabs.
enum ListTab {
    kTabSoon = 0,
    kTabContacts = 1,
    kTabAnniversaries = 2,
    kTabHolidays = 3,
    kTabEvents = 4,
    kTabTasks = 5,
    kTabNotes = 6,
    kTabCount = 7
};

struct ListColumn {
    QString key;             // "Nume", "Data", "NXV", ...
    QString header;          // language text of the header key
    int headerIcon = -1;     // list icon index, -1 for none
    bool descending = false; // the column's sort direction ("DESC" tag)
};

struct ListCell {
    QString text;
    int icon = -1;    // list icon index, -1 for none
    QVariant sortKey; // day difference, "mmdd", age...; the text sorts when it is null
    QColor color;     // invalid: the row's colour
};

struct ListRow {
    qint64 id = 0; // record id; 0 for the message row of an empty list
    QList<ListCell> cells;
    bool grey = false; // a past event
    QString name;      // the record's name (questions, searches by name)
    QString group;     // the task's list name
};

// What a filler produces: the columns, the rows and how they are sorted.
struct ListContent {
    ListTab tab = kTabSoon;
    QList<ListColumn> columns;
    QList<ListRow> rows;
    QString emptyMessage; // language key shown as the only row when there are no rows
    int sortColumn = -1;  // -1: keep the filler's order
    bool descending = false;
    bool isEmptyMessage() const
    {
        return rows.size() == 1 && rows.first().id == 0 && !emptyMessage.isEmpty();
    }
};

} // namespace pinvara
