/*
 * Converts between record kinds and short text references, made of a letter and an id, and
 * resolves a reference to its record's name through each kind's name lookup. kKinds is the one
 * table used in both directions, so adding a kind there serves both calendar_reference and
 * parse_calendar_reference.
 */
#include "calendar_reference.h"

#include "contact.h"
#include "event.h"
#include "holiday.h"
#include "upcoming_row.h"

namespace pinvara {

namespace {

struct ReferenceKind {
    int tip;
    char letter;
};
constexpr ReferenceKind kKinds[] = {{kCurentContact, 'C'}, {kCurentHoliday, 'S'}, {kCurentEvent, 'E'}};

} // namespace

QString calendar_reference(int curentType, qint64 id)
{
    for (const ReferenceKind& kind : kKinds) {
        if (kind.tip == curentType)
            return QLatin1Char(kind.letter) + QString::number(id);
    }
    return QString();
}

CalendarReference parse_calendar_reference(const QString& text)
{
    // At least a letter and one digit are needed, so "C" alone is no reference.
    if (text.size() < 2)
        return {};
    bool ok = false;
    // The id is parsed before the letter is checked: "E7" gives an event with id 7, while "X7"
    // parses but matches no letter and gives tip 0.
    const qint64 id = text.mid(1).toLongLong(&ok);
    if (!ok)
        return {};
    for (const ReferenceKind& kind : kKinds) {
        if (text.at(0) == QLatin1Char(kind.letter))
            return {kind.tip, id};
    }
    return {};
}

QString calendar_reference_name(Database& db, const QString& reference)
{
    const CalendarReference parsed = parse_calendar_reference(reference);
    switch (parsed.tip) {
    case kCurentContact:
        return contact_name(db, parsed.id);
    case kCurentHoliday:
        return holiday_name(db, parsed.id);
    case kCurentEvent:
        return event_name(db, parsed.id);
    // An invalid reference (tip 0) has no record, so its name is empty.
    default:
        return QString();
    }
}

} // namespace pinvara
