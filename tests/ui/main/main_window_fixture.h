#pragma once

// The one set-up of the main window's tests, its lists and calendar included: a whole user
// environment, the English texts (or a small table of known texts), a fake clock the program reads
// once it is set, a tray that exists, a program end that is recorded instead of ending the test,
// and a fake "xdg-open" first in PATH that writes every link it is asked to open into a file.
#include "core/app_paths.h"
#include "core/clock.h"
#include "core/language.h"
#include "core/session.h"
#include "store/database.h"
#include "support/test_environment.h"
#include "ui/main/form0.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace pinvara::test {

// The offscreen platform has no desktop services: links go to "xdg-open" as the desktop would
// send them, so the fake opener in PATH sees exactly what the program asked to open.
class XdgOpenHandler : public QObject {
    Q_OBJECT
public slots:
    void open(const QUrl& url)
    {
        QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)});
    }
};

class MainWindowFixture {
public:
    explicit MainWindowFixture(QSize screen = QSize(1280, 1024))
    {
        QString error;
        if (!load_language(QStringLiteral("english.xml"), &error))
            qFatal("%s", qPrintable(error));
        Form0::setScreenSizeOverride(screen);
        Form0::setTrayAvailability([] { return true; });
        Form0::setProgramEndHandler([this](int code) { endCodes << code; });
        installFakeOpener();
        for (const char* scheme : {"http", "https", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &handler_, "open");
        session().start = QDateTime::currentDateTime();
    }
    ~MainWindowFixture()
    {
        window.reset();
        if (clockSet_)
            setAppClock(nullptr);
        Form0::setScreenSizeOverride(QSize());
        Form0::setTrayAvailability({});
        Form0::setProgramEndHandler({});
        qputenv("PATH", oldPath_);
        for (const char* scheme : {"http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    // The program reads the fake clock from now on, at this moment, and started at it.
    void setNow(const QDateTime& now)
    {
        clock.set(now);
        setAppClock(&clock);
        clockSet_ = true;
        session().start = now;
    }
    // A small table of known texts instead of the English ones: the lists' and the calendar's tests
    // compare their cells with these.
    void useSmallTexts();

    Form0& create()
    {
        window = std::make_unique<Form0>();
        return *window;
    }
    Form0& createAndLoad(const SessionStart& start = SessionStart())
    {
        create().load(start);
        return *window;
    }

    // Links the fake opener was given, one per line.
    QStringList openedLinks() const
    {
        QFile file(openedLog());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QString openedLog() const { return bin_.filePath(QStringLiteral("opened.txt")); }

    TestEnvironment env;
    FakeClock clock;
    std::unique_ptr<Form0> window;
    QList<int> endCodes;

private:
    void installFakeOpener()
    {
        const QString script = bin_.filePath(QStringLiteral("xdg-open"));
        QFile file(script);
        file.open(QIODevice::WriteOnly);
        file.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + openedLog().toUtf8() + "'\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        oldPath_ = qgetenv("PATH");
        qputenv("PATH", bin_.path().toUtf8() + ':' + oldPath_);
    }

    QTemporaryDir bin_;
    XdgOpenHandler handler_;
    QByteArray oldPath_;
    bool clockSet_ = false;
};

inline void MainWindowFixture::useSmallTexts()
{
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
    const QString path = env.path(QStringLiteral("fixture.xml"));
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
    languageTable().load(path);
}

// Inserts a contact and returns its id.
inline qint64 add_contact(Database& db, const QString& name, const QString& mail,
                          const QDate& birthday = QDate())
{
    db.run(QStringLiteral(
               "INSERT INTO nume (nume, mail, data, alarma, an, aniversare) VALUES (?, ?, ?, ?, ?, ?)"),
           name, mail, birthday.isValid() ? QDate(2000, birthday.month(), birthday.day()) : QDate(2000, 1, 1),
           birthday.isValid() ? QDate(2000, birthday.month(), birthday.day()) : QDate(2000, 1, 1),
           birthday.isValid() ? QString::number(birthday.year()) : QStringLiteral("0"), birthday.isValid());
    return db.lastInsertId();
}

// Inserts a contact with its birth year (0 unknown), phones, addresses and group; the notice starts
// three days before the birthday.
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

} // namespace pinvara::test
