#include "upcoming_row.h"

#include "records/upcoming_sql.h"

namespace pinvara {

namespace {

// The year part that replaces the stored year 2000 of a birthday: "yyyy" || "-MM-DD".
QString year_text(int year)
{
    return QString::asprintf("%04d", year);
}

} // namespace

QList<CurentRow> read_curent(Database& db)
{
    QList<CurentRow> rows;
    // Ties broken by kind and name, so that every reader sees the same order.
    Statement read = db.prepare(upcoming_sql::kReadCurent);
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

int count_curent(Database& db)
{
    return int(db.scalar("SELECT count(*) FROM curent"));
}

void insert_curent_row(Database& db, const CurentRow& row)
{
    db.run("INSERT INTO curent (nume, data, id, tip, extra) VALUES (?1, ?2, ?3, ?4, ?5)", row.nume, row.data,
           row.id, row.tip, row.extra.isNull() ? QString("") : row.extra);
}

void clear_curent(Database& db)
{
    db.execute("DELETE FROM curent");
}

CurentWriter::CurentWriter(Database& db) : insert_(db.prepare(upcoming_sql::kInsertCurent)) {}

void CurentWriter::add(const QString& nume, const QDate& data, qint64 id, int tip)
{
    insert_.reset();
    insert_.bind(1, nume).bind(2, data).bind(3, id).bind(4, tip);
    insert_.exec();
}

void insert_curent_birthdays_in_notice(Database& db, const QDate& from, const QDate& to, int year,
                                       const QDate& except, const QDate& noticeBy)
{
    // An empty text never equals a stored date, so without `except` no row is left out.
    db.run(upcoming_sql::kInsertBirthdaysInNotice, from, year_text(year),
           except.isValid() ? sql_date(except) : QString(""), to, noticeBy.isValid() ? noticeBy : from);
}

void insert_curent_birthdays_stored_on(Database& db, const QDate& stored, const QDate& noticeBy,
                                       const QDate& shownOn)
{
    db.run(upcoming_sql::kInsertBirthdaysStoredOn, noticeBy, shownOn, stored);
}

void insert_curent_birthdays_stored_between(Database& db, const QDate& from, const QDate& to, int year,
                                            const QDate& leapDay, const QDate& leapDayShown)
{
    db.run(upcoming_sql::kInsertBirthdaysStoredBetween, from, to, year_text(year), leapDay, leapDayShown);
}

namespace {

// The month list dates a birthday by putting the year before the stored text's month and day, so
// every row whose text begins with the stored date falls on that date; the range lets the index
// find them. Within the date they sort by what follows the date (nothing, as the editors store
// them), then by name and id.
const QString kBirthdaysOfDay = QStringLiteral(" FROM nume WHERE aniversare <> 0 AND data >= ?1 AND data < "
                                               "?2 AND (substr(data, 1, 10) = ?1 OR data = ?3)");

} // namespace

BirthdaysOfDay::BirthdaysOfDay(Database& db)
    : count_(db.prepare("SELECT count(*)" + kBirthdaysOfDay)),
      rows_(db.prepare("SELECT nume, id" + kBirthdaysOfDay +
                       " ORDER BY CASE WHEN data = ?3 THEN '' ELSE substr(data, 11) END, nume, id LIMIT ?4"))
{
}

QList<CurentRow> BirthdaysOfDay::read(const QDate& stored, const QDate& alsoStored, const QDate& shownOn,
                                      int limit, int* count)
{
    const QString from = sql_date(stored);
    const QString to = sql_date((alsoStored.isValid() ? alsoStored : stored).addDays(1));
    const QString also = alsoStored.isValid() ? sql_date(alsoStored) : QString("");
    count_.reset();
    count_.bindAll(from, to, also);
    *count = count_.next() ? count_.toInt(0) : 0;
    QList<CurentRow> rows;
    if (*count == 0 || limit <= 0)
        return rows;
    rows_.reset();
    rows_.bindAll(from, to, also, limit);
    while (rows_.next())
        rows.append(CurentRow{rows_.toText(0), shownOn, rows_.toInt64(1), kCurentContact, QString()});
    return rows;
}

void insert_curent_task_alerts(Database& db, const QDate& shownOn)
{
    db.run(upcoming_sql::kInsertTaskAlerts, shownOn);
}

} // namespace pinvara
