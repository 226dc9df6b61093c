#include "calendar_fixture.h"

namespace pinvara::test {

qint64 add_contact(Database& db, const QString& name, int day, int month, int noticeDays, bool aniversare,
                   const QString& year)
{
    // 2000 is a leap year, so 29 February is valid. The notice date is the birthday minus
    // noticeDays; for example, 3 January with 5 days gives 29 December 1999.
    const QDate birthday(2000, month, day);
    db.run("INSERT INTO nume (nume, data, alarma, aniversare, an) VALUES (?1, ?2, ?3, ?4, ?5)", name,
           birthday, birthday.addDays(-noticeDays), aniversare, year);
    return db.lastInsertId();
}

qint64 add_fixed_holiday(Database& db, const QString& name, int day, int month)
{
    db.run("INSERT INTO sarbatori (denumire, data, tip) VALUES (?1, ?2, 1)", name, QDate(2000, month, day));
    return db.lastInsertId();
}

qint64 add_rule_holiday(Database& db, const QString& name, const HolidayRule& rule)
{
    // Kind 2 keeps its rule in t1–t5 and the extra_ columns; data holds only the placeholder
    // 2000-01-01.
    Statement insert = db.prepare(
        "INSERT INTO sarbatori (denumire, data, tip, t1, t2, t3, t4, t5, extra_t1, extra_t5, extra_t4_id,"
        " extra_t4_data) VALUES (?1, '2000-01-01', 2, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
    insert.bindAll(name, rule.t1, rule.t2, rule.t3, rule.t4, rule.t5, rule.extra_t1, rule.extra_t5,
                   rule.extra_t4_id, rule.extra_t4_data);
    insert.exec();
    return db.lastInsertId();
}

qint64 add_list_holiday(Database& db, const QString& name, const QList<QDate>& dates)
{
    QStringList lines;
    // Each date becomes day, QChar(2), month, QChar(2), year, with lines joined by CRLF. For
    // example, 5 March 2024 gives "5", QChar(2), "3", QChar(2), "2024". An empty list stores "-".
    for (const QDate& date : dates)
        lines << QString::number(date.day()) + QChar(2) + QString::number(date.month()) + QChar(2) +
                     QString::number(date.year());
    db.run("INSERT INTO sarbatori (denumire, data, tip, random) VALUES (?1, '2000-01-01', 3, ?2)", name,
           lines.isEmpty() ? QString("-") : lines.join("\r\n"));
    return db.lastInsertId();
}

qint64 add_event(Database& db, const QString& name, const QDate& first, int tip, int repetare, int alarma,
                 const QDate& end)
{
    // Without an end date, data_sf gets 1 January 1980 and are_sf false.
    db.run("INSERT INTO eveniment_tx (denumire, data, tip, repetare, alarma, data_sf, are_sf)"
           " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
           name, first, tip, repetare, alarma, end.isValid() ? end : QDate(1980, 1, 1), end.isValid());
    return db.lastInsertId();
}

qint64 add_task(Database& db, const QString& name, const QString& list, int status, int alertTask,
                bool repetare, int tipRepetare, const QDateTime& datainreg)
{
    db.run("INSERT INTO todo (nume, nume_lista, status, alert_task, repetare, tip_repetare, datainreg)"
           " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
           name, list, status, alertTask, repetare, tipRepetare,
           datainreg.isValid() ? datainreg : QDateTime(QDate(2007, 1, 1), QTime(12, 0)));
    return db.lastInsertId();
}

} // namespace pinvara::test
