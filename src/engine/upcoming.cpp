/*
 * Fills the curent table that the upcoming lists read, either with what is due around today or
 * with everything that falls in one chosen month. Each build runs inside one savepoint that is
 * released only after every kind of item is in. Birthdays and task alerts go in through bulk
 * inserts that take the date ranges worked out in upcoming_plan, while holidays and events are
 * computed one by one here and added through a CurentWriter. The file also counts the records of
 * each tab, builds their captions, gives a contact's age, and passes the name of each build step
 * to an optional progress callback.
 */
#include "upcoming.h"

#include "core/language.h"
#include "core/log.h"
#include "core/settings.h"
#include "engine/civil_date_qt.h"
#include "engine/dates.h"
#include "engine/events.h"
#include "engine/holidays.h"
#include "engine/upcoming_plan.h"
#include "records/contact.h"
#include "records/event.h"
#include "records/holiday.h"
#include "records/note.h"
#include "records/task.h"
#include "records/upcoming_row.h"
#include "store/savepoint.h"

#include <QElapsedTimer>

namespace pinvara {

namespace {

// The one callback that every builder reports to; while it is empty, reports are dropped.
std::function<void(const QString&)> progress;

// Each pass from birthdays_due becomes one bulk insert. For example, on 10 February 2023 the main
// pass covers stored dates 10 to 17 February 2000 dated 2023, leaving out 29 February, and the
// leap-day pass is added because 10 February is on or before 28 February.
void insert_birthdays_due(Database& db, const QDate& today)
{
    const BirthdaysDue due = birthdays_due(to_civil(today));
    for (const BirthdaysInNotice& pass : due.inNotice)
        insert_curent_birthdays_in_notice(db, to_qdate(pass.from), to_qdate(pass.to), pass.year,
                                          to_qdate(pass.except), to_qdate(pass.noticeBy));
    if (due.leapDay)
        insert_curent_birthdays_stored_on(db, to_qdate(due.leapDay->stored), to_qdate(due.leapDay->noticeBy),
                                          to_qdate(due.leapDay->shownOn));
}

// On 23 to 31 December one holiday can add two rows, this year's and next year's, when both fall
// within nr_zile_avertizare_sarbatori days of today.
void insert_holidays_due(Database& db, CurentWriter& writer, const QDate& today)
{
    const HolidayRules rules(db);
    for (const Holiday& holiday : rules.rows()) {
        for (const CivilDate& date : holiday_dates_due(rules.calendar(), holiday.id, to_civil(today),
                                                       settings().nr_zile_avertizare_sarbatori))
            writer.add(holiday.denumire, to_qdate(date), holiday.id, kCurentHoliday);
    }
}

// Task reminders are dated the next 1 January, or today when today is 1 January; for example, 15
// March 2024 gives 1 January 2025.
void insert_task_alerts(Database& db, const QDate& today)
{
    insert_curent_task_alerts(db, to_qdate(task_alert_date(to_civil(today))));
}

// Adds at most one row per event, on the occurrence that is_current_event reports; the name is
// read from the reader, not from the Event.
void insert_events_due(Database& db, CurentWriter& writer, const QDate& today)
{
    EventRhythms events(db);
    Event event;
    QDate occurrence;
    while (events.next(event)) {
        if (is_current_event(event, today, &occurrence))
            writer.add(events.name(), occurrence, event.id, kCurentEvent);
    }
}

// For February 2023 the pass covers stored dates from 1 February to 1 March 2000, not including 1
// March, dated 2023, and 29 February birthdays are shown on 28 February 2023.
void insert_birthdays_of_month(Database& db, int month, int year)
{
    const BirthdaysOfMonth pass = birthdays_of_month(month, year);
    insert_curent_birthdays_stored_between(db, to_qdate(pass.from), to_qdate(pass.to), pass.year,
                                           to_qdate(pass.leapDay), to_qdate(pass.leapDayShown));
}

// holiday_date_in_month gives an invalid date when this year's date lies in another month or is
// the no-date marker, so each holiday adds at most one row.
void insert_holidays_of_month(Database& db, CurentWriter& writer, const QDate& first)
{
    const HolidayRules rules(db);
    for (const Holiday& holiday : rules.rows()) {
        const CivilDate date = holiday_date_in_month(rules.calendar(), holiday.id, to_civil(first));
        if (date.valid())
            writer.add(holiday.denumire, to_qdate(date), holiday.id, kCurentHoliday);
    }
}

void insert_events_of_month(Database& db, CurentWriter& writer, const QDate& first)
{
    // The month's last day; for February 2024 this is 29 February 2024. Events with no dates are
    // skipped before their name is read.
    const QDate last = first.addMonths(1).addDays(-1);
    EventRhythms events(db);
    Event event;
    while (events.next(event)) {
        const QList<QDate> dates = occurrences_between(event, first, last);
        if (dates.isEmpty())
            continue;
        const QString name = events.name();
        for (const QDate& date : dates)
            writer.add(name, date, event.id, kCurentEvent);
    }
}

} // namespace

void set_builder_progress(std::function<void(const QString&)> show)
{
    progress = std::move(show);
}

void show_builder_progress(const char* languageKey)
{
    if (progress)
        progress(QString::fromLatin1(languageKey));
}

// The table is cleared inside the same savepoint as the inserts, so the emptying and the new rows
// are released together.
void lista_curenta(Database& db, const QDate& today)
{
    show_builder_progress("splash_evenimente_curente");
    QElapsedTimer timer;
    timer.start();
    {
        Savepoint work(db);
        clear_curent(db);
        CurentWriter writer(db);
        insert_birthdays_due(db, today);
        insert_holidays_due(db, writer, today);
        insert_task_alerts(db, today);
        insert_events_due(db, writer, today);
        work.release();
    }
    log_timed("Creat lista evenimente curente", timer.elapsed());
}

void lista_luna(Database& db, int month, int year, const QDate& today)
{
    Q_UNUSED(today);
    show_builder_progress("splash_evenimente_luna_curenta");
    QElapsedTimer timer;
    timer.start();
    // An impossible month, such as 13, returns before anything is cleared, so curent keeps its
    // previous rows; the progress step has already been shown by then.
    const QDate first(year, month, 1);
    if (!first.isValid())
        return;
    {
        Savepoint work(db);
        clear_curent(db);
        CurentWriter writer(db);
        insert_birthdays_of_month(db, month, year);
        insert_holidays_of_month(db, writer, first);
        insert_events_of_month(db, writer, first);
        work.release();
    }
    // The log line names the month and year, formatted as "mmmm yyyy".
    log_timed("Creat lista evenimente " + formateaza_data(first, "mmmm yyyy"), timer.elapsed());
}

Totals totaluri(Database& db)
{
    show_builder_progress("splash_totaluri");
    QElapsedTimer timer;
    timer.start();
    Totals totals;
    totals.aniversari = count_anniversaries(db);
    totals.notes = count_notes(db);
    totals.tasks = count_tasks(db);
    totals.taskLists = count_task_lists(db);
    totals.contacts = count_contacts(db);
    totals.holidays = count_holidays(db);
    totals.events = count_events(db);
    log_timed("Aflat total inregistrari pentru fiecare categorie", timer.elapsed());
    return totals;
}

// Each caption is the count, a space and the language text. The TTSK caption counts lists first
// and then task items in brackets; for example, 3 lists holding 12 tasks give "3 <lb_tasks> (12
// <lb_task_items>)".
QList<QPair<QString, QString>> totaluri_captions(const Totals& totals)
{
    const auto caption = [](int count, const char* key) { return QString::number(count) + " " + lang(key); };
    return {
        {"TANIV", caption(totals.aniversari, "tab_aniv")},
        {"TNOT", caption(totals.notes, "lb_notes")},
        {"TTSK", caption(totals.taskLists, "lb_tasks") + " (" + QString::number(totals.tasks) + " " +
                     lang("lb_task_items") + ")"},
        {"TCONT", caption(totals.contacts, "tab_pers_ag")},
        {"TSARB", caption(totals.holidays, "tab_sarb")},
        {"TEV", caption(totals.events, "tab_evenim")},
    };
}

// Returns empty when the contact is not found, when its year text is not a whole number above
// zero, or when its stored date is invalid. Otherwise the stored 2000 day and month are moved into
// the birth year; for example, an of "1985" with 14 March gives 14 March 1985, which is measured
// against today.
QString varsta_contact(Database& db, qint64 id, const QDate& today, bool lung)
{
    bool found = false;
    const ContactBirthday contact = read_contact_birthday(db, id, &found);
    if (!found)
        return {};
    bool ok = false;
    const int year = contact.an.trimmed().toInt(&ok);
    const QDate stored = contact.data;
    if (!ok || year <= 0 || !stored.isValid())
        return {};
    return calcDate(day_month_in_year(stored, year), lung, today);
}

} // namespace pinvara
