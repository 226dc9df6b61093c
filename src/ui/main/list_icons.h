#pragma once

#include <QIcon>
#include <QString>

namespace pinvara {

// The pictures the lists refer to by index (signs 0-11, holiday 12, ..., sort arrows 29 and 30,
// task statuses 32-36, ...).
namespace list_icon_index {
enum : int {
    None = -1,
    FirstSign = 0, // Aries; the twelve signs follow in order
    Holiday = 12,
    Contact = 13,
    Anniversary = 14,
    Mobile = 15,
    Event = 16,
    HomePhone = 17,
    Address = 18,
    Mail = 19,
    RecurringEvent = 20,
    Note = 28,
    SortDown = 29,
    SortUp = 30,
    TaskStatusBase = 31, // + the status (1 to 5)
    Task = 37,
    NoteItem = 38,
    RecurringTask = 39,
    Alarm = 40,
    Empty = 41,
    WorkPhone = 42,
    Count = 43
};
}

// The icon file of an index ("clopotei.ico" for 12); empty outside the table.
QString list_icon_file(int index);
QIcon list_icon(int index);

} // namespace pinvara
