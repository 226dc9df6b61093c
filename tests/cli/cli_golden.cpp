// Runs the agenda command line against a fixture database and compares what it prints with the
// expected text kept beside the test. Also checks that the run left the database file untouched.
//
// cli_golden PROGRAM FIXTURE.sql EXPECTED.txt|- [--exit CODE] [--no-database|--corrupt-database]
//            [--old-pages] -- ARGUMENTS...
// --old-pages: the fixture database has the 1 KiB pages of databases made before the 4 KiB ones.
// --quick: the settings keep the database's derived key, as a user's do after the program's first
// start, and PROGRAM runs alone in a folder of its own: the front must answer by itself, since a
// hand-over to the tool beside it would fail.
// With PINVARA_UPDATE_GOLDEN=1 in the environment the expected file is rewritten instead.
#include "store/database.h"
#include "store/key_cache.h"
#include "store/key_cache_text.h"
#include "support/page_size_fixture.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using namespace pinvara;

namespace {

int failWith(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    return 1;
}

QByteArray readAll(const QString& path, bool* ok = nullptr)
{
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    if (ok)
        *ok = opened;
    return opened ? file.readAll() : QByteArray();
}

QByteArray digest(const QString& path)
{
    return QCryptographicHash::hash(readAll(path), QCryptographicHash::Sha256).toHex();
}

const QString kKey = "jzk";

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const int split = args.indexOf("--");
    if (split < 3)
        return failWith(
            "usage: cli_golden PROGRAM FIXTURE.sql EXPECTED.txt|- [--exit N] [--no-database] -- ARGS");
    const QStringList own = args.mid(0, split);
    QStringList cliArgs = args.mid(split + 1);
    const QString program = own[0];
    const QString fixture = own[1];
    const QString expectedFile = own[2];
    const int exitIndex = own.indexOf("--exit");
    const int expectedExit = exitIndex > 0 ? own.value(exitIndex + 1).toInt() : 0;
    const bool corrupt = own.contains("--corrupt-database");
    const bool withDatabase = !own.contains("--no-database") && !corrupt;
    const bool oldPages = own.contains("--old-pages");
    const bool quick = own.contains("--quick");

    QTemporaryDir tmp;
    const QString userDir = QDir(tmp.path()).filePath("user");
    QDir().mkpath(userDir);
    const QString dbPath = QDir(userDir).filePath("main.pva");
    if (withDatabase) {
        const QString templateFile = QDir(qEnvironmentVariable("PINVARA_PROGRAM_DIR")).filePath("main.dat");
        if (!QFile::copy(templateFile, dbPath))
            return failWith("cannot copy the template " + templateFile);
        bool ok = false;
        const QByteArray sql = readAll(fixture, &ok);
        if (!ok)
            return failWith("cannot read " + fixture);
        try {
            auto db = Database::open(dbPath, kKey);
            db->execute(QString::fromUtf8(sql));
            // A row the command must not remove: it runs its builders in a transaction it rolls back.
            db->execute("INSERT INTO curent (nume, data, id, tip) VALUES ('left alone', '1999-01-01', 0, 0)");
        } catch (const DatabaseError& e) {
            return failWith(QString("fixture: ") + e.what());
        }
        if (oldPages) {
            const QString large = dbPath + ".large";
            try {
                QFile::rename(dbPath, large);
                test::copy_with_page_size(large, dbPath, kKey, kOldDatabasePageSize);
                QFile::remove(large);
            } catch (const DatabaseError& e) {
                return failWith(QString("fixture: ") + e.what());
            }
            if (test::page_size_of_file(dbPath, kKey) != kOldDatabasePageSize)
                return failWith("the fixture does not have 1 KiB pages");
        }
    }
    if (corrupt) {
        QFile garbage(dbPath);
        if (!garbage.open(QIODevice::WriteOnly))
            return failWith("cannot write " + dbPath);
        garbage.write(QByteArray(4096, 'x'));
    }
    const QByteArray before = withDatabase ? digest(dbPath) : QByteArray();

    // Settings of their own: the notice for holidays at its usual 4 days, English messages.
    const QString config = QDir(tmp.path()).filePath("config");
    QDir().mkpath(config + "/Pinvara");
    QFile ini(config + "/Pinvara/Pinvara.ini");
    if (!ini.open(QIODevice::WriteOnly))
        return failWith("cannot write the settings");
    ini.write("[General]\nnr_zile_avertizare_sarbatori=4\nlanguage=english\n");
    QString runProgram = program;
    if (quick) {
        const QByteArray salt = key_cache::file_salt(dbPath);
        const QByteArray derived = key_cache::derive_key(kKey, salt);
        const std::string cache =
            key_cache::cache_text(salt.toStdString(), kKey.toStdString(), derived.toStdString());
        if (cache.empty())
            return failWith("cannot derive the fixture's key");
        // No db_key: the program writes none until the user sets a passphrase of their own.
        ini.write("db_key_cache=" + QByteArray::fromStdString(cache) + "\n");
        const QString alone = QDir(tmp.path()).filePath("alone");
        QDir().mkpath(alone);
        runProgram = QDir(alone).filePath("pinvara");
        if (!QFile::copy(program, runProgram))
            return failWith("cannot copy " + program);
    }
    ini.close();

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", config);
    process.setProcessEnvironment(env);
    cliArgs << "--user-dir" << userDir;
    process.start(runProgram, cliArgs);
    if (!process.waitForFinished(60000))
        return failWith("the program did not finish: " + process.errorString());
    const QByteArray out = process.readAllStandardOutput();
    const QByteArray err = process.readAllStandardError();
    const QString shown = "\n--- stdout\n" + QString::fromUtf8(out) + "--- stderr\n" + QString::fromUtf8(err);

    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != expectedExit)
        return failWith("exit code " + QString::number(process.exitCode()) + ", expected " +
                        QString::number(expectedExit) + shown);
    if (expectedExit != 0 && err.trimmed().isEmpty())
        return failWith("a failure must say why on stderr" + shown);

    if (expectedFile != "-") {
        if (qEnvironmentVariableIsSet("PINVARA_UPDATE_GOLDEN")) {
            QFile file(expectedFile);
            if (!file.open(QIODevice::WriteOnly))
                return failWith("cannot write " + expectedFile);
            file.write(out);
        } else {
            bool ok = false;
            const QByteArray expected = readAll(expectedFile, &ok);
            if (!ok)
                return failWith("cannot read " + expectedFile);
            if (out != expected)
                return failWith("output differs from " + expectedFile + "\n--- expected\n" +
                                QString::fromUtf8(expected) + shown);
        }
    } else if (!out.isEmpty()) {
        return failWith("expected no output" + shown);
    }

    if (withDatabase) {
        if (digest(dbPath) != before)
            return failWith("the database file changed");
        if (QFile::exists(dbPath + "-journal"))
            return failWith("a journal was left behind");
        try {
            auto db = Database::open(dbPath, kKey);
            if (db->scalar("SELECT count(*) FROM curent") != 1 ||
                db->scalar("SELECT count(*) FROM curent WHERE nume = 'left alone'") != 1)
                return failWith("the table of coming items was changed");
        } catch (const DatabaseError& e) {
            return failWith(QString("reopening: ") + e.what());
        }
    }
    return 0;
}
