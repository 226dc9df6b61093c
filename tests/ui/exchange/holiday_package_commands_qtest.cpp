#include "core/language.h"
#include "core/session.h"
#include "exchange/holiday_package_file.h"
#include "records/holiday.h"
#include "support/fifo_watch.h"
#include "support/test_environment.h"
#include "ui/exchange/archive_dialogs.h"
#include "ui/exchange/archive_feature.h"
#include "ui/exchange/holiday_package_commands.h"
#include "ui/main/command_table.h"
#include "ui/main/form0.h"
#include "ui/main/message_box.h"

#include <QFile>
#include <QtTest>

#include <memory>

using namespace pinvara;

namespace {

// A user environment with the English texts and a loaded main window that has the archive
// feature's commands.
struct Fixture {
    test::TestEnvironment env;
    std::unique_ptr<Form0> window;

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
        window->load(SessionStart());
    }
    ~Fixture()
    {
        window.reset();
        Form0::setScreenSizeOverride(QSize());
        Form0::setTrayAvailability({});
        Form0::setProgramEndHandler({});
    }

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
        const QString path = f.env.path("out"); // the extension is added
        ArchiveDialogs::setNextText("Spring");
        ArchiveDialogs::setNextFileName(path);
        MessageBox::setNextAnswer(QMessageBox::Ok);
        f.window->execute(cmd::ExportPvh);
        const HolidayPackage package = load_holiday_package(path + ".pvh", 1252).value();
        QCOMPARE(package.title, QString("Spring"));
        QCOMPARE(package.holidays.size(), 1);
        QVERIFY(MessageBox::lastText().contains(path + ".pvh"));
    }

    void exportWithEmptyTitleMakesNoFile()
    {
        Fixture f;
        const QString path = f.env.path("none.pvh");
        ArchiveDialogs::setNextText(QString());
        ArchiveDialogs::setNextFileName(path); // must not be asked for
        f.window->execute(cmd::ExportPvh);
        QVERIFY(!QFile::exists(path));
        // The file name given in advance is still waiting: take it back out.
        QCOMPARE(ArchiveDialogs::openFileName(nullptr, QString()), path);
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
        QCOMPARE(export_holiday_package(f.env.db(), path, "Two", 1252), PackageExport::Written);
        MessageBox::setNextAnswer(QMessageBox::StandardButton(answer));
        ArchiveDialogs::setNextFileName(path);
        f.window->execute(cmd::ImportPvh);
        QVERIFY(MessageBox::lastText().contains("\"Two\""));
        QCOMPARE(count_holidays(f.env.db()), 2 + added);
    }

    void invalidPackageSaysSoAndAddsNothing()
    {
        Fixture f;
        const QString path = f.env.path("bad.pvh");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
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
        QVERIFY(test::make_fifo(fifo));
        const int before = count_holidays(f.env.db());
        ArchiveDialogs::setNextFileName(fifo);
        MessageBox::setNextAnswer(QMessageBox::Ok);
        QVERIFY(!test::fifo_was_opened(fifo, [&] { f.window->execute(cmd::ImportPvh); }));
        QVERIFY(
            MessageBox::lastText().contains(lang("err_fisier_neregulat").section(QChar('*'), 1).trimmed()));
        QVERIFY(MessageBox::lastText().contains(fifo));
        QCOMPARE(count_holidays(f.env.db()), before);
    }

    void silentImportAsksNothing()
    {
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

QTEST_MAIN(HolidayPackageCommandsTest)
#include "holiday_package_commands_qtest.moc"
