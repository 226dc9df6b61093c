// The `pinvara` front: what it loads, and how it hands every other start to the terminal tool or the
// windowed program.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The shared libraries the dynamic loader maps for an executable, every dependency's own included,
// as ldd names them ("libQt6Core.so.6").
QStringList loadedLibraries(const QString& program)
{
    QProcess ldd;
    ldd.start("ldd", {program});
    if (!ldd.waitForFinished(30000) || ldd.exitStatus() != QProcess::NormalExit || ldd.exitCode() != 0)
        return {};
    static const QRegularExpression name(R"(^\s*(\S+\.so[.\d]*)\s)");
    QStringList libraries;
    for (const QString& line : QString::fromLocal8Bit(ldd.readAllStandardOutput()).split('\n')) {
        const QRegularExpressionMatch match = name.match(line);
        if (match.hasMatch())
            libraries << QFileInfo(match.captured(1)).fileName();
    }
    return libraries;
}

QStringList matching(const QStringList& libraries, const QString& prefix)
{
    QStringList found;
    for (const QString& library : libraries) {
        if (library.startsWith(prefix + ".so") || library.startsWith(prefix + "-"))
            found << library;
    }
    return found;
}

} // namespace

class FrontProcessTest : public QObject {
    Q_OBJECT
private slots:
    // The terminal commands must not pay for the window's libraries. The windowed program is read
    // the same way and must show them, so a reading that sees nothing cannot pass.
    void librariesOfEachProgram_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("library");
        QTest::addColumn<bool>("loaded");
        const QString front = PINVARA_BINARY;
        const QString tool = PINVARA_TOOL_BINARY;
        const QString window = PINVARA_WINDOW_BINARY;
        // The front answers the agenda before Qt could even load: no Qt at all.
        QTest::newRow("front: the C library") << front << "libc" << true;
        for (const char* library : {"libQt6Core", "libicuuc", "libglib-2.0", "libQt6Gui", "libQt6Widgets"})
            QTest::newRow(qPrintable(QString("front: no ") + library)) << front << library << false;
        QTest::newRow("tool: Qt Core") << tool << "libQt6Core" << true;
        // The sync commands talk to a server from the tool.
        QTest::newRow("tool: Qt Network") << tool << "libQt6Network" << true;
        for (const char* library : {"libQt6Gui", "libQt6Widgets", "libQt6Svg", "libQt6PrintSupport", "libX11",
                                    "libxcb", "libGL", "libOpenGL", "libEGL"})
            QTest::newRow(qPrintable(QString("tool: no ") + library)) << tool << library << false;
        QTest::newRow("window: Qt Widgets") << window << "libQt6Widgets" << true;
        QTest::newRow("window: Qt Network") << window << "libQt6Network" << true;
    }
    void librariesOfEachProgram()
    {
        QFETCH(QString, program);
        QFETCH(QString, library);
        QFETCH(bool, loaded);
        const QStringList libraries = loadedLibraries(program);
        QVERIFY2(!libraries.isEmpty(), qPrintable("ldd could not read " + program));
        const QStringList found = matching(libraries, library);
        QVERIFY2(found.isEmpty() != loaded, qPrintable(program + " loads: " + libraries.join(", ")));
    }

    // A link to the front from another folder (a folder on PATH) still finds the windowed program
    // beside the real file, and hands it the arguments unchanged: an unknown Qt platform given on
    // the command line stops the windowed program with Qt's own complaint.
    void linkedFrontStartsTheWindowedProgramWithItsArguments()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString link = dir.filePath("pinvara");
        QVERIFY(QFile::link(PINVARA_BINARY, link));
        QProcess front;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("QT_QPA_PLATFORM");
        env.remove("QT_LOGGING_RULES");
        front.setProcessEnvironment(env);
        front.start(link, {"-platform", "no-such-platform"});
        QVERIFY(front.waitForFinished(30000));
        const QString errors = QString::fromLocal8Bit(front.readAllStandardError());
        QVERIFY2(errors.contains("no-such-platform"), qPrintable(errors));
        QVERIFY2(!errors.contains("pinvara-window:"), qPrintable(errors));
        QVERIFY(front.exitStatus() != QProcess::NormalExit || front.exitCode() != 0);
    }

    // Alone in a folder, the front says which file it looked for and why it could not start it: the
    // windowed program for a start without options, the terminal tool for a command it leaves to it.
    void aloneTheFrontSaysWhy_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("program");
        QTest::newRow("a start without options") << QStringList() << "pinvara-window";
        QTest::newRow("a terminal command of the tool")
            << QStringList{"--holidays", "2027", "--help"} << "pinvara-tool";
    }
    void aloneTheFrontSaysWhy()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, program);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString alone = dir.filePath("pinvara");
        QVERIFY(QFile::copy(PINVARA_BINARY, alone));
        QFile::setPermissions(alone, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QProcess front;
        front.start(alone, arguments);
        QVERIFY(front.waitForFinished(30000));
        QCOMPARE(front.exitStatus(), QProcess::NormalExit);
        QCOMPARE(front.exitCode(), 127);
        QCOMPARE(front.readAllStandardOutput(), QByteArray());
        const QString errors = QString::fromLocal8Bit(front.readAllStandardError());
        QVERIFY2(errors.startsWith("pinvara: " + QDir(dir.path()).canonicalPath() + "/" + program + ": "),
                 qPrintable(errors));
    }
};

QTEST_GUILESS_MAIN(FrontProcessTest)
#include "front_qtest.moc"
