/*
 * Fills a database with generated contacts, holidays, events and tasks inside one transaction, so
 * a partial fill is never committed. All four fillers draw from one Numbers generator seeded from
 * the contact count, in a fixed order. Changing the order or adding a draw therefore shifts every
 * value that follows.
 */
#include "synthetic_data.h"

#include <QDate>
#include <QStringList>

namespace pinvara::test {

namespace {

// A small linear congruential generator: the same numbers on every platform and library.
class Numbers {
public:
    explicit Numbers(quint64 seed) : state_(seed) {}
    int below(int n)
    {
        // A 64-bit linear congruential step that wraps modulo 2^64 as unsigned arithmetic. Only
        // bits 33 and up are used, reduced to 0..n-1, so n must be positive.
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return int((state_ >> 33) % quint64(n));
    }

private:
    quint64 state_;
};

const QDate kLeapYearStart(2000, 1, 1);

void fill_contacts(Database& db, Numbers& numbers, int count)
{
    Statement insert = db.prepare("INSERT INTO nume (nume, data, alarma, aniversare, an, tip_contact)"
                                  " VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    for (int i = 0; i < count; ++i) {
        QDate birthday = kLeapYearStart.addDays(numbers.below(366));
        // i = 0 is a multiple of 97, so the first contact is always on 29 February; the 89 case
        // applies only when i is not a multiple of 97.
        if (i % 97 == 0)
            birthday = QDate(2000, 2, 29);
        else if (i % 89 == 0)
            birthday = QDate(2000, 1, 1 + numbers.below(7)); // notice starting in December
        // Notice of 0–7 days before the birthday.
        const int notice = numbers.below(8);
        insert.reset();
        // Names are zero-padded to six digits, e.g. "Contact 000042". aniversare is true nine
        // times in ten, the year is 0 a quarter of the time and 1930–2019 otherwise, and
        // tip_contact is 0–4.
        insert.bindAll(QString("Contact %1").arg(i, 6, 10, QChar('0')), birthday, birthday.addDays(-notice),
                       numbers.below(10) != 0, numbers.below(4) == 0 ? 0 : 1930 + numbers.below(90),
                       numbers.below(5));
        insert.exec();
    }
}

QString list_of_dates(Numbers& numbers)
{
    QStringList lines;
    for (int year = 2000; year <= 2035; ++year) {
        // About a third of the years 2000–2035 get no date; each other year gets one date within
        // its first 365 days.
        if (numbers.below(3) == 0)
            continue;
        const QDate date = QDate(year, 1, 1).addDays(numbers.below(365));
        lines << QString::number(date.day()) + QChar(2) + QString::number(date.month()) + QChar(2) +
                     QString::number(date.year());
    }
    return lines.join("\r\n");
}

void fill_holidays(Database& db, Numbers& numbers, int count)
{
    Statement insert = db.prepare(
        "INSERT INTO sarbatori (id, denumire, data, tip, t1, t2, t3, t4, t5, extra_t1, extra_t5, extra_t4_id,"
        " extra_t4_data, random) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)");
    for (int id = 1; id <= count; ++id) {
        // Kinds cycle by id: id 1 gives 2, id 2 gives 3 and id 3 gives 1.
        int tip = 1 + (id % 3);
        int t1 = 0, t2 = 0, t3 = 0, t4 = 0, t5 = 0, extra_t1 = 0, extra_t5 = 0;
        qint64 anchorId = 0;
        QDate anchorDate(2000, 1, 1);
        QString random = "-";
        QDate data = kLeapYearStart.addDays(numbers.below(366));
        if (tip == 2) {
            t3 = 1 + numbers.below(3);
            t1 = numbers.below(6); // 0 = the n-th
            t2 = 1 + numbers.below(t3 == 1 ? 8 : 10);
            // extra_t1 is filled only when t1 is 0: 1–5 when t3 is 1, otherwise 0–59.
            extra_t1 = t1 == 0 ? (t3 == 1 ? 1 + numbers.below(5) : numbers.below(60)) : 0;
            if (t3 == 1) {
                // With t3 = 1, t4 is a month from 1 to 12; otherwise it is one of 13–16, where 13
                // uses an anchor id and 14 an anchor date.
                t4 = 1 + numbers.below(12);
            } else {
                t4 = 13 + numbers.below(4);
                if (t4 == 13) {
                    // Anchored on an earlier holiday, so chains form but no cycles.
                    anchorId = id > 1 ? 1 + numbers.below(id - 1) : 1;
                } else if (t4 == 14) {
                    anchorDate = QDate(2024, 1, 1).addDays(numbers.below(366));
                }
            }
            // About one rule in five gets t5 from 2 to 11 and extra_t5 from 1990 to 2029.
            if (numbers.below(5) == 0) {
                t5 = 2 + numbers.below(10);
                extra_t5 = 1990 + numbers.below(40);
            }
        } else if (tip == 3) {
            // Other kinds keep "-" in random.
            random = list_of_dates(numbers);
        }
        insert.reset();
        insert.bindAll(qint64(id), QString("Holiday %1").arg(id), data, tip, t1, t2, t3, t4, t5, extra_t1,
                       extra_t5, anchorId, anchorDate, random);
        insert.exec();
    }
}

void fill_events(Database& db, Numbers& numbers, int count)
{
    Statement insert =
        db.prepare("INSERT INTO eveniment_tx (denumire, data, tip, repetare, alarma, data_sf, are_sf)"
                   " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    for (int i = 0; i < count; ++i) {
        const int tip = i % 7;
        // Only kinds 3–5 get an interval, of 1–12; the others keep 0.
        int repetare = (tip >= 3 && tip <= 5) ? 1 + numbers.below(12) : 0;
        QDate first = QDate(2000, 1, 1).addDays(numbers.below(365 * 30));
        // Every tenth event, starting with the first, begins in 1950, and kinds 3–5 among them
        // repeat with interval 1.
        if (i % 10 == 0) {
            // First held in 1950, every day.
            first = QDate(1950, 1, 1).addDays(numbers.below(365));
            if (tip >= 3 && tip <= 5)
                repetare = 1;
        }
        const bool ends = numbers.below(4) == 0;
        // A quarter of the events end within 40 years of their first date. The rest store 1
        // January 1980 with are_sf false, as add_event does.
        const QDate end = ends ? first.addDays(numbers.below(365 * 40)) : QDate(1980, 1, 1);
        insert.reset();
        insert.bindAll(QString("Event %1").arg(i), first, tip, repetare, numbers.below(8), end, ends);
        insert.exec();
    }
}

void fill_tasks(Database& db, Numbers& numbers, int count)
{
    Statement insert =
        db.prepare("INSERT INTO todo (nume, nume_lista, status, alert_task, repetare, tip_repetare,"
                   " datainreg) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    for (int i = 0; i < count; ++i) {
        // A third of the tasks recur, with tip_repetare 1–4; status is 1–5, alert_task 0–2, and
        // datainreg falls on a whole hour within 2000 days of 1 January 2020.
        const bool recurs = numbers.below(3) == 0;
        insert.reset();
        insert.bindAll(
            QString("Task %1").arg(i), QString("List %1").arg(numbers.below(40)), 1 + numbers.below(5),
            numbers.below(3), recurs, recurs ? 1 + numbers.below(4) : 0,
            QDateTime(QDate(2020, 1, 1).addDays(numbers.below(2000)), QTime(numbers.below(24), 0)));
        insert.exec();
    }
}

} // namespace

void fill_synthetic(Database& db, const SyntheticSize& size)
{
    // The seed depends on the contact count only, so two sizes with equal contact counts start
    // from the same sequence.
    Numbers numbers(0x5eed + quint64(size.contacts));
    Transaction transaction(db);
    fill_contacts(db, numbers, size.contacts);
    fill_holidays(db, numbers, size.holidays);
    fill_events(db, numbers, size.events);
    fill_tasks(db, numbers, size.tasks);
    transaction.commit();
}

} // namespace pinvara::test
