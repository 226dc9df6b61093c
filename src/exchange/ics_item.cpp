#include "ics_item.h"

#include "ics_component_out.h"
#include "ics_export.h"
#include "ics_row_components.h"

#include "engine/holidays.h"
#include "records/event.h"
#include "records/holiday.h"
#include "records/note.h"
#include "records/task.h"
#include "store/database.h"

#include <algorithm>
#include <optional>

namespace pinvara {

struct IcsItemWriter::Impl {
    Impl(Database& database, const QDateTime& stamp) : db(database), choice(default_ics_choice(stamp)) {}

    // The row's identity; a row without a UID is given one now, so that every later text says the same.
    CalendarIdentity identity(CalendarItemKind kind, qint64 rowId)
    {
        if (std::optional<CalendarIdentity> known = read_calendar_identity(db, kind, rowId))
            return *known;
        CalendarIdentity made;
        made.kind = kind;
        made.rowId = rowId;
        made.uid = calendar_uid(db, kind, rowId);
        return made;
    }

    // A holiday's dates may count from other holidays: all of them are read at the first holiday and
    // again when the row asked for is new or differs from what was read, as after a sync wrote it.
    QByteArray holidayText(qint64 rowId)
    {
        bool found = false;
        const Holiday row = read_holiday(db, rowId, &found);
        if (!found)
            return {};
        const auto cached = [&]() -> const Holiday* {
            if (!rules)
                return nullptr;
            const QList<Holiday>& rows = rules->rows();
            const auto it =
                std::find_if(rows.cbegin(), rows.cend(), [&](const Holiday& h) { return h.id == rowId; });
            return it == rows.cend() ? nullptr : &*it;
        };
        const Holiday* known = cached();
        if (!known || *known != row) {
            rules.emplace(db);
            known = cached();
            if (!known)
                return {};
        }
        QHash<qint64, CalendarIdentity> identities;
        identities.insert(rowId, identity(CalendarItemKind::kHoliday, rowId));
        const qint64 anchor = ics_holiday_anchor(*known);
        const QList<Holiday>& rows = rules->rows();
        if (anchor != 0 && anchor != rowId &&
            std::any_of(rows.cbegin(), rows.cend(), [&](const Holiday& h) { return h.id == anchor; }))
            identities.insert(anchor, identity(CalendarItemKind::kHoliday, anchor));
        return ics_holiday_component(*known, *rules, identities, choice);
    }

    Database& db;
    IcsExportChoice choice; // the stamp, and the years written for holidays that no rule can say
    std::optional<HolidayRules> rules;
};

IcsItemWriter::IcsItemWriter(Database& db, const QDateTime& stamp) : impl_(std::make_unique<Impl>(db, stamp))
{
}

IcsItemWriter::~IcsItemWriter() = default;

QByteArray IcsItemWriter::text(CalendarItemKind kind, qint64 rowId)
{
    Impl& d = *impl_;
    bool found = false;
    QByteArray component;
    switch (kind) {
    case CalendarItemKind::kEvent: {
        const Event event = read_event(d.db, rowId, &found);
        // A row without a date to write gets no UID.
        if (found && ics_event_has_date(event))
            component = ics_event_component(event, d.identity(kind, rowId), d.choice.stamp);
        break;
    }
    case CalendarItemKind::kHoliday:
        component = d.holidayText(rowId);
        break;
    case CalendarItemKind::kTask: {
        const Task task = read_task(d.db, rowId, &found);
        if (found)
            component = ics_task_component(task, d.identity(kind, rowId), d.choice.stamp);
        break;
    }
    case CalendarItemKind::kNote: {
        const Note note = read_note(d.db, rowId, &found);
        if (found)
            component = ics_note_component(note, d.identity(kind, rowId), d.choice.stamp);
        break;
    }
    case CalendarItemKind::kBirthday:
        break; // contacts travel whole, as vCards
    }
    if (component.isEmpty())
        return {};
    return calendar_head() + component + calendar_tail();
}

} // namespace pinvara
