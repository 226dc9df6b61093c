#include "upcoming.h"

#include "core/language.h"
#include "core/log.h"
#include "core/settings.h"
#include "engine/dates.h"
#include "engine/events.h"
#include "engine/holidays.h"
#include "records/contact.h"
#include "records/event.h"
#include "store/savepoint.h"
#include "store/database.h"

#include <QElapsedTimer>

namespace pinvara {

namespace {

std::function<void(const QString&)> progress;

void show_progress(const char* key)
{
    if (progress)
        progress(QString::fromLatin1(key));
}

// Birthdays are stored in the leap year 2000 so that 29 February can be kept.
constexpr int kBirthdayYear = 2000;
const QString kLeapDay = QStringLiteral("2000-02-29");
// A contact's notice starts 0 to 7 days before the birthday. Bounding the birthday by it turns the
// window test into a short range of the birthday index instead of a walk over half the contacts.
constexpr int kMaxNoticeDays = 7;

QString year_text(int year)
{
    return QString::asprintf("%04d", year);
}

class CurentWriter {
public:
    explicit CurentWriter(Database& db)
        : insert_(db.prepare("INSERT INTO curent (nume, data, id, tip, extra) VALUES (?1, ?2, ?3, ?4, '')"))
    {
    }
    void add(const QString& nume, const QDate& data, qint64 id, int tip)
    {
        insert_.reset();
        insert_.bind(1, nume).bind(3, id).bind(4, tip);
        if (data.isValid())
            insert_.bind(2, iso_date_text(data));
        else
            insert_.bindNull(2);
        insert_.exec();
    }

private:
    Statement insert_;
};

// Contacts whose notice window holds today. One set-based statement per pass, so the largest table
// is never walked row by row; the rows get their date of this year (next year for the year-end pass).
void insert_birthdays_due(Database& db, const QDate& today)
{
    const QDate t00(kBirthdayYear, today.month(), today.day());
    const bool commonYear = !QDate::isLeapYear(today.year());
    // In a common year a 29 February birthday is kept on 28 February, notice day included: it is
    // left to the statement below.
    db.run("INSERT INTO curent (nume, data, id, tip) SELECT nume, ?2 || substr(data, 5), id, 1 FROM nume"
           " WHERE aniversare <> 0 AND alarma <= ?1 AND data >= ?1 AND data <= ?4 AND data <> ?3",
           t00, year_text(today.year()), commonYear ? kLeapDay : QString(""), t00.addDays(kMaxNoticeDays));
    if (commonYear && t00 <= QDate(kBirthdayYear, 2, 28)) {
        // Read as 28 February, its notice day moves back with it: alarma - 1 <= today.
        db.run("INSERT INTO curent (nume, data, id, tip) SELECT nume, ?2, id, 1 FROM nume"
               " WHERE aniversare <> 0 AND data = ?3 AND alarma <= ?1",
               t00.addDays(1), QDate(today.year(), 2, 28), kLeapDay);
    }
    // 23-31 December: early-January birthdays whose notice starts in December keep their notice
    // day in 1999.
    if (today.month() == 12 && today.day() > 22) {
        const QDate t99(kBirthdayYear - 1, 12, today.day());
        db.run("INSERT INTO curent (nume, data, id, tip) SELECT nume, ?2 || substr(data, 5), id, 1 FROM nume"
               " WHERE aniversare <> 0 AND alarma <= ?1 AND data >= ?1 AND data <= ?3",
               t99, year_text(today.year() + 1), t99.addDays(kMaxNoticeDays));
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
    db.run("INSERT INTO curent (nume, data, id, tip, extra) SELECT nume, ?1, id, 4, CAST(status AS TEXT)"
           " FROM todo WHERE alert_task <> 0 AND (status = 1 OR (status = 2 AND alert_task = 1))",
           placeholder);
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
    db.run("INSERT INTO curent (nume, data, id, tip) SELECT nume,"
           " CASE WHEN data = ?4 THEN ?5 ELSE ?3 || substr(data, 5) END, id, 1 FROM nume"
           " WHERE aniversare <> 0 AND data >= ?1 AND data < ?2",
           first, first.addMonths(1), year_text(year), kLeapDay, leapDayInYear);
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

void lista_curenta(Database& db, const QDate& today)
{
    show_progress("splash_evenimente_curente");
    QElapsedTimer timer;
    timer.start();
    {
        Savepoint work(db);
        db.execute("DELETE FROM curent");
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
    show_progress("splash_evenimente_luna_curenta");
    QElapsedTimer timer;
    timer.start();
    const QDate first(year, month, 1);
    if (!first.isValid())
        return;
    {
        Savepoint work(db);
        db.execute("DELETE FROM curent");
        CurentWriter writer(db);
        insert_birthdays_of_month(db, month, year);
        insert_holidays_of_month(db, writer, first);
        insert_events_of_month(db, writer, first);
        work.release();
    }
    log_timed("Creat lista evenimente " + formateaza_data(first, "mmmm yyyy"), timer.elapsed());
}

QList<CurentRow> read_curent(Database& db)
{
    QList<CurentRow> rows;
    // Ties broken by kind and name, so that every reader sees the same order.
    Statement read = db.prepare("SELECT nume, data, id, tip, extra FROM curent ORDER BY data, tip, nume, id");
    while (read.next()) {
        CurentRow row;
        row.nume = read.toText(0);
        row.data = read.toDate(1);
        row.id = read.toInt64(2);
        row.tip = read.toInt(3);
        row.extra = read.toText(4);
        rows.append(row);
    }
    return rows;
}

Totals totaluri(Database& db)
{
    show_progress("splash_totaluri");
    QElapsedTimer timer;
    timer.start();
    Totals totals;
    totals.aniversari = int(db.scalar("SELECT count(*) FROM nume WHERE aniversare <> 0"));
    totals.notes = int(db.scalar("SELECT count(*) FROM notes"));
    totals.tasks = int(db.scalar("SELECT count(*) FROM todo"));
    totals.taskLists = int(db.scalar("SELECT count(DISTINCT nume_lista) FROM todo"));
    totals.contacts = int(db.scalar("SELECT count(*) FROM nume"));
    totals.holidays = int(db.scalar("SELECT count(*) FROM sarbatori"));
    totals.events = int(db.scalar("SELECT count(*) FROM eveniment_tx"));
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
