// The online services and help as a user meets them: the check for a newer version after the main
// window has loaded (against a local HTTP server), the forced check, the tips, about, help centre
// and feedback windows, and the manual on F1.
#include "online/local_http_server.h"
#include "ui/main/main_window_fixture.h"

#include "core/registry.h"
#include "core/settings.h"
#include "core/version.h"
#include "records/usage_time.h"
#include "ui/main/command_table.h"
#include "ui/main/message_box.h"
#include "ui/main/side_panel.h"
#include "ui/online/about_window.h"
#include "ui/online/feedback_window.h"
#include "ui/online/help_centre_window.h"
#include "ui/online/last_version_window.h"
#include "ui/online/online_feature.h"
#include "ui/online/online_services.h"
#include "ui/online/tip_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>

using namespace pinvara;
using namespace pinvara::test;

namespace {
// A version answer newer than the running build, whose download address is on a different host
// from the local server; the download test relies on that host difference.
const QByteArray kNewer = "<APPLICATION><CURRENTVERSION>9.1.0</CURRENTVERSION>"
                          "<DOWNLOAD>https://elsewhere.example/setup.exe</DOWNLOAD></APPLICATION>";

// Returns the first visible top-level widget with the given object name, or null; hidden windows
// of that name are skipped, so a closed window does not count.
QWidget* top_level(const char* name)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String(name) && widget->isVisible())
            return widget;
    }
    return nullptr;
}

// Closes every top-level window named with "frm_", then delivers pending deferred deletes so
// windows deleted on close are gone before the next test looks for them.
void close_top_levels()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName().startsWith(QLatin1String("frm_")))
            widget->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

class OnlineWindowsTest : public QObject {
    Q_OBJECT
private slots:
    // Installed once for the whole run, before any fixture builds a main window.
    void initTestCase() { install_online_feature(); }

    // Each test gets a fresh fixture and local server, with settings that point both the site and
    // the update address at that server.
    void init()
    {
        fixture = std::make_unique<MainWindowFixture>();
        server = std::make_unique<LocalHttpServer>();
        settings().verifica_vers_noua = true;
        settings().trimite_statisitici = false;
        settings().afiseaza_tooltip = false;
        settings().link_site = server->base();
        settings().link_update = server->base() + "ver.php";
        // Thirty days since the last check is past the seven-day rule, so a check at load goes
        // ahead unless a test moves this date.
        settings().ultima_verificare_update = QDateTime::currentDateTime().addDays(-30);
        settings().ultima_versiune_disp = "0";
        // The first start's question is answered unless a test asks it again.
        write_registry("statistici_intrebate", "True");
    }
    // Windows are closed before the server and fixture go, so no window outlives the objects it
    // was built against.
    void cleanup()
    {
        close_top_levels();
        server.reset();
        fixture.reset();
    }

    // Only builds the window without loading it, and expects each online command to be enabled
    // already.
    void commandsOfTheOnlineServicesAreLive()
    {
        Form0& window = fixture->create();
        for (int id : {cmd::CheckUpdates, cmd::HelpFile, cmd::Tips, cmd::About, cmd::Feedback,
                       cmd::VideoTutorial, cmd::HelpCentre, cmd::DownloadPvh, cmd::BugReport})
            QVERIFY2(window.isCommandEnabled(id), qPrintable(QString::number(id)));
    }

    void aNewerVersionAfterLoadOpensTheWindowAndTheStatusSaysSo()
    {
        // Serves kNewer for the version path; paths with no answer set are expected to give 404,
        // as the forced-failure test relies on.
        server->setAnswer("/ver.php", {200, kNewer, {}, false});
        Form0& window = fixture->createAndLoad();
        QSignalSpy done(OnlineServices::of(window), &OnlineServices::updateCheckDone);
        QVERIFY(done.wait(20000));
        // With trimite_statisitici off, the one request carries x=nostats and nothing else.
        QCOMPARE(server->targets, QStringList{"/ver.php?x=nostats"});
        QCOMPARE(window.sidePanel()->itemText("TXUP"), QString("Version 9.1.0 is available."));
        QCOMPARE(read_registry("ultima_versiune_disp"), QString("9.1.0"));
        auto* found = qobject_cast<LastVersionWindow*>(top_level("frm_lastversion"));
        QVERIFY(found);
        // The expected label shows 9.1.0 from the answer as "9.01   (build 0)": the second number
        // padded to two digits after the first, and the third as the build.
        QCOMPARE(found->findChild<QLabel*>("lb_vers_ultima")->text(), QString("<b>9.01   (build 0)</b>"));
        // Download warns first, then opens only a page of the site: the document's address is
        // on another host.
        MessageBox::setNextAnswer(QMessageBox::Ok);
        found->findChild<QPushButton*>("lastversion_download")->click();
        QCOMPARE(MessageBox::lastText(), lang("msg_warning_update"));
        // Only the site's base address is opened, not the setup.exe link from the answer.
        QTRY_COMPARE(fixture->openedLinks(), QStringList{server->base()});
    }

    void theCheckRunsOncePerRunAndKeepsTheSevenDayRule()
    {
        server->setAnswer(
            "/ver.php", {200, "<APPLICATION><CURRENTVERSION>1.0</CURRENTVERSION></APPLICATION>", {}, false});
        // Two days is within the seven-day rule, so loading makes no request and logs why; the log
        // line is matched with its day count.
        settings().ultima_verificare_update = QDateTime::currentDateTime().addDays(-2);
        Form0& window = fixture->createAndLoad();
        // Gives a check at load time the chance to reach the server before asserting that none
        // did.
        QTest::qWait(200);
        QVERIFY(server->targets.isEmpty());
        QVERIFY(fixture->env.logText().contains("n-au trecut decat 2 zile de la ultima"));
        // The forced run (command 46) checks at once and says there is nothing newer.
        QSignalSpy done(OnlineServices::of(window), &OnlineServices::updateCheckDone);
        MessageBox::setNextAnswer(QMessageBox::Ok);
        // A forced check ignores the seven-day rule and reports in a message box, answered Ok
        // ahead of time.
        window.execute(cmd::CheckUpdates);
        QVERIFY(done.wait(20000));
        QCOMPARE(server->targets.size(), 1);
        QCOMPARE(MessageBox::lastText(), lang("msg_noup_verificare_fortata"));
        QCOMPARE(window.sidePanel()->itemText("TXUP"), lang("nu_sunt_updateuri"));
        // Version 1.0 is not newer, so the stored last available version stays "0".
        QCOMPARE(read_registry("ultima_versiune_disp"), QString("0"));
    }

    void aForcedRunThatFailsSaysSo()
    {
        settings().verifica_vers_noua = false; // no check at load
        Form0& window = fixture->createAndLoad();
        QSignalSpy done(OnlineServices::of(window), &OnlineServices::updateCheckDone);
        MessageBox::setNextAnswer(QMessageBox::Ok);
        window.execute(cmd::CheckUpdates); // the server answers 404
        QVERIFY(done.wait(20000));
        QCOMPARE(MessageBox::lastText(), lang("msg_err_verificare_fortata"));
        // A failed check stores -1 as the last available version, and the side panel reports
        // updates as disabled.
        QCOMPARE(read_registry("ultima_versiune_disp"), QString("-1"));
        QCOMPARE(window.sidePanel()->itemText("TXUP"), lang("update_disabled"));
    }

    void startedWithTheDesktopTheCheckWaitsForTheWindow()
    {
        server->setAnswer("/ver.php", {200, kNewer, {}, false});
        // A desktop start with minimize on leaves the window hidden, and the check is expected to
        // wait until the window is shown.
        settings().minimize = true;
        SessionStart start;
        start.startupWord = true;
        start.arguments = QStringList{"startup"};
        Form0& window = fixture->createAndLoad(start);
        QVERIFY(!window.isVisible());
        QTest::qWait(200);
        QVERIFY(server->targets.isEmpty());
        QSignalSpy done(OnlineServices::of(window), &OnlineServices::updateCheckDone);
        // Showing the window releases the held check, which then makes exactly one request.
        window.showMainWindow();
        QVERIFY(done.wait(20000));
        QCOMPARE(server->targets.size(), 1);
    }

    void theFirstStartAsksAboutUsageFiguresWithNoTheDefault_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("send");
        QTest::newRow("yes") << int(QMessageBox::Yes) << true;
        QTest::newRow("no") << int(QMessageBox::No) << false;
    }
    void theFirstStartAsksAboutUsageFiguresWithNoTheDefault()
    {
        QFETCH(int, answer);
        QFETCH(bool, send);
        write_registry("statistici_intrebate", "False");
        settings().verifica_vers_noua = false;
        // The answer is queued before loading because the question is asked while the window
        // loads.
        MessageBox::setNextAnswer(QMessageBox::StandardButton(answer));
        fixture->createAndLoad();
        QTRY_COMPARE(read_registry("statistici_intrebate"), QString("True"));
        QCOMPARE(MessageBox::lastText(), lang("msg_statistici_intrebare"));
        // No is the default button, so pressing Enter declines.
        QCOMPARE(MessageBox::lastDefaultButton(), QMessageBox::No);
        QCOMPARE(settings().trimite_statisitici, send);
        QCOMPARE(read_registry("trimite_statisitici"), QString(send ? "True" : "False"));
        // Asked once: the next start does not ask again.
        MessageBox::setNextAnswer(QMessageBox::Ok);
        // This box takes the queued Ok and sets the last text to "other"; if the second load asked
        // again, the last text would change and the queued No would be used.
        MessageBox::information(nullptr, "other");
        MessageBox::setNextAnswer(QMessageBox::No);
        fixture->createAndLoad();
        QTest::qWait(100);
        QCOMPARE(MessageBox::lastText(), QString("other"));
        // Uses up the No still queued, so it cannot answer a box in a later test.
        MessageBox::information(nullptr, "takes the answer left");
    }

    void theOpenQuestionHoldsNothingUpAndTheTipsWaitForIt()
    {
        write_registry("statistici_intrebate", "False");
        settings().verifica_vers_noua = false;
        settings().afiseaza_tooltip = true;
        // The load returns with the question still open, so the test can find the box and check
        // that the tips wait behind it.
        fixture->createAndLoad();
        QMessageBox* box = nullptr;
        // Polls until a visible message box exists and keeps it in box; the lambda returns null
        // while none is shown.
        QTRY_VERIFY((box = [] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* found = qobject_cast<QMessageBox*>(widget); found && found->isVisible())
                    return found;
            }
            return static_cast<QMessageBox*>(nullptr);
        }()));
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
        QVERIFY(!top_level("frm_tooltip"));
        // Only after the answer do the tips appear, and the No is saved to the registry.
        box->button(QMessageBox::No)->click();
        QTRY_VERIFY(top_level("frm_tooltip"));
        QCOMPARE(read_registry("statistici_intrebate"), QString("True"));
        QCOMPARE(read_registry("trimite_statisitici"), QString("False"));
        settings().afiseaza_tooltip = false;
    }

    void nothingIsSentBeforeTheAnswer()
    {
        server->setAnswer("/ver.php", {200, kNewer, {}, false});
        // As an installation whose setting says yes but which was never asked.
        write_registry("statistici_intrebate", "False");
        // The setting says yes but statistici_intrebate is False, so no figures may be sent until
        // the question is answered.
        settings().trimite_statisitici = true;
        settings().verifica_vers_noua = false;
        settings().minimize = true;
        SessionStart start;
        start.startupWord = true;
        start.arguments = QStringList{"startup"};
        Form0& window = fixture->createAndLoad(start);
        QVERIFY(!window.isVisible());
        QSignalSpy done(OnlineServices::of(window), &OnlineServices::updateCheckDone);
        // This forced check runs while the window is hidden and before any question, so its
        // request must still say nostats and the question must stay unasked.
        window.execute(cmd::CheckUpdates);
        QVERIFY(done.wait(20000));
        QCOMPARE(server->targets, QStringList{"/ver.php?x=nostats"});
        QCOMPARE(read_registry("statistici_intrebate"), QString("False"));
        // Closes the forced check's result box before the question appears.
        close_top_levels();

        // The question comes with the window; after a yes the figures go with the next check.
        MessageBox::setNextAnswer(QMessageBox::Yes);
        // Showing the window brings the question, answered yes from the queue.
        window.showMainWindow();
        QTRY_COMPARE(read_registry("statistici_intrebate"), QString("True"));
        window.execute(cmd::CheckUpdates);
        QVERIFY(done.wait(20000));
        QCOMPARE(server->targets.size(), 2);
        const QString query = QUrl::fromPercentEncoding(server->targets[1].toLatin1());
        // After the yes, the second request carries the figures: 16 tildes, so 17 fields, ending
        // in "en" and the installation id from the registry.
        QVERIFY2(query.startsWith("/ver.php?x=") && query.count('~') == 16, qPrintable(query));
        QVERIFY(query.endsWith("~en~" + read_registry("id_instalare")));
        settings().minimize = false;
    }

    void theUpdateBoxSaysCheckingUntilACheckHasAnswered()
    {
        server->setAnswer(
            "/ver.php", {200, "<APPLICATION><CURRENTVERSION>1.0</CURRENTVERSION></APPLICATION>", {}, false});
        // An empty last version is what a first start has, and the side panel then shows the
        // checking text until the answer arrives.
        settings().ultima_versiune_disp.clear(); // as at the first start
        Form0& window = fixture->createAndLoad();
        QCOMPARE(window.sidePanel()->itemText("TXUP"), lang("verificare_versiune_in_curs"));
        QSignalSpy done(OnlineServices::of(window), &OnlineServices::updateCheckDone);
        QVERIFY(done.wait(20000));
        QCOMPARE(window.sidePanel()->itemText("TXUP"), lang("nu_sunt_updateuri"));
    }

    void tipsWithoutANotificationAreaDoNotSendTheUserThere_data()
    {
        QTest::addColumn<int>("tip");
        QTest::addColumn<bool>("tray");
        QTest::addColumn<QString>("key");
        QTest::newRow("tip 1, tray") << 1 << true << "tip_01";
        QTest::newRow("tip 1, no tray") << 1 << false << "tip_01_fara_tray";
        QTest::newRow("tip 2, no tray") << 2 << false << "tip_02_fara_tray";
        // Tip 3 has no no-tray variant, so the plain key is expected.
        QTest::newRow("tip 3, no tray: no variant") << 3 << false << "tip_03";
    }
    void tipsWithoutANotificationAreaDoNotSendTheUserThere()
    {
        QFETCH(int, tip);
        QFETCH(bool, tray);
        QFETCH(QString, key);
        // Without a tray, tipText gives the "_fara_tray" key of a tip where the rows expect one,
        // and the plain key otherwise.
        QCOMPARE(TipWindow::tipText(tip, tray), lang(key));
        // Checked in both languages: no variant without a tray names it.
        for (const char* file : {"english.xml", "romana.xml"}) {
            QString error;
            // Each language file is loaded in turn, and every tip's no-tray text must contain
            // neither searched word.
            QVERIFY(load_language(file, &error));
            for (int i = 1; i <= TipWindow::tipCount(); ++i) {
                const QString text = TipWindow::tipText(i, false);
                QVERIFY2(!text.contains("tray") && !text.contains("bara de sistem"), qPrintable(text));
            }
        }
        QString error;
        // Restores the English table so later tests compare against it.
        QVERIFY(load_language("english.xml", &error));
    }

    void theTipsWindowFollowsTheTray()
    {
        // Tray availability is set through Form0 itself rather than one window; it is turned off
        // before building and back on at the end so later tests see a tray.
        Form0::setTrayAvailability([] { return false; });
        Form0& window = fixture->createAndLoad();
        TipWindow* tips = OnlineServices::of(window)->showTips();
        tips->showTip(1);
        QCOMPARE(tips->findChild<QLabel*>("lb_tip")->text(), lang("tip_01_fara_tray"));
        Form0::setTrayAvailability([] { return true; });
    }

    void tipKeysHaveTwoDigitsBelowTenAndNextWrapsToTheFirst()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath("tips.xml"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A language file with tip_total 12 and twelve tips whose keys come from tipKey itself, so
        // the table holds whatever tipKey returns.
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><languagefile><language><name>T</name>"
                         "</language><strings><item><k>tip_total</k><t>12</t></item>";
        for (int i = 1; i <= 12; ++i)
            xml += QStringLiteral("<item><k>%1</k><t>tip number %2</t></item>")
                       .arg(TipWindow::tipKey(i))
                       .arg(i)
                       .toUtf8();
        file.write(xml + "</strings></languagefile>");
        file.close();
        QVERIFY(languageTable().load(file.fileName()));
        const QStringList keys{"tip_01", "tip_02", "tip_03", "tip_04", "tip_05", "tip_06",
                               "tip_07", "tip_08", "tip_09", "tip_10", "tip_11", "tip_12"};
        // Keys have two digits: 1 gives tip_01, 10 gives tip_10.
        for (int i = 1; i <= 12; ++i)
            QCOMPARE(TipWindow::tipKey(i), keys[i - 1]);
        TipWindow tips({});
        QCOMPARE(TipWindow::tipCount(), 12);
        // A fresh window shows some tip in the range 1 to 12, not a fixed one.
        QVERIFY(tips.shownTip() >= 1 && tips.shownTip() <= 12);
        tips.showTip(12);
        tips.findChild<QPushButton*>("tip_next_tip")->click();
        // Next after the last tip, 12, wraps to 1.
        QCOMPARE(tips.shownTip(), 1);
        QCOMPARE(tips.findChild<QLabel*>("lb_tip")->text(), QString("tip number 1"));
        // Back to English for later tests.
        QVERIFY(load_language("english.xml", nullptr));
    }

    void theDontShowBoxIsSavedWhenTheTipsClose()
    {
        settings().afiseaza_tooltip = true;
        Form0& window = fixture->createAndLoad();
        // Shown at start, as the setting asks.
        QTRY_VERIFY(top_level("frm_tooltip"));
        auto* tips = qobject_cast<TipWindow*>(top_level("frm_tooltip"));
        // The tip shown at start has a text in the loaded table.
        QVERIFY(!lang(TipWindow::tipKey(tips->shownTip())).isEmpty());
        tips->findChild<QCheckBox*>("ck_dontdisplay")->setChecked(true);
        tips->findChild<QPushButton*>("tip_close")->click();
        // Closing saves the checked box: the setting and its registry copy both turn off.
        QVERIFY(!settings().afiseaza_tooltip);
        QCOMPARE(read_registry("afiseaza_tooltip"), QString("False"));
        // Opening from the tray does not offer them again in this run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The tray's request is expected to show nothing now that tips are off for this run.
        emit window.tipWindowRequested();
        QVERIFY(!top_level("frm_tooltip"));
        // Alt+F1 shows them again.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Alt+F1 opens the tips even with the setting off; the window must be active to receive
        // the key.
        QTest::keyClick(&window, Qt::Key_F1, Qt::AltModifier);
        QTRY_VERIFY(top_level("frm_tooltip"));
    }

    void aboutShowsTheVersionUsageAndDataAndHidesTheMainWindow()
    {
        settings().verifica_vers_noua = false;
        // 90000 is expected to read as 25 hours, which the about window shows as "1 day 1 hour".
        insert_usage_day(fixture->env.db(), UsageDay{QDate(2026, 1, 1), 90000, 0});
        Form0& window = fixture->createAndLoad();
        QVERIFY(window.isVisible());
        window.execute(cmd::About);
        auto* about = qobject_cast<AboutWindow*>(top_level("frm_about"));
        QVERIFY(about);
        // About hides the main window while it is open; closing it brings the window back.
        QVERIFY(!window.isVisible());
        QCOMPARE(about->usageTimeText(), QString("You have used Pinvara for 1 day 1 hour."));
        QVERIFY(about->versionText().startsWith("Version "));
        // The build shown is expected to be app_version from its third dot-separated part on.
        QVERIFY(about->versionText().endsWith(" (build " + app_version().section('.', 2) + ")"));
        // The data size is awaited because it may fill in after the window opens; either unit is
        // accepted.
        QTRY_VERIFY(about->dataSizeText().endsWith(" KB.") || about->dataSizeText().endsWith(" MB."));
        about->findChild<QPushButton*>("bt_inchide")->click();
        QTRY_VERIFY(window.isVisible());
    }

    void f1OpensTheManualInTheBrowser()
    {
        settings().verifica_vers_noua = false;
        Form0& window = fixture->createAndLoad();
        // The fake opener is reached through the desktop's handler of local files.
        QDesktopServices::setUrlHandler("file", &opener, "open");
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_F1);
        // Removed right after the key press, so no later test sends local files to opener.
        QDesktopServices::unsetUrlHandler("file");
        QTRY_COMPARE(fixture->openedLinks().size(), 1);
        const QString link = fixture->openedLinks().first();
        QVERIFY2(link.startsWith("file://") && link.endsWith("/help/en/index.html"), qPrintable(link));
        // The link must name a file that exists on disk.
        QVERIFY(QFileInfo::exists(QUrl(link).toLocalFile()));
    }

    void helpCentreOptionsOpenTheirPages()
    {
        settings().verifica_vers_noua = false;
        Form0& window = fixture->createAndLoad();
        window.execute(cmd::HelpCentre);
        auto* centre = qobject_cast<HelpCentreWindow*>(top_level("frm_helpcenter"));
        QVERIFY(centre);
        // One click per option in this order; the four links below are checked in the same order.
        for (auto option : {HelpCentreWindow::Question, HelpCentreWindow::Tell, HelpCentreWindow::Bug,
                            HelpCentreWindow::Suggest}) {
            centre->choose(option);
            centre->findChild<QPushButton*>("helpcenter_button")->click();
        }
        QTRY_COMPARE(fixture->openedLinks().size(), 4);
        const QStringList links = fixture->openedLinks();
        QCOMPARE(links[0], server->base() + "feedback");
        QCOMPARE(links[1], server->base() + "friend.php");
        // The bug page carries the installation id from the registry.
        QCOMPARE(links[2], server->base() + "bug/bug.php?h=" + read_registry("id_instalare"));
        QVERIFY(links[3].startsWith(server->base() + "fb.php?sessid="));
        // The Tip option opens the tips window rather than a page.
        centre->choose(HelpCentreWindow::Tip);
        centre->findChild<QPushButton*>("helpcenter_button")->click();
        QVERIFY(top_level("frm_tooltip"));
    }

    void theSchedulersFeedbackRequestShowsTheWindowInDaytimeOnly()
    {
        settings().verifica_vers_noua = false;
        Form0& window = fixture->createAndLoad();
        const auto& request = window.feedbackRequest();
        // Both the hour check and the show callback must be set.
        QVERIFY(request.hourAllows && request.show);
        const QDate day(2026, 5, 20);
        // Allowed from 10:00 through 19:59; 9:59, 20:00 and 2:00 are refused.
        QVERIFY(!request.hourAllows(QDateTime(day, QTime(9, 59))));
        QVERIFY(request.hourAllows(QDateTime(day, QTime(10, 0))));
        QVERIFY(request.hourAllows(QDateTime(day, QTime(19, 59))));
        QVERIFY(!request.hourAllows(QDateTime(day, QTime(20, 0))));
        QVERIFY(!request.hourAllows(QDateTime(day, QTime(2, 0))));
        // The window comes after the request has returned, and the answer is kept.
        bool seen = false;
        // Fires 300 ms later from the event loop that QTRY_VERIFY runs, finds the feedback window
        // and answers No.
        QTimer::singleShot(300, [&seen] {
            if (auto* shown = top_level("frm_feedback")) {
                seen = true;
                shown->findChild<QPushButton*>("feedback_but_nu")->click();
            }
        });
        request.show();
        QTRY_VERIFY(seen);
        // Even a No marks feedback as asked.
        QVERIFY(settings().feedback);
    }

    void feedbackIsAskedOnceAndYesOpensThePage()
    {
        bool opened = false;
        // The callback stands for opening the page and must run only on Yes.
        FeedbackWindow feedback([&opened] { opened = true; });
        feedback.show();
        feedback.findChild<QPushButton*>("feedback_but_nu")->click();
        QVERIFY(settings().feedback);
        QCOMPARE(read_registry("feedback"), QString("True"));
        QVERIFY(!opened);
        // Cleared so the second window asks again.
        settings().feedback = false;
        FeedbackWindow again([&opened] { opened = true; });
        again.show();
        again.findChild<QPushButton*>("feedback_but_da")->click();
        QVERIFY(opened);
        QVERIFY(settings().feedback);
    }

private:
    // Built in init and destroyed in cleanup, so each test starts with a fresh main window and
    // server.
    std::unique_ptr<MainWindowFixture> fixture;
    std::unique_ptr<LocalHttpServer> server;
    // Target for local-file opens in the F1 test; it lives as long as the test object.
    XdgOpenHandler opener;
};

QTEST_MAIN(OnlineWindowsTest)
#include "online_windows_qtest.moc"
#include "ui/main/moc_main_window_fixture.cpp"
