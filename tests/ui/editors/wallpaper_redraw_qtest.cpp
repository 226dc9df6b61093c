// The wallpaper calendar driven from the main window: command 15, the refresh after a change, the
// run on a worker thread and the message of a missing picture, over GNOME's real settings tool.
#include "options_window_fixture.h"

#include "core/registry.h"
#include "core/settings.h"
#include "ui/editors/options_feature.h"
#include "ui/editors/wallpaper_redraw.h"
#include "ui/main/command_registry.h"
#include "ui/main/command_table.h"
#include "ui/main/message_box.h"
#include "wallpaper/wallpaper_run.h"

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSignalSpy>
#include <QUrl>
#include <QtTest>

using namespace pinvara;
using namespace pinvara::test;

namespace {

// A contact whose birthday is today, so that it is due.
void addContact(Database& db, const QString& name)
{
    // The birthday keeps today's month and day. 2000 is a leap year, so a run on 29 February still
    // gives a valid date.
    const QDate today = QDate::currentDate();
    const QDate stored(2000, today.month(), today.day());
    db.run(QStringLiteral(
               "INSERT INTO nume (nume, mail, data, alarma, an, aniversare) VALUES (?, ?, ?, ?, ?, ?)"),
           name, QStringLiteral("-"), stored, stored, QStringLiteral("1990"), true);
}

} // namespace

// init gives each test a fresh window fixture and a user picture set as the desktop picture. The
// GNOME settings file lives in config_ for the whole run.
class WallpaperRedrawTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void command_draws_on_a_worker_and_sets_the_desktop_picture();
    void command_follows_the_setting();
    void refresh_after_a_change_redraws_only_what_changed();
    void missing_picture_is_told_and_switches_the_wallpaper_off();
    void start_with_the_setting_off_puts_the_users_picture_back();

private:
    // Waits for the runs asked so far (and the one at load) to end.
    QList<WallpaperOutcome::Result> drain(WallpaperRedraw* redraw, QSignalSpy& spy);

    std::unique_ptr<OptionsWindowFixture> fixture_;
    QTemporaryDir config_;
    QString userPicture_;
};

// The options feature is installed before any window is made. The settings tool is pointed at the
// temporary directory so the user's real desktop settings are not touched.
void WallpaperRedrawTest::initTestCase()
{
    install_options_feature();
    use_gnome_keyfile_settings(config_.path());
}

// A 1600×1200 picture is written and set as the desktop picture. It is the picture the calendar is
// drawn over and the one a restore must put back.
void WallpaperRedrawTest::init()
{
    fixture_ = std::make_unique<OptionsWindowFixture>();
    userPicture_ = fixture_->env.path("sunset.png");
    QImage photo(1600, 1200, QImage::Format_RGB32);
    photo.fill(qRgb(30, 60, 90));
    QVERIFY(photo.save(userPicture_));
    QVERIFY(set_gsettings_picture(userPicture_));
}

// Destroying the fixture ends the window and its environment, so the next test loads from scratch.
void WallpaperRedrawTest::cleanup()
{
    fixture_.reset();
}

// processEvents first lets a run queued by the last call start. It then waits in 200 ms steps, up
// to 100 of them (20 s), while a run is busy. The first argument of every finished signal is
// collected, and the spy is cleared so the next drain sees only newer runs.
QList<WallpaperOutcome::Result> WallpaperRedrawTest::drain(WallpaperRedraw* redraw, QSignalSpy& spy)
{
    QCoreApplication::processEvents();
    for (int i = 0; i < 100 && redraw->busy(); ++i)
        spy.wait(200);
    QList<WallpaperOutcome::Result> results;
    for (const QList<QVariant>& arguments : spy)
        results << arguments.at(0).value<WallpaperOutcome::Result>();
    spy.clear();
    return results;
}

// Loading with the setting on already draws once. The desktop picture becomes the composed file,
// at 800×600.
void WallpaperRedrawTest::command_draws_on_a_worker_and_sets_the_desktop_picture()
{
    settings().wallpaper = true;
    Form0& window = fixture_->createAndLoad();
    auto* redraw = window.findChild<WallpaperRedraw*>();
    QVERIFY(redraw);
    QSignalSpy spy(redraw, &WallpaperRedraw::finished);
    QVERIFY(drain(redraw, spy).contains(WallpaperOutcome::Result::Drawn));
    const WallpaperFiles files = wallpaper_files(settings().user_dir);
    QCOMPARE(gsettings_picture(), files.composed);
    QCOMPARE(QImage(files.composed).size(), QSize(800, 600));

    // The wait makes a rewrite leave a later modification time than this one.
    const QDateTime before = QFileInfo(files.composed).lastModified();
    QTest::qWait(20);
    QVERIFY(window.isCommandEnabled(cmd::DrawWallpaper));
    window.execute(cmd::DrawWallpaper);
    // The command returns at once: the run goes on in its worker while the window's loop serves.
    QVERIFY(redraw->busy());
    // No finished signal has arrived yet, which shows the run did not end inside execute.
    QCOMPARE(spy.count(), 0);
    QCOMPARE(drain(redraw, spy), QList<WallpaperOutcome::Result>{WallpaperOutcome::Result::Drawn});
    QVERIFY(QFileInfo(files.composed).lastModified() > before);
    QVERIFY(fixture_->env.logText().contains("Schimbat wallpaper"));
}

// The command is always registered. Its enabled state reads the setting when asked, so switching
// the setting takes effect without a reload.
void WallpaperRedrawTest::command_follows_the_setting()
{
    settings().wallpaper = false;
    Form0& window = fixture_->createAndLoad();
    QVERIFY(window.commands().contains(cmd::DrawWallpaper));
    QVERIFY(!window.commands().isEnabled(cmd::DrawWallpaper));
    settings().wallpaper = true;
    QVERIFY(window.commands().isEnabled(cmd::DrawWallpaper));
}

// The first drain takes the run from load. A refresh with nothing changed gives Unchanged and its
// log line. A contact due today changes the input, so the next refresh draws.
void WallpaperRedrawTest::refresh_after_a_change_redraws_only_what_changed()
{
    settings().wallpaper = true;
    Form0& window = fixture_->createAndLoad();
    auto* redraw = window.findChild<WallpaperRedraw*>();
    QSignalSpy spy(redraw, &WallpaperRedraw::finished);
    drain(redraw, spy);
    window.refresh_after_change();
    QCOMPARE(drain(redraw, spy), QList<WallpaperOutcome::Result>{WallpaperOutcome::Result::Unchanged});
    QVERIFY(
        fixture_->env.logText().contains("Nu s-a schimbat wallpaperul deoarece cheia de control e aceeasi"));

    addContact(fixture_->env.db(), "Ana Pop");
    window.refresh_after_change();
    QCOMPARE(drain(redraw, spy), QList<WallpaperOutcome::Result>{WallpaperOutcome::Result::Drawn});
}

// The desktop picture points at a missing file. Ok is queued before load so the message does not
// wait for input. The run reports NoBase, switches the setting off and writes False to the
// registry. It leaves the desktop setting as it was and disables the command in both places
// checked.
void WallpaperRedrawTest::missing_picture_is_told_and_switches_the_wallpaper_off()
{
    QVERIFY(set_gsettings_picture(fixture_->env.path("gone.jpg")));
    settings().wallpaper = true;
    MessageBox::setNextAnswer(QMessageBox::Ok);
    Form0& window = fixture_->createAndLoad();
    auto* redraw = window.findChild<WallpaperRedraw*>();
    QSignalSpy spy(redraw, &WallpaperRedraw::finished);
    QCOMPARE(drain(redraw, spy), QList<WallpaperOutcome::Result>{WallpaperOutcome::Result::NoBase});
    QCOMPARE(MessageBox::lastText(), lang("err_nu_gasesc_wall"));
    QVERIFY(!settings().wallpaper);
    QCOMPARE(read_registry("wallpaper"), QStringLiteral("False"));
    QCOMPARE(gsettings_picture(), fixture_->env.path("gone.jpg"));
    QVERIFY(!window.commands().isEnabled(cmd::DrawWallpaper));
    QVERIFY(!window.isCommandEnabled(cmd::DrawWallpaper));
}

// The first window draws, so the desktop shows the composed picture when the second start begins.
void WallpaperRedrawTest::start_with_the_setting_off_puts_the_users_picture_back()
{
    settings().wallpaper = true;
    {
        Form0& window = fixture_->createAndLoad();
        auto* redraw = window.findChild<WallpaperRedraw*>();
        QSignalSpy spy(redraw, &WallpaperRedraw::finished);
        QVERIFY(drain(redraw, spy).contains(WallpaperOutcome::Result::Drawn));
    }
    const WallpaperFiles files = wallpaper_files(settings().user_dir);
    QCOMPARE(gsettings_picture(), files.composed);
    // The program ends without putting the picture back; the setting is switched off meanwhile.
    fixture_->window.reset();
    settings().wallpaper = false;
    Form0& window = fixture_->createAndLoad();
    auto* redraw = window.findChild<WallpaperRedraw*>();
    QSignalSpy spy(redraw, &WallpaperRedraw::finished);
    // With the setting off, load's run puts the user's picture back instead of drawing.
    QCOMPARE(drain(redraw, spy), QList<WallpaperOutcome::Result>{WallpaperOutcome::Result::Restored});
    QCOMPARE(gsettings_picture(), userPicture_);
    QVERIFY(fixture_->env.logText().contains("Restaurat wallpaperul utilizatorului"));
}

QTEST_MAIN(WallpaperRedrawTest)
#include "wallpaper_redraw_qtest.moc"
