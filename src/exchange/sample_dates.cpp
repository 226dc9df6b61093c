#include "sample_dates.h"

#include "records/event.h"
#include "records/task.h"
#include "store/savepoint.h"

namespace pinvara {

void bring_sample_dates_near(Database& db, const QDate& today)
{
    const qint64 shift = kSampleWrittenOn.daysTo(today);
    if (shift == 0)
        return;
    Savepoint unit(db);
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
