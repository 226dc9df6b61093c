/*
 * Drives Startup::Main end to end in a TestEnvironment, with fakes for the UI and the main window.
 * Each Run builds a SingleInstance on the environment's runtime folder and a Startup that gets the
 * fake window from its factory lambda. Tests check what a start leaves behind (registry values,
 * settings, the user folder and its database, the log lines and their order) and what it told the
 * fake UI. Many tests start once to create the folder and database, close the database, change
 * files on disk, then start again.
 */
#include "app/main_window_seam.h"
#include "app/startup.h"
#include "core/app_paths.h"
#include "core/language.h"
#include "core/log.h"
#include "core/registry.h"
#include "core/settings.h"
#include "platform/single_instance.h"
#include "store/connection.h"
#include "store/database.h"
#include "store/user_password.h"
#include "support/page_size_fixture.h"
#include "support/test_environment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QRegularExpression>
#include <QTest>

#include <atomic>
#include <thread>

using namespace pinvara;

namespace {

// Records each UI call as a string, in order, so tests can check the first and last steps and look
// for the splash texts.
struct FakeUi : StartupUi {
    QStringList calls;
    QString fatalText;
    bool fatalCritical = false;
    QStringList messages;
    void showLogWindow() override { calls << "log window"; }
    // A fixed size, which the header line checked in the first-start test expects as 1280x1024.
    QSize screenSize() const override { return {1280, 1024}; }
    void showSplash() override { calls << "splash"; }
    void setSplashText(const QString& text) override { calls << "splash: " + text; }
    void closeSplash() override { calls << "close splash"; }
    // Keeps only the last fatal text and whether it was marked critical.
    void showFatal(const QString& text, bool critical) override
    {
        fatalText = text;
        fatalCritical = critical;
    }
    void showMessage(const QString& text) override { messages << text; }
    // Every question gets holidayAnswer, and each question's text is kept so tests can look for
    // the country named in it.
    QStringList holidayQuestions;
    bool holidayAnswer = false;
    bool askHolidayQuestion(const QString& text) override
    {
        holidayQuestions << text;
        return holidayAnswer;
    }
};

// The locale variables of a desktop session for the life of a test; the test run's own come back.
struct DesktopLocaleVariables {
    // The values before the test. An empty value is restored as unset, so a variable that was set
    // but empty comes back unset.
    QList<QPair<QByteArray, QByteArray>> saved;
    explicit DesktopLocaleVariables(const QByteArray& lang)
    {
        // All three are cleared because LC_ALL and LC_MESSAGES take precedence over LANG. Only
        // then does the LANG set below decide the locale.
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            saved.append({name, qgetenv(name)});
            qunsetenv(name);
        }
        qputenv("LANG", lang);
    }
    ~DesktopLocaleVariables()
    {
        for (const auto& [name, value] : saved) {
            if (value.isEmpty())
                qunsetenv(name.constData());
            else
                qputenv(name.constData(), value);
        }
    }
};

// Counts load calls, keeps the last SessionStart it was given, and collects the commands handed
// over to it.
struct FakeMainWindow : MainWindowSeam {
    int loads = 0;
    SessionStart start;
    QStringList handedOver;
    void load(const SessionStart& s) override
    {
        ++loads;
        start = s;
    }
    void handleHandOver(const QString& command) override { handedOver << command; }
};

// The SHA-256 of the file's bytes, used to prove a file was left untouched or was kept byte for
// byte.
QByteArray digest(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Makes the parent folders first, then replaces any old content.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
}

// One start of the program in a test environment.
struct Run {
    // A reference: the environment must outlive the Run.
    test::TestEnvironment& env;
    FakeUi ui;
    FakeMainWindow window;
    SingleInstance instance;
    Startup startup;
    StartupResult result;
    // Members are built in declaration order, so ui, window and instance already exist when
    // startup is given references to them.
    explicit Run(test::TestEnvironment& e)
        : env(e), instance(e.path("runtime")), startup(ui, instance, [this] { return &window; })
    {
    }
    // Stores the result as well as returning it.
    StartupResult main(const QStringList& args = {})
    {
        session_log::resetSizeTest();
        result = startup.Main(args);
        return result;
    }
};

// The default user folder under the environment's documents folder. Several tests compare settings
// and paths against it.
QString userFolder(test::TestEnvironment& env)
{
    return env.path("documents/My Pinvara Files");
}

} // namespace

// Each test gets a fresh environment. The database and settings are process-wide, so tests call
// close_database before changing the file.
class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        env_ = std::make_unique<test::TestEnvironment>(false);
        // The log folder is the environment's "program" folder. The debug-window test creates a
        // "log" folder under it.
        paths::setLogDir(env_->path("program"));
        QDir().mkpath(env_->path("program"));
    }
    void cleanup()
    {
        paths::setLogDir(QString());
        env_.reset();
    }

    // A first start on an empty home writes the defaults, creates the user folder with its
    // database, "sm" and "temp", and writes the log header.
    void firstStartWithEmptyHomeWritesDefaultsFolderAndHeader()
    {
        Run run(*env_);
        QVERIFY(run.main().running);
        QCOMPARE(read_registry("startup"), QString("True"));
        QCOMPARE(settings().user_dir, userFolder(*env_));
        for (const char* name : {"main.pva", "sm", "temp"})
            QVERIFY2(QFileInfo::exists(QDir(userFolder(*env_)).filePath(name)), name);
        QFile db(QDir(userFolder(*env_)).filePath("main.pva"));
        QVERIFY(db.open(QIODevice::ReadOnly));
        // The database file must not begin with the plain SQLite header, since it is opened only
        // with a key.
        QVERIFY(!db.read(16).startsWith("SQLite format 3"));
        QCOMPARE(open_database().scalar("SELECT db_ver FROM db_ver"), 5);

        // Log lines end in CRLF. The header is two empty lines, a rule of 55 '=', the session
        // line, a rule, the name, the version line and a rule, then the screen and memory lines.
        const QStringList lines = env_->logText().split("\r\n");
        const QString sep(55, '=');
        QCOMPARE(lines.value(0), QString());
        QCOMPARE(lines.value(1), QString());
        QCOMPARE(lines.value(2), sep);
        QVERIFY(lines.value(3).startsWith("Sesiune pornita "));
        QCOMPARE(lines.value(4), sep);
        QCOMPARE(lines.value(5), QString("Pinvara"));
        QVERIFY(
            QRegularExpression("^Versiunea \\d+\\.\\d+ \\(build \\d+\\)$").match(lines.value(6)).hasMatch());
        QCOMPARE(lines.value(7), sep);
        QVERIFY(QRegularExpression("^\\[\\d\\d:\\d\\d:\\d\\d\\] Rezolutia curenta este 1280x1024$")
                    .match(lines.value(8))
                    .hasMatch());
        QVERIFY(QRegularExpression("^\\[.{8}\\] Detectat \\d+ Mb RAM \\(\\d+% folositi\\)$")
                    .match(lines.value(9))
                    .hasMatch());
        const QStringList expectedOrder = {"Initializat setari",
                                           "Se creeaza o baza de date goala",
                                           "Copiat fisierele userului in directorul nou creat '" +
                                               userFolder(*env_) + "'",
                                           "Citit setari",
                                           "Citit stringuri din english.xml",
                                           "Verificat daca este prima rulare dupa install (este)"};
        // Each expected line must be found after the one before it, so this checks the order. A
        // line that is missing gives -1, and the found > at check fails on it.
        int at = 9;
        for (const QString& text : expectedOrder) {
            const int found = lines.indexOf(
                QRegularExpression("^\\[.{8}\\] " + QRegularExpression::escape(text) + ".*"), at);
            QVERIFY2(found > at, qPrintable(text));
            at = found;
        }
        QCOMPARE(run.window.loads, 1);
        QVERIFY(run.window.start.newUserFolder);
        QVERIFY(!run.window.start.replacedDatabase);
        // The splash opens first and closes last, and the first-run text is shown in between.
        QCOMPARE(run.ui.calls.first(), QString("splash"));
        QVERIFY(run.ui.calls.contains("splash: Preparing to run Pinvara for the first time"));
        QCOMPARE(run.ui.calls.last(), QString("close splash"));
        QCOMPARE(read_registry("lang_cod"), QString("en"));
    }

    // With run_since_last_install removed, a start that finds the folder already there is logged
    // as a reinstall. Either way the value is written back as "True".
    void laterStartsAndReinstallAreTold_data()
    {
        QTest::addColumn<bool>("firstRunDone");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ordinary start") << true << "(nu este)";
        QTest::newRow("folder survived a reinstall") << false << "(este insa a fost reinstall)";
    }
    void laterStartsAndReinstallAreTold()
    {
        QFETCH(bool, firstRunDone);
        QFETCH(QString, expected);
        {
            Run first(*env_);
            QVERIFY(first.main().running);
        }
        if (!firstRunDone)
            remove_registry("run_since_last_install");
        Run again(*env_);
        // The "startup" word makes a silent start, with no splash, and is passed on to the window
        // as startupWord.
        QVERIFY(again.main({"startup"}).running);
        QVERIFY(!again.window.start.newUserFolder);
        QVERIFY(again.window.start.startupWord);
        QVERIFY(env_->logText().contains("Verificat daca este prima rulare dupa install " + expected));
        QVERIFY(env_->logText().contains("] Pornire silentioasa"));
        QVERIFY(!again.ui.calls.contains("splash"));
        QCOMPARE(read_registry("run_since_last_install"), QString("True"));
    }

    // A language written by the installer before the first start is kept, and its code is stored
    // in lang_cod.
    void languageChosenByTheInstallerSurvivesTheDefaults()
    {
        write_registry("language", "romana");
        Run run(*env_);
        QVERIFY(run.main().running);
        QCOMPARE(settings().language, QString("romana"));
        QCOMPARE(read_registry("lang_cod"), QString("ro"));
    }

    // For each desktop LANG: the answer given to the holiday question, then the language, code
    // page, country and the inst_pvh value the first start should choose.
    void firstStartFollowsTheDesktopLocale_data()
    {
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("codePage");
        QTest::addColumn<QString>("country"); // in the question; empty: none is asked
        QTest::addColumn<QString>("package");
        QTest::newRow("Romanian desktop, package wanted")
            << QByteArray("ro_RO.UTF-8") << true << "romana" << 1250 << QString::fromUtf8("România")
            << "romania.pvh";
        QTest::newRow("Romanian desktop, package declined") << QByteArray("ro_RO.UTF-8") << false << "romana"
                                                            << 1250 << QString::fromUtf8("România") << "none";
        QTest::newRow("American desktop")
            << QByteArray("en_US.UTF-8") << true << "english" << 1252 << "the United States"
            << "united_states.pvh";
        QTest::newRow("Romanian speaker in Moldova: no package")
            << QByteArray("ro_MD.UTF-8") << true << "romana" << 1250 << QString() << "none";
        QTest::newRow("language without a file")
            << QByteArray("de_AT.UTF-8") << true << "english" << 1252 << QString() << "none";
        QTest::newRow("C locale") << QByteArray("C.UTF-8") << true << "english" << 1252 << QString()
                                  << "none";
    }
    // Only the desktop locale decides the first start's choices here, because
    // DesktopLocaleVariables clears the other locale variables.
    void firstStartFollowsTheDesktopLocale()
    {
        QFETCH(QByteArray, lang);
        QFETCH(bool, answer);
        QFETCH(QString, language);
        QFETCH(int, codePage);
        QFETCH(QString, country);
        QFETCH(QString, package);
        // The variables stay set across both Runs and are restored when the test ends.
        DesktopLocaleVariables desktop(lang);
        {
            Run run(*env_);
            run.ui.holidayAnswer = answer;
            QVERIFY(run.main().running);
            QCOMPARE(read_registry("language"), language);
            QCOMPARE(settings().language, language);
            QCOMPARE(settings().code_page, codePage);
            QCOMPARE(read_registry("code_page"), QString::number(codePage));
            // A question is asked only when the locale has both a language file and a holiday
            // package for its country.
            QCOMPARE(run.ui.holidayQuestions.size(), country.isEmpty() ? 0 : 1);
            if (!country.isEmpty())
                QVERIFY2(run.ui.holidayQuestions[0].contains(country),
                         qPrintable(run.ui.holidayQuestions[0]));
            // No importer is registered here, so the choice stays for the exchange layer to act on.
            QCOMPARE(read_registry("inst_pvh"), package);
        }

        // Only the first start asks.
        Run again(*env_);
        // The second start in the same environment asks no holiday question.
        QVERIFY(again.main().running);
        QVERIFY(again.ui.holidayQuestions.isEmpty());
    }

    // Language, code page and package already in the registry win over the Romanian desktop
    // locale, and no question is asked.
    void installerChoicesSurviveTheFirstStart()
    {
        DesktopLocaleVariables desktop("ro_RO.UTF-8");
        write_registry("language", "english");
        write_registry("code_page", "1251");
        write_registry("inst_pvh", "none");
        Run run(*env_);
        run.ui.holidayAnswer = true;
        QVERIFY(run.main().running);
        QCOMPARE(settings().language, QString("english"));
        QCOMPARE(settings().code_page, 1251);
        QVERIFY(run.ui.holidayQuestions.isEmpty());
        QCOMPARE(read_registry("inst_pvh"), QString("none"));
    }

    // A database waiting at temp/ndb replaces main.pva before the start checks the database.
    // Neither the staging file nor main.pva.old is left behind, and nothing is shown.
    void replacementDatabaseIsSwappedInBeforeTheCheck()
    {
        {
            Run first(*env_);
            QVERIFY(first.main().running);
        }
        close_database();
        const QString folder = userFolder(*env_);
        // The replacement is a copy of the user's own database with the same key, plus one marker
        // row, so finding the row proves the swap.
        QVERIFY(QFile::copy(QDir(folder).filePath("main.pva"), QDir(folder).filePath("temp/ndb")));
        {
            auto db = Database::open(QDir(folder).filePath("temp/ndb"), "jzk");
            db->execute("INSERT INTO notes (titlu, textnota) VALUES ('restored', 'x')");
        }
        Run again(*env_);
        QVERIFY(again.main().running);
        QVERIFY(again.window.start.replacedDatabase);
        QCOMPARE(open_database().scalar("SELECT count(*) FROM notes WHERE titlu = 'restored'"), 1);
        QVERIFY(!QFileInfo::exists(QDir(folder).filePath("temp/ndb")));
        QVERIFY(!QFileInfo::exists(QDir(folder).filePath("temp/main.pva.old")));
        QVERIFY(again.ui.messages.isEmpty());
    }

    // A restore that died left its staging folder: the next start, which holds the single-instance
    // lock, clears it.
    void staleRestoreFoldersAreClearedAtTheNextStart()
    {
        {
            Run first(*env_);
            QVERIFY(first.main().running);
        }
        // The database is closed before the staging folder is made under temp.
        close_database();
        const QDir temp(QDir(userFolder(*env_)).filePath("temp"));
        // Half-written files in a nested restore-* folder. The next start must remove the whole
        // folder.
        writeFile(temp.filePath("restore-Ab12Cd/sm/photo.jpg"), "half");
        writeFile(temp.filePath("restore-Ab12Cd/main.pvz"), "half");
        Run again(*env_);
        QVERIFY(again.main().running);
        QVERIFY(!QFileInfo::exists(temp.filePath("restore-Ab12Cd")));
    }

    // A restore that left a database the program cannot use never costs the data the user had.
    void unusableReplacementIsSetAsideAndTheOldDatabaseComesBack_data()
    {
        // kind picks how the replacement is broken. hadDatabase false removes main.pva, so there
        // is no old database to bring back.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("hadDatabase");
        QTest::newRow("damaged") << "damaged" << true;
        QTest::newRow("file of another program") << "foreign" << true;
        QTest::newRow("database of another key") << "other key" << true;
        QTest::newRow("old version") << "version 3" << true;
        QTest::newRow("damaged, no database before") << "damaged" << false;
    }
    void unusableReplacementIsSetAsideAndTheOldDatabaseComesBack()
    {
        QFETCH(QString, kind);
        QFETCH(bool, hadDatabase);
        {
            Run first(*env_);
            QVERIFY(first.main().running);
            // The 'mine' row marks the user's own database, so the test can tell it apart from the
            // rejected replacement.
            open_database().execute("INSERT INTO notes (titlu, textnota) VALUES ('mine', 'x')");
        }
        close_database();
        const QDir folder(userFolder(*env_));
        const QString replacement = folder.filePath("temp/ndb");
        // Damaged keeps the user's key and header but spoils the rest. Foreign is a file of
        // another engine. Other key and version 3 start from the template database.
        if (kind == "damaged") {
            QVERIFY(QFile::copy(folder.filePath("main.pva"), replacement));
            QFile file(replacement);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // The first page (the key check) stays whole; every table after it is garbage.
            const qint64 size = file.size();
            file.seek(1024);
            // Overwrites everything from byte 1024 to the end of the file.
            file.write(QByteArray(size - 1024, '\xA5'));
        } else if (kind == "foreign") {
            writeFile(replacement, QByteArray("\x00\x01\x00\x00Standard Jet DB", 19) + QByteArray(2048, 'j'));
        } else {
            QVERIFY(QFile::copy(test::templatePath(), replacement));
            auto db = Database::open(replacement, "jzk");
            // Rekeying leaves a valid database that the user's key no longer opens.
            if (kind == "other key")
                db->rekey("not the key of this user");
            else
                db->execute("UPDATE db_ver SET db_ver = 3");
        }
        // With main.pva gone, the test expects the start to run on without the 'mine' row.
        if (!hadDatabase)
            QVERIFY(QFile::remove(folder.filePath("main.pva")));
        // Taken before the start, so the file set aside as ndb.rejected can be shown to be the
        // same bytes.
        const QByteArray restored = digest(replacement);

        {
            Run again(*env_);
            QVERIFY(again.main().running);
            // The user is told once, with a plain message and no fatal stop, and the window is not
            // told that the database was replaced.
            QCOMPARE(again.ui.messages, QStringList{lang("msg_restore_rejected")});
            QVERIFY(again.ui.fatalText.isEmpty());
            QVERIFY(!again.window.start.replacedDatabase);
            QCOMPARE(open_database().scalar("SELECT count(*) FROM notes WHERE titlu = 'mine'"),
                     hadDatabase ? 1 : 0);
            QVERIFY(!QFileInfo::exists(replacement));
            QVERIFY(!QFileInfo::exists(folder.filePath("temp/main.pva.old")));
        }
        close_database();
        // The rejected file is kept beside the staging name rather than deleted.
        QCOMPARE(digest(folder.filePath("temp/ndb.rejected")), restored);

        // Told once: the next start finds nothing waiting.
        Run later(*env_);
        // ndb is gone after the rejection, so a later start has nothing to reject and shows
        // nothing.
        QVERIFY(later.main().running);
        QVERIFY(later.ui.messages.isEmpty());
    }

    // A version 4 database is upgraded at start, not refused. Compare the version 3 row, which
    // stops the start.
    void version4DatabaseIsUpgradedAtStart()
    {
        {
            Run first(*env_);
            QVERIFY(first.main().running);
        }
        close_database();
        {
            auto db = Database::open(QDir(userFolder(*env_)).filePath("main.pva"), "jzk");
            db->execute("UPDATE db_ver SET db_ver = 4");
        }
        Run again(*env_);
        QVERIFY(again.main().running);
        QCOMPARE(open_database().scalar("SELECT db_ver FROM db_ver"), 5);
    }

    // A database of the former 1 KiB pages is converted at the first start, and only then; when the
    // conversion cannot be done the start goes on with the old database.
    void databaseOfSmallPagesIsConvertedOnceAtStart_data()
    {
        // With "temp" replaced by a file, the conversion cannot be done and the old page size must
        // stay.
        QTest::addColumn<bool>("tempIsAFile");
        QTest::newRow("converted") << false;
        QTest::newRow("temp is a file: the old database stays") << true;
    }
    void databaseOfSmallPagesIsConvertedOnceAtStart()
    {
        QFETCH(bool, tempIsAFile);
        {
            Run first(*env_);
            QVERIFY(first.main().running);
        }
        close_database();
        const QDir folder(userFolder(*env_));
        const QString path = folder.filePath("main.pva");
        // The current database is moved aside and copied back at the old page size, with the same
        // key. A marker row shows the data survives the conversion.
        QVERIFY(QFile::rename(path, folder.filePath("large.pva")));
        test::copy_with_page_size(folder.filePath("large.pva"), path, "jzk", kOldDatabasePageSize);
        Database::open(path, "jzk")->execute("INSERT INTO notes (titlu, textnota) VALUES ('mine', 'x')");
        QCOMPARE(test::page_size_of_file(path, "jzk"), kOldDatabasePageSize);
        if (tempIsAFile) {
            QVERIFY(folder.rmdir("temp"));
            writeFile(folder.filePath("temp"), "not a folder");
        }
        // The log text of a successful conversion. Its count shows the conversion happened once.
        const QString converted = "trecuta la pagini de 4 KiB in";
        {
            Run again(*env_);
            QVERIFY(again.main().running);
            QVERIFY(again.ui.fatalText.isEmpty());
            QCOMPARE(again.window.loads, 1);
            QCOMPARE(open_database().scalar("SELECT count(*) FROM notes WHERE titlu = 'mine'"), 1);
            // The database open after the start has the new page size, or the old one when the
            // conversion could not be done.
            QCOMPARE(open_database().pageSize(), tempIsAFile ? kOldDatabasePageSize : kDatabasePageSize);
            QCOMPARE(env_->logText().count(converted), tempIsAFile ? 0 : 1);
            QCOMPARE(env_->logText().contains("nu a putut fi trecuta la pagini de 4 KiB"), tempIsAFile);
        }
        close_database();
        QCOMPARE(test::page_size_of_file(path, "jzk"),
                 tempIsAFile ? kOldDatabasePageSize : kDatabasePageSize);
        if (tempIsAFile)
            return;
        // A third start finds the new page size and does not convert again, so the log count stays
        // at 1 and no main.pva.old is left.
        Run later(*env_);
        QVERIFY(later.main().running);
        QCOMPARE(env_->logText().count(converted), 1);
        close_database();
        QCOMPARE(test::page_size_of_file(path, "jzk"), kDatabasePageSize);
        QVERIFY(!QFileInfo::exists(folder.filePath("temp/main.pva.old")));
    }

    void unusableDatabaseStopsTheStartAndIsLeftUntouched_data()
    {
        // version 0 means the file's bytes are replaced by content. Otherwise only db_ver is set
        // to version.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("message");
        QTest::newRow("legacy file of another engine")
            << QByteArray("\x00\x01\x00\x00Standard Jet DB", 19) + QByteArray(2048, 'j') << 0
            << "Unknown database";
        QTest::newRow("version 3") << QByteArray() << 3 << "Old version database";
    }
    void unusableDatabaseStopsTheStartAndIsLeftUntouched()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, version);
        QFETCH(QString, message);
        {
            Run first(*env_);
            QVERIFY(first.main().running);
        }
        close_database();
        const QString path = QDir(userFolder(*env_)).filePath("main.pva");
        if (version)
            Database::open(path, "jzk")->run("UPDATE db_ver SET db_ver = ?1", version);
        else
            writeFile(path, content);
        // Taken before the start, to prove that a refused start does not write to the file.
        const QByteArray before = digest(path);
        Run again(*env_);
        const StartupResult result = again.main();
        // The start stops with exit code 1, a critical fatal message and no window load.
        QVERIFY(!result.running);
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(again.ui.fatalText, message);
        QVERIFY(again.ui.fatalCritical);
        QCOMPARE(again.window.loads, 0);
        close_database();
        QCOMPARE(digest(path), before);
    }

    // A missing language file stops the start with a message that is not critical. The text names
    // the file the language would need.
    void missingLanguageFileStopsWithoutIcon()
    {
        write_registry("language", "klingon");
        Run run(*env_);
        QVERIFY(!run.main().running);
        QCOMPARE(run.ui.fatalText, QString("Cannot load klingon.xml !"));
        QVERIFY(!run.ui.fatalCritical);
    }

    // Error 101 is expected when the user folder cannot be made. The registry says this is not a
    // first run, so the start goes straight to finding the folder.
    void userFolderThatCannotBeMadeIsError101()
    {
        // The default folder cannot be made: a file stands where the documents folder should be.
        QVERIFY(QDir(env_->path("documents")).removeRecursively());
        writeFile(env_->path("documents"), "a file, not a folder");
        write_registry("startup", "True");
        Run run(*env_);
        QVERIFY(!run.main().running);
        QCOMPARE(run.ui.fatalText, QString("Error 101"));
        QVERIFY(run.ui.fatalCritical);
    }

    // Settings written by hand or by an older version: the whole start works in one folder, and no
    // path is built from the store's "Not Found" answer.
    void userFolderFallsBackToTheDefault_data()
    {
        QTest::addColumn<QString>("configured"); // "-": no user_dir at all
        QTest::addColumn<bool>("custom");        // the configured folder exists and is used
        QTest::newRow("no user_dir") << "-" << false;
        QTest::newRow("empty user_dir") << "" << false;
        QTest::newRow("folder that vanished") << "removable/Pinvara" << false;
        QTest::newRow("existing folder of the user's choice") << "chosen/Pinvara" << true;
    }
    // Every case except an existing chosen folder falls back to the default folder, and the
    // database path follows the same folder.
    void userFolderFallsBackToTheDefault()
    {
        QFETCH(QString, configured);
        QFETCH(bool, custom);
        write_registry("startup", "True"); // not a first run: no defaults are written
        QString expected = userFolder(*env_);
        if (configured != "-")
            write_registry("user_dir", configured.isEmpty() ? QString() : env_->path(configured));
        if (custom) {
            expected = env_->path(configured);
            QVERIFY(QDir().mkpath(expected));
        }
        // A folder named after the store's answer would appear in the working folder.
        const QString cwdNotFound = QDir::current().filePath(kNotFound);
        const bool strayBefore = QFileInfo::exists(cwdNotFound);

        Run run(*env_);
        QVERIFY(run.main().running);
        QCOMPARE(settings().user_dir, expected);
        QCOMPARE(database_path(), QDir(expected).filePath("main.pva"));
        QVERIFY(QFileInfo(database_path()).isFile());
        QCOMPARE(run.window.start.newUserFolder, !custom);
        // The start must create nothing named after that answer, and no folder where the vanished
        // one was.
        QCOMPARE(QFileInfo::exists(cwdNotFound), strayBefore);
        QVERIFY(!QFileInfo::exists(env_->path("removable")));
        QVERIFY(!env_->logText().contains(kNotFound));
        QCOMPARE(settings().language, QString("english"));
        if (configured == "removable/Pinvara")
            QVERIFY(
                env_->logText().contains("] Directorul userului '" + env_->path(configured) + "' nu exista"));
    }

    // A "log" folder under the program folder makes the start open the log window before anything
    // else, and tells the window so.
    void logFolderShowsTheDebugWindow()
    {
        QDir().mkpath(env_->path("program/log"));
        Run run(*env_);
        QVERIFY(run.main().running);
        QCOMPARE(run.ui.calls.first(), QString("log window"));
        QVERIFY(run.window.start.debugWindow);
    }

    // A lock held here stands for a first instance that never answers. The second start gives up
    // with exit code 1 and a message, and writes no session header.
    void secondStartWithoutAnswerSaysSoAndWritesNoHeader()
    {
        QDir().mkpath(env_->path("runtime"));
        QLockFile hung(env_->path("runtime/pinvara.lock"));
        QVERIFY(hung.tryLock(0));
        Run second(*env_);
        const StartupResult result = second.main({"show"});
        QVERIFY(!result.running);
        QCOMPARE(result.exitCode, 1);
        QVERIFY(!second.ui.fatalText.isEmpty());
        QCOMPARE(second.ui.fatalText, lang("msg_instance_no_answer"));
        QVERIFY(!env_->logText().contains("Sesiune pornita"));
        // Only the sending side's lines are logged: starting the hand-over and leaving.
        QVERIFY(env_->logText().contains("\r\ninitializat trimitere dde\r\nam iesit"));
    }

    // run holds the lock, so sender claims the Second role. send blocks, so it runs on a thread
    // while QTRY_COMPARE turns the event loop that lets the first instance answer.
    void handOversAreCheckedThenPassedToTheMainWindow()
    {
        Run run(*env_);
        QVERIFY(run.main().running);
        const QString package = env_->path("Winter holidays.pvh");
        writeFile(package, "PVH1!");
        SingleInstance sender(env_->path("runtime"));
        QCOMPARE(sender.claim(), SingleInstance::Role::Second);
        // Only "show", the existing full package path and "note" should reach the window. "bogus",
        // a missing file and a bare name are dropped.
        for (const QString& message : {QString("show"), QString("bogus"), package, env_->path("missing.pvh"),
                                       QString("Winter holidays.pvh"), QString("note")}) {
            std::atomic<int> sent{-1};
            // Each message is sent and the thread joined before the next, so they arrive in this
            // order.
            std::thread thread([&] { sent = sender.send(message, 3000) ? 1 : 0; });
            QTRY_COMPARE(sent.load(), 1);
            thread.join();
        }
        QTRY_COMPARE(run.window.handedOver, QStringList({"show", package, "note"}));
        const QString log = env_->logText();
        // Every received message is logged, including the ones that are refused. A refused one
        // also gets an "ignored" line.
        QVERIFY(log.contains("\r\nlink dde >> am primit: bogus"));
        QVERIFY(log.contains("] Comanda ignorata: 'bogus'"));
        QVERIFY(log.contains("\r\nlink dde >> am primit: " + package));
    }

    void handOversGoStraightToTheMainWindowWhichAsksForThePassword()
    {
        // Start-up asks nothing itself: a second question after the main window's would ask twice.
        Run run(*env_);
        QVERIFY(run.main().running);
        // A password is set only after the start has finished, so any question would have to come
        // from the hand-over path.
        settings().user_password = hash_password("pw");
        SingleInstance sender(env_->path("runtime"));
        QCOMPARE(sender.claim(), SingleInstance::Role::Second);
        std::atomic<int> sent{-1};
        std::thread thread([&] { sent = sender.send("note", 3000) ? 1 : 0; });
        QTRY_COMPARE(sent.load(), 1);
        thread.join();
        QTRY_COMPARE(run.window.handedOver, QStringList({"note"}));
        // Settings live for the whole process, so the password is cleared for the tests that
        // follow.
        settings().user_password.clear();
    }

private:
    // Rebuilt for each test by init and dropped by cleanup.
    std::unique_ptr<test::TestEnvironment> env_;
};

QTEST_GUILESS_MAIN(StartupTest)
#include "startup_qtest.moc"
