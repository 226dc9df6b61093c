#pragma once

// Shared set-up of the main window tests: a whole user environment, the English texts, a tray
// that exists, a program end that is recorded instead of ending the test, and a fake "xdg-open"
// first in PATH that writes every link it is asked to open into a file.
#include "core/app_paths.h"
#include "core/language.h"
#include "core/session.h"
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
        Form0::setScreenSizeOverride(QSize());
        Form0::setTrayAvailability({});
        Form0::setProgramEndHandler({});
        qputenv("PATH", oldPath_);
        for (const char* scheme : {"http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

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
};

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

} // namespace pinvara::test
