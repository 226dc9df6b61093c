/*
 * Exports the database's calendar items as one iCalendar stream. write_ics reads only the chosen
 * parts and gets each part's calendar identities before writing anything. It then streams the
 * components between calendar_head and calendar_tail through ComponentSink, counting written and
 * skipped rows. export_ics collects the stream in memory. save_ics_file writes through QSaveFile,
 * so the target changes only after every byte is written and committed.
 */
#include "ics_export.h"

#include "ics_component_out.h"
#include "ics_row_components.h"

#include "engine/holidays.h"
#include "records/calendar_identity.h"
#include "records/contact.h"
#include "records/event.h"
#include "records/holiday.h"
#include "records/note.h"
#include "records/task.h"
#include "store/database.h"

#include <QBuffer>
#include <QSaveFile>
#include <QStringList>

namespace pinvara {

namespace {

struct PartName {
    const char* word;
    IcsPart part;
};
// The words ics_parts_from_text accepts, each with its IcsPart bit.
constexpr PartName kPartNames[] = {{"events", kIcsEvents},
                                   {"holidays", kIcsHolidays},
                                   {"birthdays", kIcsBirthdays},
                                   {"tasks", kIcsTasks},
                                   {"notes", kIcsNotes}};

// Writes the components as they are made and says how far it got.
class ComponentSink {
public:
    // The progress callback is held by reference, so it must outlive the sink, as write_ics's
    // parameter does.
    ComponentSink(QIODevice& out, const IcsProgress& progress, int total)
        : out_(out), progress_(progress), total_(total)
    {
    }
    bool write(const QByteArray& text)
    {
        // A short write counts as a failure, just like an error.
        if (out_.write(text) != text.size())
            return false;
        return true;
    }
    bool writeComponent(const QByteArray& text)
    {
        if (!write(text))
            return false;
        ++done_;
        // Every few hundred rows: a progress bar needs no more, and a call per row would cost.
        if (progress_ && (done_ % 256 == 0 || done_ == total_))
            progress_(done_, total_);
        return true;
    }

private:
    QIODevice& out_;
    const IcsProgress& progress_;
    int total_;
    int done_ = 0;
};

template <typename Row> QList<qint64> idsOf(const QList<Row>& rows)
{
    QList<qint64> ids;
    ids.reserve(rows.size());
    for (const Row& row : rows)
        ids.append(row.id);
    return ids;
}

template <typename Row>
QHash<qint64, CalendarIdentity> identitiesOf(Database& db, CalendarItemKind kind, const QList<Row>& rows)
{
    // Loads the stored identities of the kind, then passes every row id to give_calendar_uids
    // together with that map, before any text is written.
    QHash<qint64, CalendarIdentity> identities = read_calendar_identities(db, kind);
    give_calendar_uids(db, kind, idsOf(rows), identities);
    return identities;
}

} // namespace

IcsExportChoice default_ics_choice(const QDateTime& now)
{
    IcsExportChoice choice;
    // Example: a now in 2026 gives years 2025 through 2036.
    choice.fromYear = now.date().year() - 1;
    choice.toYear = now.date().year() + 10;
    choice.stamp = now;
    return choice;
}

unsigned ics_parts_from_text(const QString& text)
{
    unsigned parts = 0;
    // Words are trimmed, case is ignored and empty pieces are skipped. Example: "Events, tasks"
    // gives kIcsEvents | kIcsTasks. A single unknown word makes the whole result 0, and so does an
    // empty text.
    for (const QString& word : text.split(',', Qt::SkipEmptyParts)) {
        const QString name = word.trimmed().toLower();
        unsigned part = 0;
        for (const PartName& known : kPartNames)
            if (name == QLatin1String(known.word))
                part = known.part;
        if (part == 0)
            return 0;
        parts |= part;
    }
    return parts;
}

bool write_ics(Database& db, const IcsExportChoice& choice, QIODevice& out, IcsExportCounts* counts,
               QString* error, const IcsProgress& progress)
{
    IcsExportCounts done;
    // Each part is read only when its bit is chosen; the others stay empty lists.
    const QList<Event> events = choice.parts & kIcsEvents ? read_events(db) : QList<Event>();
    const QList<Holiday> holidayRows = choice.parts & kIcsHolidays ? read_holidays(db) : QList<Holiday>();
    QList<Contact> contacts;
    if (choice.parts & kIcsBirthdays) {
        // Only contacts with the birthday flag and a valid date are exported, the same test the
        // HTML profile uses.
        for (Contact& contact : read_all_contacts_by_id(db))
            if (contact.aniversare && contact.data.isValid())
                contacts.append(std::move(contact));
    }
    const QList<Task> tasks = choice.parts & kIcsTasks ? read_all_tasks(db) : QList<Task>();
    const QList<Note> notes = choice.parts & kIcsNotes ? read_all_notes(db) : QList<Note>();

    const auto eventIds = identitiesOf(db, CalendarItemKind::kEvent, events);
    const auto holidayIds = identitiesOf(db, CalendarItemKind::kHoliday, holidayRows);
    const auto birthdayIds = identitiesOf(db, CalendarItemKind::kBirthday, contacts);
    const auto taskIds = identitiesOf(db, CalendarItemKind::kTask, tasks);
    const auto noteIds = identitiesOf(db, CalendarItemKind::kNote, notes);

    // total counts every row read, including rows that will be skipped.
    const int total = int(events.size() + holidayRows.size() + contacts.size() + tasks.size() + notes.size());
    ComponentSink sink(out, progress, total);
    const auto failed = [&] {
        if (error)
            *error = out.errorString();
        return false;
    };
    if (!sink.write(calendar_head()))
        return failed();
    for (const Event& event : events) {
        const QByteArray component = ics_event_component(event, eventIds.value(event.id), choice.stamp);
        // An empty component means the row is skipped and counted as skipped. Task and note
        // components are written as they come, with no such check.
        if (component.isEmpty()) {
            ++done.skipped;
            continue;
        }
        if (!sink.writeComponent(component))
            return failed();
        ++done.events;
    }
    // Built once from all holiday rows and shared by every holiday component.
    const HolidayRules rules(holidayRows);
    for (const Holiday& holiday : holidayRows) {
        const QByteArray component = ics_holiday_component(holiday, rules, holidayIds, choice);
        if (component.isEmpty()) {
            ++done.skipped;
            continue;
        }
        if (!sink.writeComponent(component))
            return failed();
        ++done.holidays;
    }
    for (const Contact& contact : contacts) {
        const QByteArray component = ics_birthday_component(contact, birthdayIds.value(contact.id), choice);
        if (component.isEmpty()) {
            ++done.skipped;
            continue;
        }
        if (!sink.writeComponent(component))
            return failed();
        ++done.birthdays;
    }
    for (const Task& task : tasks) {
        if (!sink.writeComponent(ics_task_component(task, taskIds.value(task.id), choice.stamp)))
            return failed();
        ++done.tasks;
    }
    for (const Note& note : notes) {
        if (!sink.writeComponent(ics_note_component(note, noteIds.value(note.id), choice.stamp)))
            return failed();
        ++done.notes;
    }
    if (!sink.write(calendar_tail()))
        return failed();
    // Counts are written only on full success; after a failure the caller's counts are left
    // untouched.
    if (counts)
        *counts = done;
    return true;
}

QByteArray export_ics(Database& db, const IcsExportChoice& choice, IcsExportCounts* counts)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The result of write_ics is not checked, and no error text is asked for: the bytes are
    // whatever was written.
    write_ics(db, choice, buffer, counts, nullptr);
    return bytes;
}

bool save_ics_file(Database& db, const IcsExportChoice& choice, const QString& path, IcsExportCounts* counts,
                   QString* error, const IcsProgress& progress)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit. cancelWriting
    // discards the partial output, so an existing file stays as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (!write_ics(db, choice, file, counts, error, progress)) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace pinvara
