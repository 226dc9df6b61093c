#include "upcoming.h"

#include "core/language.h"
#include "core/log.h"
#include "core/settings.h"
#include "engine/dates.h"
#include "engine/events.h"
#include "engine/holidays.h"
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

std::function<void(const QString&)> progress;

// Birthdays are stored in the leap year 2000 so that 29 February can be kept.
constexpr int kBirthdayYear = 2000;
const QDate kLeapDay(kBirthdayYear, 2, 29);
// A contact's notice starts 0 to 7 days before the birthday. Bounding the birthday by it turns the
// window test into a short range of the birthday index instead of a walk over half the contacts.
constexpr int kMaxNoticeDays = 7;

// Contacts whose notice window holds today. One set-based statement per pass, so the largest table
// is never walked row by row; the rows get their date of this year (next year for the year-end pass).
void insert_birthdays_due(Database& db, const QDate& today)
{
    const QDate t00(kBirthdayYear, today.month(), today.day());
    const bool commonYear = !QDate::isLeapYear(today.year());
    // In a common year a notice day of 29 February (a 1 March birthday with a day's notice) is read
    // as 28 February, as the birthday itself is: on 28 February it has begun.
    const QDate noticeBegun = commonYear && t00 == QDate(kBirthdayYear, 2, 28) ? t00.addDays(1) : t00;
    // In a common year a 29 February birthday is kept on 28 February, notice day included: it is
    // left to the statement below.
    insert_curent_birthdays_in_notice(db, t00, t00.addDays(kMaxNoticeDays), today.year(),
                                      commonYear ? kLeapDay : QDate(), noticeBegun);
    if (commonYear && t00 <= QDate(kBirthdayYear, 2, 28)) {
        // Read as 28 February, its notice day moves back with it: alarma - 1 <= today.
        insert_curent_birthdays_stored_on(db, kLeapDay, t00.addDays(1), QDate(today.year(), 2, 28));
    }
    // 23-31 December: early-January birthdays whose notice starts in December keep their notice
    // day in 1999.
    if (today.month() == 12 && today.day() > 22) {
        const QDate t99(kBirthdayYear - 1, 12, today.day());
        insert_curent_birthdays_in_notice(db, t99, t99.addDays(kMaxNoticeDays), today.year() + 1);
    }
}

bool holiday_in_notice(const QDate& date, const QDate& today, int noticeDays)
{
    if (!date.isValid() || date == kNoDate)
        return false;
    const qint64 days = today.daysTo(date);
    return days >= 0 && days <= noticeDays;
}

void insert_holidays_due(Database& db, CurentWriter& writer, const QDate& today)
{
    const int noticeDays = settings().nr_zile_avertizare_sarbatori;
    const HolidayRules rules(db);
    // On 23-31 December the notice window reaches into next year, whose dates are computed too.
    const bool yearEnd = today.month() == 12 && today.day() > 22;
    const QDate nextYear(today.year() + 1, 1, 1);
    for (const Holiday& holiday : rules.rows()) {
        const QDate date = rules.date(holiday.id, today);
        if (holiday_in_notice(date, today, noticeDays))
            writer.add(holiday.denumire, date, holiday.id, kCurentHoliday);
        if (yearEnd) {
            const QDate next = rules.date(holiday.id, nextYear);
            if (next != date && holiday_in_notice(next, today, noticeDays))
                writer.add(holiday.denumire, next, holiday.id, kCurentHoliday);
        }
    }
}

// Task rows carry the first 1 January on or after today, so they sort after nearly everything.
void insert_task_alerts(Database& db, const QDate& today)
{
    const QDate placeholder =
        (today.month() == 1 && today.day() == 1) ? today : QDate(today.year() + 1, 1, 1);
    insert_curent_task_alerts(db, placeholder);
}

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

void insert_birthdays_of_month(Database& db, int month, int year)
{
    const QDate first(kBirthdayYear, month, 1);
    const QDate leapDayInYear = QDate::isLeapYear(year) ? QDate(year, 2, 29) : QDate(year, 2, 28);
    insert_curent_birthdays_stored_between(db, first, first.addMonths(1), year, kLeapDay, leapDayInYear);
}

void insert_holidays_of_month(Database& db, CurentWriter& writer, const QDate& first)
{
    const HolidayRules rules(db);
    for (const Holiday& holiday : rules.rows()) {
        const QDate date = rules.date(holiday.id, first);
        if (date.isValid() && date != kNoDate && date.year() == first.year() && date.month() == first.month())
            writer.add(holiday.denumire, date, holiday.id, kCurentHoliday);
    }
}

void insert_events_of_month(Database& db, CurentWriter& writer, const QDate& first)
{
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
