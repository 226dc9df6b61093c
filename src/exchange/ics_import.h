#pragma once

#include "records/calendar_identity.h"
#include "records/event.h"
#include "records/holiday.h"
#include "records/note.h"
#include "records/task.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

namespace pinvara {

class Database;

// A text for the user: a language key and the value for its "*". The plan is made off the window's
// thread and by the terminal tool, which read their language tables differently, so it carries
// keys and each caller writes them out.
struct IcsText {
    QString key;
    QString value;

    bool isEmpty() const { return key.isEmpty(); }
    bool operator==(const IcsText&) const = default;
};

// A birthday of our own export: what its contact is made of (the rest of a contact stays empty).
struct IcsBirthday {
    QString name;
    QDate day;                          // in the leap year 2000, as contacts keep it
    QString year = QStringLiteral("0"); // "0" when unknown
    QDate notice;                       // the first day of the notice; invalid for none
};

// One row an import will add: the record of its kind, the UID it keeps and the properties of its
// component Pinvara does not model, and what was converted on the way.
struct IcsImportRow {
    // kBirthday: a birthday of our own export, added as its contact (other birthdays are events)
    CalendarItemKind kind = CalendarItemKind::kEvent;
    Event event;
    IcsBirthday birthday;
    Holiday holiday;
    Task task;
    Note note;
    QString uid;
    QString extra;
    QString anchorUid; // a holiday counted from another holiday: that holiday's UID
    QList<IcsText> notes;

    QString name() const;
    QDate date() const;
};

// What an import of one file would do, before anything is written.
struct IcsImportPlan {
    IcsText error; // set: the file is refused as a whole and nothing may be written
    QList<IcsImportRow> rows;
    QStringList skipped; // names of the items already present (same UID), which stay as they are
    int converted = 0;   // rows with a note of conversion
};

struct IcsImportResult {
    bool ok = false;
    int added = 0;
    IcsText error;
};

// Bounds of what one import reads, so that no file costs more than these.
inline constexpr qsizetype kIcsMaxFileBytes = 64LL * 1024 * 1024;
inline constexpr qsizetype kIcsMaxLineBytes = 1024 * 1024;
inline constexpr int kIcsMaxComponents = 200000;
inline constexpr int kIcsMaxCount = 100000;      // COUNT of one rule
inline constexpr int kIcsMaxSingleEvents = 500;  // dates of one rule written as single events
inline constexpr int kIcsMaxIterations = 200000; // steps of libical's iterator per rule
// Events one rhythm is split into around left-out dates.
inline constexpr int kIcsMaxPieces = 100;
inline constexpr qint64 kIcsMaxFileSteps = 100000; // dates libical's iterator gives for the whole file
inline constexpr int kIcsMaxRows = 200000;         // rows one import adds
inline constexpr int kIcsYearsAhead = 30;          // dates written out no later than this after today

// What a plan needs of the database: the UIDs already present, and the ids of the holidays among
// them (anchors of holidays counted from another). Read on the thread that owns the connection, so
// the plan itself can be made on another.
struct IcsDatabaseView {
    QSet<QString> uids;
    QHash<QString, qint64> holidayIds;
};
IcsDatabaseView read_ics_database_view(Database& db);

// Reads the iCalendar text. `defaultList` names the task list of tasks without CATEGORIES,
// `untitled` the items without SUMMARY.
IcsImportPlan plan_ics_import(const IcsDatabaseView& known, const QByteArray& bytes,
                              const QString& defaultList, const QString& untitled);
// The same, reading the view first.
IcsImportPlan plan_ics_import(Database& db, const QByteArray& bytes, const QString& defaultList,
                              const QString& untitled);

// Adds the plan's rows in one transaction, all or none; `progress` hears "i of n" after each.
IcsImportResult apply_ics_import(Database& db, const IcsImportPlan& plan,
                                 const std::function<void(int done, int total)>& progress = {});

// The text of `t` by `render` (key, value); for notes joined into one line.
QString ics_text(const IcsText& t, const std::function<QString(const QString&, const QString&)>& render);

} // namespace pinvara
