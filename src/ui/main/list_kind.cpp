/*
 * Decides whether a list carries out a command by searching that list's own commands for the id,
 * and maps a tab number to the list kind shown there. The seven list kinds are function-local
 * statics created on first call and shared by every caller.
 */
#include "ui/main/list_kind.h"

#include "ui/main/list_kinds.h"

#include <algorithm>

namespace pinvara {

bool ListKind::carriesOut(int command) const
{
    const QList<Command> own = commands();
    return std::any_of(own.begin(), own.end(), [command](const Command& c) { return c.id == command; });
}

const ListKind& list_kind(int tab)
{
    static const SoonList soon;
    static const ContactList contacts;
    static const AnniversaryList anniversaries;
    static const HolidayList holidays;
    static const EventList events;
    static const TaskList tasks;
    static const NoteList notes;
    static const ListKind* const kinds[kTabCount] = {&soon,   &contacts, &anniversaries, &holidays,
                                                     &events, &tasks,    &notes};
    // Any number outside 0 to kTabCount - 1 falls back to the soon list rather than failing.
    return tab >= 0 && tab < kTabCount ? *kinds[tab] : soon;
}

} // namespace pinvara
