/*
 * Tests the archive commands of the main window: the progress window's text and modes, export
 * checked by verify_archive, restore with its confirmation and program end, restore handed over
 * while a user password is set, and a damaged archive. Fixture builds a loaded Form0 with the
 * screen size, tray and program end overridden, and clears them on destruction. The end handler
 * records exit codes, so the process keeps running. MessageBox and FileDialog answers are queued
 * before each command, so no dialog waits for input.
 */
#include "core/language.h"
#include "core/session.h"
#include "core/settings.h"
#include "exchange/archive_export.h"
#include "records/holiday.h"
#include "store/connection.h"
#include "store/user_password.h"
#include "support/test_environment.h"
#include "ui/exchange/archive_feature.h"
#include "ui/exchange/frm_progress.h"
#include "ui/main/command_table.h"
#include "ui/main/file_dialog.h"
#include "ui/main/form0.h"
#include "ui/main/message_box.h"
#include "ui/main/splash_window.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QtTest>

#include <memory>

using namespace pinvara;

namespace {

// Put into settings by Fixture and passed to export_archive and verify_archive, so writing and
// checking use the same password.
const QString kPassword = QStringLiteral("EDL~axhvvfmn~Ijoh");

struct Fixture {
    test::TestEnvironment env;
    std::unique_ptr<Form0> window;
    // Each code passed to the program end handler, in order. It stays empty when the program was
    // not asked to end.
    QList<int> endCodes;

    // A failed language load stops the run, because message texts are compared with lang()
    // results.
    Fixture()
    {
        QString error;
        if (!load_language(QStringLiteral("english.xml"), &error))
            qFatal("%s", qPrintable(error));
        settings().archive_password = kPassword;
        Form0::setScreenSizeOverride(QSize(1280, 1024));
        Form0::setTrayAvailability([] { return true; });
        Form0::setProgramEndHandler([this](int code) { endCodes << code; });
        session().start = QDateTime::currentDateTime();
        window = std::make_unique<Form0>();
        window->load(SessionStart());
    }
    // The window goes first, then the static overrides are cleared. The end handler captures this,
    // so it must not outlive the fixture.
    ~Fixture()
    {
        window.reset();
        Form0::setScreenSizeOverride(QSize());
        Form0::setTrayAvailability({});
        Form0::setProgramEndHandler({});
    }
    // Path of a file below the environment's user directory.
    QString user(const QString& relative) const { return QDir(env.userDir()).filePath(relative); }
};

// Hashes every path under root, hidden ones included, plus the contents of each file that opens.
// The paths are sorted first, so the result does not depend on the iteration order. Any added,
// removed or changed file gives a different hash.
QByteArray treeHash(const QString& root)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QStringList names;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names << it.next();
    names.sort();
    for (const QString& name : names) {
        hash.addData(name.toUtf8());
        QFile file(name);
        if (file.open(QIODevice::ReadOnly))
            hash.addData(file.readAll());
    }
    return hash.result();
}

} // namespace

class ArchiveCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { install_archive_feature(); }

    // In ManualExport mode the text is lang("comprim_fisierele") followed by the percent in
    // brackets, and the window stays on top.
    void progressTextFollowsTheMode()
    {
        QVERIFY(load_language(QStringLiteral("english.xml"), nullptr));
        frm_progress progress(frm_progress::ManualExport);
        progress.setPercent(42);
        QCOMPARE(progress.percent(), 42);
        QCOMPARE(progress.text(), lang("comprim_fisierele") + " (42 %)");
        QVERIFY(progress.windowFlags() & Qt::WindowStaysOnTopHint);
    }

    // automaticBackupMode gives SplashBackup only while a splash window exists. In splash modes no
    // window of their own is shown, and the text goes to the splash instead.
    void whileTheSplashIsUpTheTextGoesToIt()
    {
        QVERIFY(load_language(QStringLiteral("english.xml"), nullptr));
        QCOMPARE(frm_progress::automaticBackupMode(), frm_progress::AutomaticBackup);
        {
            SplashWindow splash;
            splash.showAndWait();
            QCOMPARE(frm_progress::automaticBackupMode(), frm_progress::SplashBackup);
            frm_progress backup(frm_progress::SplashBackup);
            QVERIFY(!backup.showsWindow());
            backup.setPercent(40);
            QCOMPARE(splash.text(), lang("progressbar_autoback") + " (40 %)");
            frm_progress sample(frm_progress::SplashSample);
            sample.setPercent(7);
            QCOMPARE(splash.text(), lang("citesc_arhiva") + " (7 %)");
        }
        QCOMPARE(frm_progress::automaticBackupMode(), frm_progress::AutomaticBackup);
    }

    // The dialog answer has no extension. The archive is expected at that path with .pvd added.
    void exportWritesACheckedArchive()
    {
        Fixture f;
        QVERIFY(f.window->isCommandEnabled(cmd::ExportArchive));
        const QString target = f.env.path("mine");
        FileDialog::setNextAnswer(target);
        f.window->execute(cmd::ExportArchive);
        QString error;
        QVERIFY2(verify_archive(target + ".pvd", kPassword, settings().db_key, f.env.root(), &error),
                 qPrintable(error));
    }

    void restoreAsksFirstAndEndsTheProgram_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes restores") << true;
        QTest::newRow("no keeps everything") << false;
    }
    // The archive is made first, so the command has something to restore. Answers are used in
    // order: the question, then Ok for the restart notice on yes. A yes leaves temp/ndb and one
    // end code, while a no leaves neither.
    void restoreAsksFirstAndEndsTheProgram()
    {
        QFETCH(bool, yes);
        Fixture f;
        const QString archive = f.env.path("a.pvd");
        QString error;
        QVERIFY(export_archive(open_database(), f.env.userDir(), archive, kPassword, settings().db_key, {},
                               &error));
        MessageBox::setNextAnswer(yes ? QMessageBox::Yes : QMessageBox::No);
        if (yes)
            MessageBox::setNextAnswer(QMessageBox::Ok); // the restart notice
        // As from the command line or a second start: the question comes first all the same.
        f.window->execute(cmd::ImportArchive, archive);
        QCOMPARE(QFileInfo::exists(f.user("temp/ndb")), yes);
        QCOMPARE(f.endCodes.size(), yes ? 1 : 0);
    }

    void restoreHandedOverWithAPasswordAsksItOnceBeforeAnything()
    {
        Fixture f;
        const QString archive = f.env.path("a.pvd");
        QString error;
        QVERIFY(export_archive(open_database(), f.env.userDir(), archive, kPassword, settings().db_key, {},
                               &error));
        f.window->hide();
        settings().user_password = hash_password("pw");
        const auto shownPasswordWindows = [] {
            int shown = 0;
            for (QWidget* widget : QApplication::topLevelWidgets())
                shown += widget->objectName() == QLatin1String("frm_pass") && widget->isVisible() ? 1 : 0;
            return shown;
        };
        // Showing "before" gives lastText a known value, so the check below proves no question has
        // been asked yet.
        MessageBox::setNextAnswer(QMessageBox::Ok);
        MessageBox::information(nullptr, "before");
        f.window->handleHandOver(archive);
        // The password first: no question and no window of the data yet.
        QCOMPARE(shownPasswordWindows(), 1);
        QCOMPARE(MessageBox::lastText(), QString("before"));
        QVERIFY(!f.window->isVisible());
        // Queued for the restore question that follows the password. Answering No keeps the data.
        MessageBox::setNextAnswer(QMessageBox::No);
        QLineEdit* input = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QLatin1String("frm_pass") && widget->isVisible())
                input = widget->findChild<QLineEdit*>("tx_pass");
        }
        QVERIFY(input);
        QTest::keyClicks(input, "pw");
        // Typing the password lets the restore go on to its question, which is answered No.
        QTRY_COMPARE(MessageBox::lastText(), lang("msg_atentie_se_sterge_tot_import"));
        // Not asked a second time by the restore.
        QCOMPARE(shownPasswordWindows(), 0);
        QVERIFY(!QFileInfo::exists(f.user("temp/ndb")));
        // settings() is shared across tests, so the password is cleared to keep later fixtures
        // from asking for it.
        settings().user_password.clear();
    }

    void damagedArchiveChangesNothing()
    {
        Fixture f;
        const QString archive = f.env.path("bad.pvd");
        QFile file(archive);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 5000 bytes of one character make a file the import must reject.
        file.write(QByteArray(5000, 'P'));
        file.close();
        Holiday h;
        h.denumire = "Kept";
        h.random = "-";
        // A stored holiday gives the user directory data that a restore would replace.
        insert_holiday(open_database(), h);
        // The database is closed so the hash reads the files with no connection open.
        close_database();
        const QByteArray before = treeHash(f.env.userDir());
        MessageBox::setNextAnswer(QMessageBox::Yes);
        MessageBox::setNextAnswer(QMessageBox::Ok);
        FileDialog::setNextAnswer(archive);
        f.window->execute(cmd::ImportArchive);
        QVERIFY(MessageBox::lastText().contains("cannot be restored"));
        // Closed again before rehashing, so the tree is compared in the same state as before.
        close_database();
        QCOMPARE(treeHash(f.env.userDir()), before);
        // A failed restore must not end the program.
        QVERIFY(f.endCodes.isEmpty());
    }
};

QTEST_MAIN(ArchiveCommandsTest)
#include "archive_commands_qtest.moc"
