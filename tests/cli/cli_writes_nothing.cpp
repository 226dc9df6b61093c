// The agenda command line writes nothing at all: run as a user would, in a home of its own, it leaves
// every file of that home (settings, user folder, data folders, temporary folder) and of the
// program's own folder exactly as it found them.
#include "store/database.h"
#include "store/key_cache.h"
#include "store/key_cache_text.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace pinvara;

namespace {

// Every file and folder under a root; for a file its size, change time and content digest. (A
// folder's own time changes when the database engine's work files come and go beside a database.)
QMap<QString, QString> snapshot(const QString& root)
{
    QMap<QString, QString> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        QString state = "folder";
        if (info.isFile()) {
            state = "file " + QString::number(info.size()) + ' ' +
                    info.lastModified().toString(Qt::ISODateWithMs);
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                state += ' ' + QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
        }
        entries.insert(QDir(root).relativeFilePath(path), state);
    }
    return entries;
}

QStringList differences(const QMap<QString, QString>& before, const QMap<QString, QString>& after)
{
    QStringList changed;
    for (auto it = after.constBegin(); it != after.constEnd(); ++it) {
        if (!before.contains(it.key()))
            changed << "created " + it.key();
        else if (before.value(it.key()) != it.value())
            changed << "changed " + it.key();
    }
    for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
        if (!after.contains(it.key()))
            changed << "removed " + it.key();
    }
    return changed;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A user database as the program leaves it: the template, keyed with the default key, in the
// write-ahead-log mode the program switches it to.
void makeDatabase(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QVERIFY(QFile::copy(QDir(qEnvironmentVariable("PINVARA_PROGRAM_DIR")).filePath("main.dat"), path));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile fixture(PINVARA_CLI_FIXTURE);
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    auto db = Database::open(path, "jzk");
    db->execute(QString::fromUtf8(fixture.readAll()));
    QVERIFY(db->useWriteAheadLog());
}

} // namespace

class CliWritesNothingTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(program_.isValid());
        QVERIFY(QDir(program_.path()).mkpath("bin"));
        // A copy of the program of its own: "beside the executable" is then a folder of this test.
        QVERIFY(QFile::copy(PINVARA_CLI_PROGRAM, program()));
        QFile::setPermissions(program(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // A second copy alone in its folder: with the key cache the front must answer by itself, as a
        // hand-over would find no tool beside it.
        QVERIFY(QDir(program_.path()).mkpath("alone"));
        QVERIFY(QFile::copy(PINVARA_CLI_PROGRAM, alone()));
        QFile::setPermissions(alone(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
#ifdef PINVARA_CLI_TOOL
        // The terminal tool the front hands its other commands to, beside it.
        const QString tool = program_.filePath("bin/pinvara-tool");
        QVERIFY(QFile::copy(PINVARA_CLI_TOOL, tool));
        QFile::setPermissions(tool, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
#endif
    }

    void writesNothing_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("settings"); // the settings file's text; "-": no file
        QTest::addColumn<bool>("programFolderWritable");
        QTest::addColumn<int>("exitCode");
        const QString english = "[General]\nlanguage=english\nnr_zile_avertizare_sarbatori=4\n";
        QTest::newRow("agenda, a first run: no settings at all")
            << QStringList{"--agenda", "--date", "2007-03-01"} << "-" << true << 0;
        QTest::newRow("agenda, settings without the key cache")
            << QStringList{"--agenda", "--date", "2007-03-01"} << english << true << 0;
        // The settings of a user whose program has run: the front answers by itself.
        QTest::newRow("agenda, settings with the key cache")
            << QStringList{"--agenda", "--date", "2007-03-01"} << "KEYED" << true << 0;
        QTest::newRow("month, settings with the key cache")
            << QStringList{"--month", "2007-02"} << "KEYED" << false << 0;
        // (Run as root, the folder stays writable.)
        QTest::newRow("month, program folder not writable")
            << QStringList{"--month", "2007-02"} << english << false << 0;
        QTest::newRow("holidays of another user folder")
            << QStringList{"--holidays", "2008", "--user-dir", "OTHER"} << english << true << 0;
        QTest::newRow("usage error") << QStringList{"--month", "2007-13"} << "-" << true << 2;
        QTest::newRow("help") << QStringList{"--help"} << english << false << 0;
        QTest::newRow("no database") << QStringList{"--agenda", "--user-dir", "NOWHERE"} << english << true
                                     << 1;
    }
    void writesNothing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, settings);
        QFETCH(bool, programFolderWritable);
        QFETCH(int, exitCode);

        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString home = root.filePath("home");
        makeDatabase(home + "/Documents/My Pinvara Files/main.pva");
        makeDatabase(root.filePath("other/main.pva"));
        QDir().mkpath(home + "/.local/share");
        QDir().mkpath(home + "/.cache");
        QDir().mkpath(root.filePath("tmp"));
        QDir().mkpath(root.filePath("runtime"));
        const bool keyed = settings == "KEYED";
        if (keyed) {
            const QString database = home + "/Documents/My Pinvara Files/main.pva";
            const QByteArray salt = key_cache::file_salt(database);
            const std::string cache = key_cache::cache_text(salt.toStdString(), "jzk",
                                                            key_cache::derive_key("jzk", salt).toStdString());
            QVERIFY(!cache.empty());
            settings =
                "[General]\nlanguage=english\nnr_zile_avertizare_sarbatori=4\ndb_key=jzk\ndb_key_cache=" +
                QString::fromStdString(cache) + "\nuser_dir=" + QFileInfo(database).path() + "\n";
        }
        if (settings != "-")
            writeFile(home + "/.config/Pinvara/Pinvara.ini", settings.toUtf8());
        else
            QDir().mkpath(home + "/.config");
        for (QString& argument : arguments) {
            if (argument == "OTHER")
                argument = root.filePath("other");
            else if (argument == "NOWHERE")
                argument = root.filePath("nowhere");
        }

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home);
        env.insert("XDG_CONFIG_HOME", home + "/.config");
        env.insert("XDG_DATA_HOME", home + "/.local/share");
        env.insert("XDG_CACHE_HOME", home + "/.cache");
        env.insert("XDG_RUNTIME_DIR", root.filePath("runtime"));
        env.insert("TMPDIR", root.filePath("tmp"));

        const QString executable = keyed ? alone() : program();
        const QString programFolder = QFileInfo(executable).path();
        const QMap<QString, QString> homeBefore = snapshot(root.path());
        const QMap<QString, QString> programBefore = snapshot(programFolder);
        if (!programFolderWritable)
            QFile::setPermissions(programFolder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);

        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(root.filePath("tmp"));
        process.start(executable, arguments);
        QVERIFY(process.waitForFinished(60000));
        QFile::setPermissions(programFolder,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QByteArray out = process.readAllStandardOutput();
        const QByteArray err = process.readAllStandardError();
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == exitCode,
                 qPrintable("exit " + QString::number(process.exitCode()) + "\n" + out + err));
        if (exitCode == 0)
            QVERIFY(!out.isEmpty());

        const QStringList changed = differences(homeBefore, snapshot(root.path())) +
                                    differences(programBefore, snapshot(programFolder));
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join('\n')));
    }

private:
    QString program() const
    {
        return program_.filePath("bin/pinvara");
    }
    QString alone() const
    {
        return program_.filePath("alone/pinvara");
    }
    QTemporaryDir program_;
};

QTEST_GUILESS_MAIN(CliWritesNothingTest)
#include "cli_writes_nothing.moc"
