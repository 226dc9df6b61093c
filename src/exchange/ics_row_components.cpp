#include "ics_row_components.h"

#include "ics_component_out.h"
#include "ics_holiday_rule.h"
#include "ics_rrule_out.h"

#include "engine/civil_date_qt.h"
#include "engine/dates.h"
#include "engine/holidays.h"
#include "records/contact.h"
#include "records/event.h"
#include "records/holiday.h"
#include "records/holiday_kind.h"
#include "records/note.h"
#include "records/task.h"

#include <algorithm>
#include <set>

namespace pinvara {

namespace {

constexpr char kKindProperty[] = "X-PINVARA-KIND";
constexpr char kTaskStatusProperty[] = "X-PINVARA-STATUS";
constexpr char kTaskAlertProperty[] = "X-PINVARA-ALERT";
constexpr char kBirthdayNameProperty[] = "X-PINVARA-NAME";
constexpr char kBirthYearProperty[] = "X-PINVARA-BIRTH-YEAR";
constexpr int kAnchoredOnHoliday = 13;
constexpr int kTaskCompleted = 3;
constexpr int kTaskDelayed = 4;
// Years tried for the first date of a holiday rule: a weekday of a month or a leap day comes back
// within 28 years, 40 also when a century year skips its leap day.
constexpr int kFirstDateTries = 40;
// The last year a calendar date is written for (four digits).
constexpr int kLastYear = 9999;

bool isRealDate(const CivilDate& date)
{
    return date.valid() && date != kHolidayNoDate && date != kHolidayPlaceholder && date != kHolidayDayZero &&
           date.year() >= 1 && date.year() <= kLastYear;
}

QString realText(const QString& text)
{
    return text == QStringLiteral("-") ? QString() : text;
}

icaltimetype utcTime(const QDateTime& moment)
{
    const QDateTime utc = moment.isValid() ? moment.toUTC() : QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    icaltimetype time = icaltime_null_time();
    time.year = utc.date().year();
    time.month = utc.date().month();
    time.day = utc.date().day();
    time.hour = utc.time().hour();
    time.minute = utc.time().minute();
    time.second = utc.time().second();
    time.zone = icaltimezone_get_utc_timezone();
    return time;
}

IcalComponentPtr newComponent(icalcomponent_kind kind, const CalendarIdentity& identity,
                              const QDateTime& stamp)
{
    IcalComponentPtr component(icalcomponent_new(kind));
    icalcomponent_add_property(component.get(), icalproperty_new_uid(identity.uid.toUtf8().constData()));
    icalcomponent_add_property(component.get(), icalproperty_new_dtstamp(utcTime(stamp)));
    return component;
}

void addSummary(icalcomponent* component, const QString& summary)
{
    icalcomponent_add_property(component, icalproperty_new_summary(summary.toUtf8().constData()));
}

void addDescription(icalcomponent* component, const QString& text)
{
    if (!text.isEmpty())
        icalcomponent_add_property(component, icalproperty_new_description(text.toUtf8().constData()));
}

// The first date of a rule the standard says, in a year of its own rhythm from `fromYear` on.
QDate firstHolidayDate(const Holiday& holiday, const HolidayCalendar& calendar, int fromYear)
{
    qint64 year = fromYear;
    qint64 step = 1;
    if (holiday_kind(holiday) == HolidayKind::kRule && holiday.t5 > 0) {
        step = holiday.t5;
        if (year <= holiday.extra_t5)
            year = holiday.extra_t5;
        else
            year = holiday.extra_t5 + (year - holiday.extra_t5 + step - 1) / step * step;
    }
    for (int i = 0; i < kFirstDateTries && year <= kLastYear; ++i, year += step) {
        const CivilDate date = calendar.date(holiday.id, int(year));
        if (isRealDate(date))
            return to_qdate(date);
    }
    return {};
}

// The holiday's dates in the chosen years (a date counted from a day late in December may fall
// in the next year), in order.
std::set<QDate> holidayDates(const Holiday& holiday, const HolidayCalendar& calendar, int fromYear,
                             int toYear)
{
    std::set<QDate> dates;
    for (int year = fromYear; year <= toYear; ++year) {
        const CivilDate date = calendar.date(holiday.id, year);
        if (isRealDate(date))
            dates.insert(to_qdate(date));
    }
    return dates;
}

// The birth date when the year is known (29 February of a common year read as 28 February), so
// that the series starts at birth; else the birthday in the first year chosen.
QDate birthdayStart(const Contact& contact, int fromYear)
{
    bool known = false;
    const int year = contact.an.trimmed().toInt(&known);
    if (known && year >= 1 && year <= kLastYear)
        return day_month_in_year(contact.data, year);
    return day_month_in_year(contact.data, fromYear);
}

// The birth year, 0 when unknown.
int knownBirthYear(const Contact& contact)
{
    bool known = false;
    const int year = contact.an.trimmed().toInt(&known);
    return known && year >= 1 && year <= kLastYear ? year : 0;
}

QString birthdaySummary(const Contact& contact)
{
    bool known = false;
    const int year = contact.an.trimmed().toInt(&known);
    if (!known || year < 1 || year > kLastYear)
        return contact.nume;
    // The age changes every year and a yearly event has one summary: the year of birth, from which
    // every reader counts the age.
    return contact.nume + QStringLiteral(" (") + text_cu_numar(QStringLiteral("ics_nascut_in"), year) +
           QLatin1Char(')');
}

icalproperty_status taskStatus(int status)
{
    switch (status) {
    case 2:
        return ICAL_STATUS_INPROCESS;
    case kTaskCompleted:
        return ICAL_STATUS_COMPLETED;
    case 5:
        return ICAL_STATUS_CANCELLED;
    default:
        return ICAL_STATUS_NEEDSACTION; // waiting, and delayed (told apart below)
    }
}

} // namespace

bool ics_event_has_date(const Event& event)
{
    return event.data.isValid() && event.data.year() >= 1 && event.data.year() <= kLastYear;
}

qint64 ics_holiday_anchor(const Holiday& holiday)
{
    return holiday_kind(holiday) == HolidayKind::kRule && holiday.t4 == kAnchoredOnHoliday
               ? holiday.extra_t4_id
               : 0;
}

QByteArray ics_event_component(const Event& event, const CalendarIdentity& identity, const QDateTime& stamp)
{
    if (!ics_event_has_date(event))
        return {};
    IcalComponentPtr component = newComponent(ICAL_VEVENT_COMPONENT, identity, stamp);
    icalcomponent* c = component.get();
    add_start_date(c, event.data);
    addSummary(c, event.denumire);
    addDescription(c, realText(event.descriere));
    const QString rule = event_rrule(event);
    add_rrule(c, rule);
    // A repeating event that ends before it begins never comes: its first date is taken back.
    if (!rule.isEmpty() && event.are_sf && event.data_sf.isValid() && event.data_sf < event.data)
        add_excluded_date(c, event.data);
    if (event.alarma >= 0)
        add_day_alarm(c, event.alarma, event.denumire);
    return component_text(c, unmodelled_lines(identity.extra, "VEVENT"));
}

QByteArray ics_holiday_component(const Holiday& holiday, const HolidayRules& rules,
                                 const QHash<qint64, CalendarIdentity>& identities,
                                 const IcsExportChoice& choice)
{
    const CalendarIdentity identity = identities.value(holiday.id);
    const QString rule = holiday_rrule(holiday);
    QDate first;
    std::set<QDate> listed;
    if (!rule.isEmpty()) {
        first = firstHolidayDate(holiday, rules.calendar(), choice.fromYear);
    } else {
        listed = holidayDates(holiday, rules.calendar(), choice.fromYear, choice.toYear);
        if (!listed.empty()) {
            first = *listed.begin();
            listed.erase(listed.begin());
        }
    }
    if (!first.isValid())
        return {};
    IcalComponentPtr component = newComponent(ICAL_VEVENT_COMPONENT, identity, choice.stamp);
    icalcomponent* c = component.get();
    add_start_date(c, first);
    addSummary(c, holiday.denumire);
    add_rrule(c, rule);
    for (const QDate& date : listed)
        add_extra_date(c, date);
    add_x_property(c, kKindProperty, QStringLiteral("HOLIDAY"));
    // The dates alone would lose the rule, and one schedule has several rules of ours ("the 2nd" as
    // t1 = 2 or as t1 = 0 with extra_t1 = 2): Pinvara's own travels beside every rule holiday.
    if (holiday_kind(holiday) == HolidayKind::kRule) {
        add_x_property(c, kHolidayRuleProperty, holiday_rule_text(holiday));
        if (const qint64 anchor = ics_holiday_anchor(holiday); anchor != 0 && identities.contains(anchor))
            add_x_property(c, kHolidayAnchorProperty, identities.value(anchor).uid);
    }
    return component_text(c, unmodelled_lines(identity.extra, "VEVENT"));
}

QByteArray ics_birthday_component(const Contact& contact, const CalendarIdentity& identity,
                                  const IcsExportChoice& choice)
{
    const QDate start = birthdayStart(contact, choice.fromYear);
    if (!start.isValid())
        return {};
    IcalComponentPtr component = newComponent(ICAL_VEVENT_COMPONENT, identity, choice.stamp);
    icalcomponent* c = component.get();
    add_start_date(c, start);
    const QString summary = birthdaySummary(contact);
    addSummary(c, summary);
    add_rrule(c, birthday_rrule(contact.data));
    add_x_property(c, kKindProperty, QStringLiteral("BIRTHDAY"));
    // The summary is for people; an import into another user folder makes the contact from these.
    add_x_property(c, kBirthdayNameProperty, contact.nume);
    if (const int year = knownBirthYear(contact))
        add_x_property(c, kBirthYearProperty, QString::number(year));
    // The notice starts `alarma`, up to a week before the birthday (in December 1999 for early
    // January); a contact without one is never announced.
    const qint64 notice = contact.alarma.isValid() ? contact.alarma.daysTo(contact.data) : -1;
    if (notice >= 0 && notice <= 366)
        add_day_alarm(c, int(notice), summary);
    return component_text(c, unmodelled_lines(identity.extra, "VEVENT"));
}

QByteArray ics_task_component(const Task& task, const CalendarIdentity& identity, const QDateTime& stamp)
{
    IcalComponentPtr component = newComponent(ICAL_VTODO_COMPONENT, identity, stamp);
    icalcomponent* c = component.get();
    if (task.datainreg.isValid())
        add_start_time(c, task.datainreg);
    addSummary(c, task.nume);
    icalcomponent_add_property(c, icalproperty_new_status(taskStatus(task.status)));
    if (task.status == kTaskDelayed)
        add_x_property(c, kTaskStatusProperty, QStringLiteral("DELAYED"));
    icalcomponent_add_property(c, icalproperty_new_percentcomplete(std::clamp(task.completed, 0, 100)));
    if (task.status == kTaskCompleted && task.ultima_data.isValid())
        icalcomponent_add_property(
            c, icalproperty_new_completed(utcTime(QDateTime(task.ultima_data, QTime(0, 0), Qt::UTC))));
    // A recurrence counts from the start; a task without a valid one has none to count from.
    if (task.datainreg.isValid())
        add_rrule(c, task_rrule(task));
    // A reminded task: an alarm at its start for other programs, and Pinvara's own kind of reminder.
    if (task.alert_task != 0) {
        add_day_alarm(c, 0, task.nume);
        add_x_property(c, kTaskAlertProperty, QString::number(task.alert_task));
    }
    QByteArray own = unmodelled_lines(identity.extra, "VTODO");
    if (!task.nume_lista.isEmpty())
        own.prepend(one_category_line(task.nume_lista));
    return component_text(c, own);
}

QByteArray ics_note_component(const Note& note, const CalendarIdentity& identity, const QDateTime& stamp)
{
    IcalComponentPtr component = newComponent(ICAL_VJOURNAL_COMPONENT, identity, stamp);
    icalcomponent* c = component.get();
    if (note.datainreg.isValid())
        add_start_time(c, note.datainreg);
    addSummary(c, note.titlu);
    addDescription(c, realText(note.textnota));
    return component_text(c, unmodelled_lines(identity.extra, "VJOURNAL"));
}

} // namespace pinvara
