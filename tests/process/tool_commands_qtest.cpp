// Every terminal command reaches its own handler through the real front and tool: a command the
// tool does not route answers "unknown option" instead of its own usage or result.
#include "private_home.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class ToolCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void eachCommandIsAnsweredByItsOwnHandler_data()
    {
        QTest::addColumn<QString>("command");
        for (const char* command :
             {"--export-ics", "--import-ics", "--export-contacts", "--import-contacts", "--export-pvh",
              "--import-pvh", "--export-archive", "--restore-archive", "--sync-setup"})
            QTest::newRow(command) << QString::fromLatin1(command);
    }
    void eachCommandIsAnsweredByItsOwnHandler()
    {
        QFETCH(QString, command);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        // Without its file the command is a usage error of its own.
        const QString errors = run(home, {command});
        QVERIFY2(!errors.contains("unknown option"), qPrintable(errors));
        QVERIFY2(errors.contains(command), qPrintable(errors));
    }

    void anOptionNoHandlerTakesIsUnknown()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QVERIFY(run(home, {"--no-such-option"}).contains("unknown option"));
    }

private:
    // Runs the front; returns its error output after checking that it ended with a usage error.
    static QString run(const QTemporaryDir& home, const QStringList& arguments)
    {
        QProcess front;
        front.setProcessEnvironment(pinvara::test::private_home_environment(home));
        front.start(PINVARA_BINARY, arguments);
        if (!front.waitForFinished(30000))
            return QStringLiteral("(did not finish)");
        const QString errors = QString::fromLocal8Bit(front.readAllStandardError());
        if (front.exitStatus() != QProcess::NormalExit || front.exitCode() != 2)
            return QStringLiteral("(exit %1) ").arg(front.exitCode()) + errors;
        return errors;
    }
};

QTEST_GUILESS_MAIN(ToolCommandsTest)
#include "tool_commands_qtest.moc"
