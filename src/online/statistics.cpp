/*
 * Builds the statistics line and keeps two per-installation registry values: a random installation
 * identifier, made when first needed, and whether the statistics question has been answered.
 */
#include "online/statistics.h"

#include "core/language.h"
#include "core/registry.h"
#include "core/settings.h"
#include "records/contact.h"
#include "records/contact_group.h"
#include "records/event.h"
#include "records/holiday.h"
#include "records/note.h"
#include "records/task.h"
#include "records/usage_time.h"

#include <QStringList>
#include <QSysInfo>
#include <QThread>
#include <QUuid>

namespace pinvara {

QString installation_id()
{
    QString id = read_registry(QStringLiteral("id_instalare"));
    // An absent or malformed stored value parses as a null UUID, so a new one is made and written;
    // later calls return the stored one.
    if (QUuid::fromString(id).isNull()) {
        id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        write_registry(QStringLiteral("id_instalare"), id);
    }
    return id;
}

bool statistics_question_answered()
{
    // Only the exact text "True" counts; any other or missing value means the question is still
    // open.
    return read_registry(QStringLiteral("statistici_intrebate")) == QLatin1String("True");
}

void mark_statistics_question_answered()
{
    write_registry(QStringLiteral("statistici_intrebate"), bool_text(true));
}

QString statistics_text(Database& db)
{
    // Loads the counters before counter_value is asked for any of them.
    read_counters();
    QStringList fields;
    // The field order is fixed by these lists: adding or moving a field shifts every field after
    // it in the joined text.
    for (Counter counter :
         {Counter::Click, Counter::Intern, Counter::Start, Counter::Autostart, Counter::Inchideri})
        fields << QString::number(counter_value(counter));
    fields << QString::number(count_contacts(db)) << QString::number(count_contacts_with_photos(db))
           << QString::number(count_anniversaries(db)) << QString::number(count_notes(db))
           << QString::number(count_events(db)) << QString::number(read_contact_groups(db).size())
           << QString::number(count_holidays(db)) << QString::number(count_task_lists(db));
    const QList<UsageDay> days = read_usage_days(db);
    qint64 seconds = 0;
    for (const UsageDay& day : days)
        seconds += day.timp;
    // Average per stored day by integer division; with no days it is 0 instead of a division by
    // zero. Three days totalling 10 000 s give 3333.
    fields << QString::number(days.isEmpty() ? 0 : seconds / days.size());
    fields << QSysInfo::currentCpuArchitecture() + QLatin1Char(' ') +
                  QString::number(QThread::idealThreadCount());
    fields << lang(QStringLiteral("_limba_COD"));
    fields << installation_id();
    // Joined by "~" with no escaping, so no field may contain that character.
    return fields.join(QLatin1Char('~'));
}

} // namespace pinvara
