/*
 * Tests the holiday package (.pvh) export, import and download commands, plus the import routine
 * importa_pvh, through the main window. Fixture builds the environment, loads the English texts,
 * installs static window hooks and loads a Form0; its destructor clears those hooks so they cannot
 * affect later tests. Each command's questions are answered in advance: ArchiveDialogs for the
 * title, FileDialog for the path, MessageBox for messages, and PackagePreviewDialog::setNextAction
 * for a callback that inspects the preview dialog and returns Yes or No. Several tests switch
 * between code pages 1250 and 1252 and set the setting back to 1252 at their end.
 */
#include "app/first_start_choices.h"
#include "core/app_paths.h"
#include "core/clock.h"
#include "core/language.h"
#include "core/registry.h"
#include "core/session.h"
#include "core/settings.h"
#include "exchange/holiday_package.h"
#include "exchange/holiday_package_file.h"
#include "records/holiday.h"
#include "support/fifo_watch.h"
#include "support/test_environment.h"
#include "support/widget_child.h"
#include "ui/exchange/archive_dialogs.h"
#include "ui/exchange/archive_feature.h"
#include "ui/exchange/holiday_package_commands.h"
#include "ui/exchange/package_preview_dialog.h"
#include "ui/main/command_table.h"
#include "ui/main/file_dialog.h"
#include "ui/main/form0.h"
#include "ui/main/list_content.h"
#include "ui/main/list_host.h"
#include "ui/main/message_box.h"
#include "ui/main/month_calendar.h"

#include <QLabel>
#include <QListWidget>

#include <QFile>
#include <QtTest>

#include <memory>

using namespace pinvara;
using pinvara::test::child;

namespace {

// A user environment with the English texts and a loaded main window that has the archive
// feature's commands.
struct Fixture {
    test::TestEnvironment env;
    std::unique_ptr<Form0> window;

    // Failing to load the language aborts the whole run with qFatal, since none of the English
    // text comparisons could pass without it.
    Fixture()
    {
        QString error;
        if (!load_language(QStringLiteral("english.xml"), &error))
            qFatal("%s", qPrintable(error));
        Form0::setScreenSizeOverride(QSize(1280, 1024));
        Form0::setTrayAvailability([] { return true; });
        Form0::setProgramEndHandler([](int) {});
        session().start = QDateTime::currentDateTime();
        window = std::make_unique<Form0>();
        // The window is loaded as at a session start, so lists, calendar and status bar are filled
        // before the test runs.
        window->load(SessionStart());
    }
    // The window is destroyed before the hooks it may still call are cleared; empty values restore
    // the defaults.
    ~Fixture()
    {
        window.reset();
        Form0::setScreenSizeOverride(QSize());
        Form0::setTrayAvailability({});
        Form0::setProgramEndHandler({});
    }

    // Adds a holiday on 8 March and returns its id from insert_holiday.
    qint64 addHoliday(const QString& name)
    {
        Holiday h;
        h.denumire = name;
        h.data = QDate(2000, 3, 8);
        h.random = "-";
        return insert_holiday(env.db(), h);
    }
};

} // namespace

class HolidayPackageCommandsTest : public QObject {
    Q_OBJECT
private slots:
    // The archive feature is installed once for all tests, before any Fixture builds a window.
    void initTestCase() { install_archive_feature(); }

    void commandsAreLive()
    {
        Fixture f;
        QVERIFY(f.window->isCommandEnabled(cmd::ExportPvh));
        QVERIFY(f.window->isCommandEnabled(cmd::ImportPvh));
        QVERIFY(f.window->isCommandEnabled(cmd::DownloadPvh));
    }

    void exportAsksTitleAndFileAndSaysWhere()
    {
        Fixture f;
        delete_all_holidays(f.env.db());
        f.addHoliday("Women's Day");
        // The path has no extension, and the export appends ".pvh", which the load and the message
        // check both rely on.
        const QString path = f.env.path("out"); // the extension is added
        ArchiveDialogs::setNextText("Spring");
        FileDialog::setNextAnswer(path);
        MessageBox::setNextAnswer(QMessageBox::Ok);
        f.window->execute(cmd::ExportPvh);
        // The package is read back in code page 1252, the setting in effect when it was written.
        const HolidayPackage package = load_holiday_package(path + ".pvh", 1252).value();
        QCOMPARE(package.title, QString("Spring"));
        QCOMPARE(package.holidays.size(), 1);
        QVERIFY(MessageBox::lastText().contains(path + ".pvh"));
    }

    void exportWithEmptyTitleMakesNoFile()
    {
        Fixture f;
        const QString path = f.env.path("none.pvh");
        // An empty title stops the export before the file dialog is shown.
        ArchiveDialogs::setNextText(QString());
        FileDialog::setNextAnswer(path); // must not be asked for
        f.window->execute(cmd::ExportPvh);
        QVERIFY(!QFile::exists(path));
        // The file name given in advance is still waiting: take it back out.
        QCOMPARE(FileDialog::openFileName(nullptr, QString()), path);
    }

    void importAsksFirstAndAddsOnYes_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("added");
        QTest::newRow("yes adds") << int(QMessageBox::Yes) << 2;
        QTest::newRow("no keeps") << int(QMessageBox::No) << 0;
    }
    void importAsksFirstAndAddsOnYes()
    {
        QFETCH(int, answer);
        QFETCH(int, added);
        Fixture f;
        delete_all_holidays(f.env.db());
        f.addHoliday("A");
        f.addHoliday("B");
        const QString path = f.env.path("two.pvh");
        // Two holidays are exported to a file, so importing it on Yes doubles the count from 2 to
        // 4.
        QCOMPARE(export_holiday_package(f.env.db(), path, "Two", 1252), PackageExport::Written);
        QString question;
        // The callback stands in for the user: it records the question shown and answers from the
        // test data.
        PackagePreviewDialog::setNextAction([&](PackagePreviewDialog& dialog) {
            question = child<QLabel>(dialog, "question")->text();
            return answer == QMessageBox::Yes;
        });
        FileDialog::setNextAnswer(path);
        f.window->execute(cmd::ImportPvh);
        // The question quotes the package title.
        QVERIFY(question.contains("\"Two\""));
        QCOMPARE(count_holidays(f.env.db()), 2 + added);
    }

    // A package imported while the window is open shows at once (the turn after the import) in
    // the list on show, whichever it is, in the month calendar's marks and in the status bar.
    void importWhileTheWindowIsOpenShowsEverywhere_data()
    {
        QTest::addColumn<int>("tab");
        QTest::newRow("soon list on show") << int(kTabSoon);
        QTest::newRow("holidays on show") << int(kTabHolidays);
    }
    void importWhileTheWindowIsOpenShowsEverywhere()
    {
        QFETCH(int, tab);
        Fixture f;
        const QDate today = appClock().today();
        delete_all_holidays(f.env.db());
        Holiday harvest;
        harvest.denumire = "Harvest day";
        harvest.tip = 1;
        // A holiday on today's month and day in year 2000, so it counts as coming up today.
        harvest.data = QDate(2000, today.month(), today.day());
        harvest.random = "-";
        insert_holiday(f.env.db(), harvest);
        const QString path = f.env.path("harvest.pvh");
        QCOMPARE(export_holiday_package(f.env.db(), path, "Harvest", 1252), PackageExport::Written);
        // The export is made first and the table emptied afterwards, so the window starts with
        // nothing to show and the import must bring the holiday back.
        delete_all_holidays(f.env.db());
        f.window->refresh_after_change();
        f.window->selectTab(tab);
        QCOMPARE(f.window->statusText(), QString("Nothing coming up"));
        QVERIFY(!f.window->calendar()->isMarked(today.day()));

        PackagePreviewDialog::setNextAction([](PackagePreviewDialog&) { return true; });
        FileDialog::setNextAnswer(path);
        f.window->execute(cmd::ImportPvh);
        // One turn of the event loop, because the window updates only on the turn after the
        // import.
        QCoreApplication::processEvents();

        QStringList shown;
        for (const ListRow& row : f.window->listHost()->content().rows)
            shown << row.name;
        QCOMPARE(f.window->listHost()->currentTab(), tab);
        QCOMPARE(shown, QStringList{"Harvest day"});
        QVERIFY(f.window->calendar()->isMarked(today.day()));
        QCOMPARE(f.window->calendar()->tooltipText(today.day()), QString("Harvest day"));
        // The status bar switches from "Nothing coming up" to a count of one.
        QCOMPARE(f.window->statusText(), QString("1 item coming up"));
    }

    // A package written in code page 1250 opened where the setting is still 1252: the preview shows
    // what each code page makes of it, and only the chosen reading is imported, only on Yes.
    void importPreviewsTheNamesInTheChosenCodePage_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes imports the 1250 reading") << true;
        QTest::newRow("no imports nothing") << false;
    }
    void importPreviewsTheNamesInTheChosenCodePage()
    {
        QFETCH(bool, yes);
        Fixture f;
        // The setting stays 1252 while the file is written in 1250, so the first reading of the
        // names is wrong.
        settings().code_page = 1252;
        delete_all_holidays(f.env.db());
        Holiday h;
        h.denumire = QString::fromUtf8("Ziua Naţională");
        h.data = QDate(2000, 12, 1);
        h.random = "-";
        const QString path = f.env.path("ro.pvh");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The package bytes are written directly with code page 1250, bypassing the export command
        // and its title prompt.
        file.write(write_holiday_package(QString::fromUtf8("Sărbători"), {h}, 1250).value());
        file.close();

        QStringList seen;
        PackagePreviewDialog::setNextAction([&](PackagePreviewDialog& dialog) {
            auto* names = child<QListWidget>(dialog, "holidayNames");
            seen << child<QLabel>(dialog, "question")->text() << names->item(0)->text();
            // Switching the code page in the open preview rereads the question and the names.
            dialog.setCodePage(1250);
            seen << child<QLabel>(dialog, "question")->text() << names->item(0)->text();
            // Nothing is written while the user looks.
            seen << QString::number(count_holidays(f.env.db()));
            return yes;
        });
        f.window->execute(cmd::ImportPvh, path);
        // Five entries: question and first name before the switch, the same two after it, then the
        // holiday count.
        QCOMPARE(seen.size(), 5);
        // ă is 0xE3 in 1250, which 1252 reads as ã; ţ is 0xFE, þ in 1252.
        QVERIFY2(seen[0].contains(QString::fromUtf8("\"Sãrbãtori\"")), qPrintable(seen[0]));
        QCOMPARE(seen[1], QString::fromUtf8("Ziua Naþionalã"));
        QVERIFY2(seen[2].contains(QString::fromUtf8("\"Sărbători\"")), qPrintable(seen[2]));
        QCOMPARE(seen[3], QString::fromUtf8("Ziua Naţională"));
        QCOMPARE(seen[4], QString("0"));
        const QList<Holiday> rows = read_holidays(f.env.db());
        QCOMPARE(rows.size(), yes ? 1 : 0);
        if (yes)
            QCOMPARE(rows[0].denumire, QString::fromUtf8("Ziua Naţională"));
        // Choosing 1250 in the preview leaves the code page setting at 1252.
        QCOMPARE(settings().code_page, 1252); // a choice for this package only
    }

    // A holiday the code page cannot carry is named in the refusal; the comma-below letters of a
    // Romanian keyboard are no reason to refuse in 1250.
    void exportRefusalNamesTheHoliday()
    {
        Fixture f;
        // 1250 with a name spelled with comma-below ț; the package must be written and read back
        // with the cedilla form ţ.
        settings().code_page = 1250;
        delete_all_holidays(f.env.db());
        f.addHoliday(QString::fromUtf8("Ziua Națională"));
        const QString good = f.env.path("ro.pvh");
        ArchiveDialogs::setNextText(QString::fromUtf8("Sărbători"));
        FileDialog::setNextAnswer(good);
        MessageBox::setNextAnswer(QMessageBox::Ok);
        f.window->execute(cmd::ExportPvh);
        QVERIFY(QFile::exists(good));
        QCOMPARE(load_holiday_package(good, 1250).value().holidays[0].denumire,
                 QString::fromUtf8("Ziua Naţională"));

        // A Cyrillic name, which code page 1250 cannot encode, so the export is refused and no
        // file is created.
        f.addHoliday(QString::fromUtf8("Рождество"));
        const QString bad = f.env.path("bad.pvh");
        ArchiveDialogs::setNextText("T");
        FileDialog::setNextAnswer(bad);
        MessageBox::setNextAnswer(QMessageBox::Ok);
        f.window->execute(cmd::ExportPvh);
        QVERIFY(!QFile::exists(bad));
        QVERIFY2(MessageBox::lastText().contains(QString::fromUtf8("\"Рождество\"")),
                 qPrintable(MessageBox::lastText()));
        // Restored so later tests start from 1252; it is reached only when every check above
        // passes.
        settings().code_page = 1252;
    }

    // A Romanian desktop's first start reads the shipped Romanian package with its letters intact.
    void romanianFirstStartImportsTheShippedPackageIntact()
    {
        Fixture f;
        // Both keys are removed so that the first-start choice must pick the language and code
        // page from the locale alone.
        remove_registry("language");
        remove_registry("code_page");
        choose_first_start_language(parse_locale_name("ro_RO.UTF-8"), paths::programDir());
        QCOMPARE(read_registry("language"), QString("romana"));
        QVERIFY(load_language(read_registry("language") + ".xml", nullptr));
        choose_code_page_from_language();
        // The Romanian language selects code page 1250 and stores it in the registry as text.
        QCOMPARE(settings().code_page, 1250);
        QCOMPARE(read_registry("code_page"), QString("1250"));

        // The package shipped in the program's pvh folder, read with the chosen code page.
        const QString path = QDir(paths::programFile("pvh")).filePath("romania.pvh");
        QCOMPARE(load_holiday_package(path, settings().code_page).value().title,
                 QString::fromUtf8("Sărbători legale în România"));
        delete_all_holidays(f.env.db());
        // importa_pvh is called directly with true, the same form silentImportAsksNothing uses
        // without any queued answer.
        QVERIFY(importa_pvh(f.window.get(), path, true));
        QStringList names;
        for (const Holiday& h : read_holidays(f.env.db()))
            names << h.denumire;
        for (const char* expected : {"Ziua Naţională a României", "Paştele ortodox",
                                     "Sfântul Ioan Botezătorul", "Crăciunul", "Ziua Internaţională a Femeii"})
            QVERIFY2(names.contains(QString::fromUtf8(expected)), expected);
        // Restores the English texts and code page 1252 for the tests that follow.
        settings().code_page = 1252;
        QVERIFY(load_language("english.xml", nullptr));
    }

    void invalidPackageSaysSoAndAddsNothing()
    {
        Fixture f;
        const QString path = f.env.path("bad.pvh");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A short byte string that the loader must reject; the message names the file and nothing
        // is added.
        file.write("PVH1!123456");
        file.close();
        const int before = count_holidays(f.env.db());
        MessageBox::setNextAnswer(QMessageBox::Ok);
        f.window->execute(cmd::ImportPvh, path);
        QVERIFY(MessageBox::lastText().contains("is not a valid Pinvara holiday package"));
        QVERIFY(MessageBox::lastText().contains(path));
        QCOMPARE(count_holidays(f.env.db()), before);
    }

    // A FIFO chosen in the import dialog is refused with a message and never opened.
    void fifoChosenInTheDialogIsRefusedWithoutBeingOpened()
    {
        Fixture f;
        const QString fifo = f.env.path("pipe.pvh");
        // A named pipe is created at a .pvh path; fifo_was_opened runs the command and reports
        // whether anything opened the pipe.
        QVERIFY(test::make_fifo(fifo));
        const int before = count_holidays(f.env.db());
        FileDialog::setNextAnswer(fifo);
        MessageBox::setNextAnswer(QMessageBox::Ok);
        QVERIFY(!test::fifo_was_opened(fifo, [&] { f.window->execute(cmd::ImportPvh); }));
        QVERIFY(
            MessageBox::lastText().contains(lang("err_fisier_neregulat").section(QChar('*'), 1).trimmed()));
        QVERIFY(MessageBox::lastText().contains(fifo));
        QCOMPARE(count_holidays(f.env.db()), before);
    }

    void silentImportAsksNothing()
    {
        // A bare environment with no main window: a null parent and true make the import run
        // without a question, and a missing file returns false.
        test::TestEnvironment env;
        Holiday h;
        h.denumire = "Solo";
        h.random = "-";
        insert_holiday(env.db(), h);
        const QString path = env.path("solo.pvh");
        QCOMPARE(export_holiday_package(env.db(), path, "Solo", 1252), PackageExport::Written);
        const int before = count_holidays(env.db());
        // No answer is given in advance: a question would show a modal box and hang the test.
        QVERIFY(importa_pvh(nullptr, path, true));
        QCOMPARE(count_holidays(env.db()), before + 1);
        QVERIFY(!importa_pvh(nullptr, env.path("missing.pvh"), true));
    }
};

// The moc include is needed because the Q_OBJECT test class is declared in this .cpp file.
QTEST_MAIN(HolidayPackageCommandsTest)
#include "holiday_package_commands_qtest.moc"
