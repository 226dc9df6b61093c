/*
 * Writes a fixed set of key and text pairs as a language XML file into a folder the caller gives,
 * then loads it into the global table. Insert helpers write straight to the contacts, holidays and
 * events tables with bound values and each returns the new row's id. Everything is inline so
 * several test files can include the header.
 */
#pragma once

// Shared set-up of the calendar and list tests: a small language table with known texts and
// helpers that put rows into the test database.
#include "core/language.h"
#include "store/database.h"

#include <QDate>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace pinvara::test {

inline void load_fixture_language(const QString& folder)
{
    // The texts are plain ASCII with no XML special characters, because they are pasted into the
    // markup without escaping; a '*' marks where a value is inserted, as in "in * days".
    static const char* const items[][2] = {
        {"ln_ian", "January"},
        {"ln_feb", "February"},
        {"ln_mar", "March"},
        {"ln_apr", "April"},
        {"ln_mai", "May"},
        {"ln_iun", "June"},
        {"ln_iul", "July"},
        {"ln_aug", "August"},
        {"ln_sep", "September"},
        {"ln_oct", "October"},
        {"ln_nov", "November"},
        {"ln_dec", "December"},
        {"duminica", "Sunday"},
        {"luni", "Monday"},
        {"marti", "Tuesday"},
        {"miercuri", "Wednesday"},
        {"joi", "Thursday"},
        {"vineri", "Friday"},
        {"sambata", "Saturday"},
        {"azi", "Today"},
        {"men_calendar", "Calendar"},
        {"maine", "Tomorrow"},
        {"ieri", "Yesterday"},
        {"peste_x_zile", "in * days"},
        {"acum_x_zile", "* days ago"},
        {"aniversare", "Birthday"},
        {"sarbatoare", "Holiday"},
        {"eveniment", "Event"},
        {"task", "Task"},
        {"implineste_x_ani", "turns *"},
        {"todo_status_1", "Waiting"},
        {"todo_status_2", "In progress"},
        {"todo_status_3", "Completed"},
        {"niciodata", "never"},
        {"varst_necun", "unknown"},
        {"un_an", "one year"},
        {"ani", "years"},
        {"msg_anul_acesta_nu", "not this year"},
        {"aniversarea_lui_x", "Birthday of *"},
        {"msg_nu_exista_note", "No notes"},
        {"msg_nu_exista_taskuri", "No tasks"},
        {"mn_search_no_match", "No match"},
        {"mn_search_1_match", "One match"},
        {"mn_search_x_match", "* matches"},
        {"mn_mergi_la_rez", "result"},
        {"esti_sigur_stergi_ev", "Delete the event *?"},
        {"esti_sigur_stergi_sarb", "Delete the holiday *?"},
        {"err_dependenta_sarb", "Other holidays depend on this one:"},
        {"mn_goto", "Go to"},
        {"saptamanal_x", "every *"},
        {"la_x_zile", "every * days"},
        {"esti_sigur_stergi_cont", "Delete *?"},
        {"urm_aniv_peste_x_zile", "in * days"},
        {"urm_aniv_maine", "Birthday tomorrow"},
        {"frm_detalii_titlu", "Details of *"},
    };
    // The folder must already exist; fixture.xml is overwritten on each call, since WriteOnly
    // truncates the file.
    const QString path = folder + QStringLiteral("/fixture.xml");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<languagefile><language><name>Fixture</name>"
        "</language><strings>\n";
    for (const auto& item : items)
        xml += QByteArray("<item><k>") + item[0] + "</k><t>" + item[1] + "</t></item>\n";
    xml += "</strings></languagefile>\n";
    file.write(xml);
    file.close();
    // Replaces whatever the global table held, for every test that runs afterwards.
    languageTable().load(path);
}

// Stores the year as text and sets the alarm three days before the birthday, for example 10 March
// gives 7 March; the other contact fields default to "-" and the group to 0.
inline qint64 add_contact(Database& db, const QString& name, const QDate& birthday, int year,
                          bool anniversary = true, const QString& telefon = "-", const QString& mobil = "-",
                          const QString& work = "-", const QString& mail = "-", const QString& adresa = "-",
                          qint64 group = 0)
{
    db.run("INSERT INTO nume (nume, data, an, aniversare, alarma, telefon, mobil, tel_servici, mail, adresa, "
           "tip_contact) VALUES (?,?,?,?,?,?,?,?,?,?,?)",
           name, birthday, QString::number(year), anniversary, birthday.addDays(-3), telefon, mobil, work,
           mail, adresa, group);
    return db.lastInsertId();
}

// Every holiday inserted here gets tip 1 and a date that, as the parameter name asks, lies in the
// year 2000.
inline qint64 add_fixed_holiday(Database& db, const QString& name, const QDate& dayIn2000)
{
    db.run("INSERT INTO sarbatori (denumire, data, tip) VALUES (?,?,1)", name, dayIn2000);
    return db.lastInsertId();
}

// tip and repetare are stored as given; repetare defaults to 0.
inline qint64 add_event(Database& db, const QString& name, const QDate& date, int tip, int repetare = 0)
{
    db.run("INSERT INTO eveniment_tx (denumire, data, tip, repetare) VALUES (?,?,?,?)", name, date, tip,
           repetare);
    return db.lastInsertId();
}

} // namespace pinvara::test
