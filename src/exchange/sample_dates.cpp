#include "sample_dates.h"

#include "records/contact.h"
#include "records/event.h"
#include "records/task.h"
#include "store/savepoint.h"

namespace pinvara {

namespace {

// Birthdays are kept in the leap year 2000; the notice day goes with them (into December 1999 for
// the first days of January).
void moveFirstBirthdayToTomorrow(Database& db, const QDate& today)
{
    constexpr int kNoticeDaysBefore = 3; // from the day before yesterday
    const QDate tomorrow = today.addDays(1);
    const QDate stored(2000, tomorrow.month(), tomorrow.day());
    const QList<Contact> contacts = read_all_contacts_by_id(db);
    // A sample birthday that already falls tomorrow keeps its place; else the first one moves.
    const Contact* chosen = nullptr;
    for (const Contact& contact : contacts) {
        if (!contact.aniversare)
            continue;
        if (!chosen || contact.data == stored)
            chosen = &contact;
        if (contact.data == stored)
            break;
    }
    if (!chosen)
        return;
    Contact contact = *chosen;
    contact.data = stored;
    contact.alarma = stored.addDays(-kNoticeDaysBefore);
    update_contact(db, contact);
}

} // namespace

void bring_sample_dates_near(Database& db, const QDate& today)
{
    const qint64 shift = kSampleWrittenOn.daysTo(today);
    Savepoint unit(db);
    moveFirstBirthdayToTomorrow(db, today);
    for (Event event : read_events(db)) {
        event.data = event.data.addDays(shift);
        if (event.are_sf && event.data_sf.isValid())
            event.data_sf = event.data_sf.addDays(shift);
        update_event(db, event);
    }
    for (const TaskListEntry& entry : read_shown_tasks(db)) {
        Task task = read_task(db, entry.id);
        task.datainreg = task.datainreg.addDays(shift);
        update_task(db, task);
    }
    unit.release();
}

} // namespace pinvara
