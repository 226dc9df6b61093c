// Makes a user folder with a small, lifelike set of data around today, for screenshots and for
// trying the program by hand: sample_user DIR
#include "store/database.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>

#include <cstdio>

using pinvara::Database;

namespace {

// Inserts ten contacts whose birthdays fall at fixed distances from today.
void add_contacts(Database& db, const QDate& today)
{
    struct Person {
        const char* name;
        int birthdayInDays; // from today; 999 for no birthday
        int birthYear;      // 0 unknown
        const char* mobile;
        const char* phone;
        const char* mail;
        const char* address;
    };
    const Person people[] = {
        {"Ana Popescu", 0, 1986, "0722 415 903", "-", "ana.popescu@example.org", "Str. Lalelelor 12, Cluj"},
        {"Mihai Ionescu", 1, 1979, "0745 118 220", "021 310 4477", "mihai.ionescu@example.org", "-"},
        {"Elena Dumitrescu", 3, 1992, "-", "0264 590 112", "-", "Bd. Eroilor 7, Brasov"},
        {"Andrei Georgescu", 9, 0, "0733 900 145", "-", "andrei.g@example.net", "-"},
        {"Ioana Marin", 17, 2001, "0751 222 019", "-", "ioana.marin@example.com", "-"},
        {"Radu Stan", 26, 1968, "-", "-", "-", "Str. Morii 3, Sibiu"},
        {"Cristina Tudor", 40, 1990, "0766 301 555", "-", "cristina.tudor@example.org", "-"},
        {"Paul Neagu", 999, 0, "0740 777 808", "-", "paul.neagu@example.org", "-"},
        {"Sofia Rusu", 120, 2015, "-", "0231 512 440", "-", "-"},
        {"Victor Enache", 200, 1955, "0721 300 400", "-", "v.enache@example.net", "-"},
    };
    for (const Person& p : people) {
        // The value 999 means no reminder: aniversare is false and the stored day is simply today.
        const bool anniversary = p.birthdayInDays != 999;
        const QDate day = today.addDays(anniversary ? p.birthdayInDays : 0);
        // Only the month and day are kept, in the year 2000. That year is a leap year, so 29
        // February is valid too. With today 10 May and birthdayInDays 3, the stored date is
        // 2000-05-13.
        const QDate stored(2000, day.month(), day.day());
        // The alarm is set three days before the stored day. An unknown birth year is stored as
        // the text "0".
        db.run("INSERT INTO nume (nume, data, an, aniversare, alarma, mobil, telefon, mail, adresa) "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
               QString::fromUtf8(p.name), stored, QString::number(p.birthYear), anniversary,
               stored.addDays(-3), QString::fromUtf8(p.mobile), QString::fromUtf8(p.phone),
               QString::fromUtf8(p.mail), QString::fromUtf8(p.address));
    }
}

void add_holidays(Database& db, const QDate& today)
{
    // Six fixed-date holidays, stored with tip 1 in the year 2000 like the birthdays.
    const struct {
        const char* name;
        int month;
        int day;
    } fixed[] = {{"New Year's Day", 1, 1}, {"Labour Day", 5, 1},    {"Children's Day", 6, 1},
                 {"Assumption", 8, 15},    {"National Day", 12, 1}, {"Christmas Day", 12, 25}};
    for (const auto& h : fixed)
        db.run("INSERT INTO sarbatori (denumire, data, tip) VALUES (?, ?, 1)", QString::fromUtf8(h.name),
               QDate(2000, h.month, h.day));
    // The town festival always falls two days from today, so the data always contains a holiday
    // close by.
    const QDate soon = today.addDays(2);
    db.run("INSERT INTO sarbatori (denumire, data, tip) VALUES (?, ?, 1)", QStringLiteral("Town festival"),
           QDate(2000, soon.month(), soon.day()));
}

void add_events(Database& db, const QDate& today)
{
    // The dentist appointment is four days ahead, with alarma 3.
    db.run("INSERT INTO eveniment_tx (denumire, data, tip, repetare, descriere, alarma) VALUES (?, ?, 6, 0, "
           "?, 3)",
           QStringLiteral("Dentist appointment"), today.addDays(4), QStringLiteral("Dr. Pavel, 10:30"));
    // The team meeting's date is the Tuesday of the current week, since Qt numbers Monday as 1. On
    // a Thursday (4) this is 2 days back.
    db.run("INSERT INTO eveniment_tx (denumire, data, tip, repetare, descriere, alarma) VALUES (?, ?, 0, 0, "
           "?, 1)",
           QStringLiteral("Team meeting"), today.addDays(-today.dayOfWeek() + 2), QStringLiteral("-"));
    // The rent falls on the tenth of the current month: the first of the month plus nine days.
    db.run("INSERT INTO eveniment_tx (denumire, data, tip, repetare, descriere, alarma) VALUES (?, ?, 1, 0, "
           "?, 2)",
           QStringLiteral("Pay the rent"), QDate(today.year(), today.month(), 1).addDays(9),
           QStringLiteral("-"));
    // The car service lies twelve days in the past, with alarma 0.
    db.run("INSERT INTO eveniment_tx (denumire, data, tip, repetare, descriere, alarma) VALUES (?, ?, 6, 0, "
           "?, 0)",
           QStringLiteral("Car service"), today.addDays(-12), QStringLiteral("-"));
}

// Four tasks spread over three lists, with different status, progress and alert values.
void add_tasks_and_notes(Database& db, const QDate& today)
{
    const struct {
        const char* name;
        const char* list;
        int status;
        int completed;
        bool alert;
    } tasks[] = {{"Buy a present for Ana", "Personal", 1, 0, true},
                 {"Book the holiday flights", "Personal", 2, 40, false},
                 {"Renew the insurance", "Home", 4, 0, true},
                 {"Send the quarterly report", "Work", 3, 100, false}};
    // Every task is registered five days before today.
    for (const auto& t : tasks)
        db.run("INSERT INTO todo (nume, nume_lista, status, completed, alert_task, datainreg) VALUES (?, ?, "
               "?, ?, ?, ?)",
               QString::fromUtf8(t.name), QString::fromUtf8(t.list), t.status, t.completed, t.alert,
               today.addDays(-5));
    // The two notes are registered two and thirty days ago.
    db.run("INSERT INTO notes (titlu, textnota, datainreg) VALUES (?, ?, ?)", QStringLiteral("Gift ideas"),
           QStringLiteral("Books, a scarf, concert tickets"), today.addDays(-2));
    db.run("INSERT INTO notes (titlu, textnota, datainreg) VALUES (?, ?, ?)",
           QStringLiteral("Wi-Fi at the cottage"),
           QStringLiteral("Network: Cabana\nAsk the neighbours for the password."), today.addDays(-30));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Exactly one argument, the folder, is required. A wrong count exits with 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: sample_user DIR\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    // Creates the user folder and its sm and temp subfolders.
    QDir().mkpath(dir);
    QDir(dir).mkpath(QStringLiteral("sm"));
    QDir(dir).mkpath(QStringLiteral("temp"));
    const QString path = QDir(dir).filePath(QStringLiteral("main.pva"));
    // QFile::copy does not overwrite an existing file, so any earlier main.pva is removed first.
    QFile::remove(path);
    if (!QFile::copy(QStringLiteral(PINVARA_TEMPLATE), path)) {
        std::fprintf(stderr, "cannot copy the template\n");
        return 1;
    }
    // Makes the copy readable and writable by the owner, whatever permissions the template had.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    // A DatabaseError stops the filling and exits with 1. Whatever was inserted before it stays in
    // the file.
    try {
        auto db = Database::open(path, QStringLiteral("jzk"));
        const QDate today = QDate::currentDate();
        add_contacts(*db, today);
        add_holidays(*db, today);
        add_events(*db, today);
        add_tasks_and_notes(*db, today);
    } catch (const pinvara::DatabaseError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
