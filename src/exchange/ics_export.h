#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>

class QIODevice;

namespace pinvara {

class Database;

// What a calendar export takes, as flags.
enum IcsPart : unsigned {
    kIcsEvents = 1,
    kIcsHolidays = 2,
    kIcsBirthdays = 4,
    kIcsTasks = 8,
    kIcsNotes = 16,
    kIcsAllParts = 31,
};

struct IcsExportChoice {
    unsigned parts = kIcsAllParts;
    // The years whose dates are written out for the holidays that no recurrence rule can say
    // (counted from Easter or from another holiday, date lists).
    int fromYear = 0;
    int toYear = 0;
    QDateTime stamp; // DTSTAMP of every component
};

// Everything, with the years from the one before `now` to ten years on.
IcsExportChoice default_ics_choice(const QDateTime& now);

// The parts named in a list such as "events,holidays"; 0 when a word is not a part's name.
unsigned ics_parts_from_text(const QString& text);

struct IcsExportCounts {
    int events = 0;
    int holidays = 0;
    int birthdays = 0;
    int tasks = 0;
    int notes = 0;
    int skipped = 0; // rows without a date to write (a holiday with no date in the years chosen)

    int total() const { return events + holidays + birthdays + tasks + notes; }
};

// Called now and then with the rows done and the rows there are.
using IcsProgress = std::function<void(int done, int total)>;

// Writes one VCALENDAR of the chosen parts to `out`. Rows without a UID are given one first (the
// only thing written to the database). Throws DatabaseError when the database fails; false with
// `error` when `out` does not take the text.
bool write_ics(Database& db, const IcsExportChoice& choice, QIODevice& out, IcsExportCounts* counts,
               QString* error, const IcsProgress& progress = {});

// The same into memory.
QByteArray export_ics(Database& db, const IcsExportChoice& choice, IcsExportCounts* counts = nullptr);

// The same into a file, replaced whole or not at all.
bool save_ics_file(Database& db, const IcsExportChoice& choice, const QString& path, IcsExportCounts* counts,
                   QString* error, const IcsProgress& progress = {});

} // namespace pinvara
