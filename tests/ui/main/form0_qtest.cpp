// The main window's layout by screen size, its load step, hiding on close, the status bar and the
// mail links of the contact commands.
#include "main_window_fixture.h"

#include "core/language.h"
#include "core/settings.h"
#include "notify/notice_window.h"
#include "notify/tray_warning_window.h"
#include "ui/main/list_host.h"
#include "ui/main/mail_link.h"
#include "ui/main/message_box.h"
#include "ui/main/side_panel.h"
#include "ui/main/size_band.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QUrlQuery>

using namespace pinvara;
using namespace pinvara::test;

// Each slot builds its own MainWindowFixture, often for a given screen size, and most go through
// createAndLoad so the window runs its load step. Message box answers are queued with
// MessageBox::setNextAnswer before the step that shows the box, so no modal loop waits for a
// click.
class Form0Test : public QObject {
    Q_OBJECT

private slots:
    void size_band_data();
    void size_band();
    void screen_too_small_ends_the_program();
    void summary_group_by_screen_width_data();
    void summary_group_by_screen_width();
    void caption_carries_the_version();
    void side_panel_widens_with_its_texts();
    void load_shows_or_keeps_hidden_data();
    void load_shows_or_keeps_hidden();
    void command_line_file_is_noted();
    void close_hides_and_warns();
    void close_without_warning_setting();
    void no_tray_is_told_once_and_window_stays_reachable();
    void no_tray_notice_is_not_replaced_by_the_welcome();
    void tab_captions_come_from_the_language_data();
    void tab_captions_come_from_the_language();
    void message_box_buttons_speak_the_language_data();
    void message_box_buttons_speak_the_language();
    void event_count_matches_the_events_list_data();
    void event_count_matches_the_events_list();
    void columns_grow_with_the_interface_font();
    void status_bar_counts_data();
    void status_bar_counts();
    void tab_switch_fills_the_list_and_logs();
    void mail_link_encoding_data();
    void mail_link_encoding();
    void mail_link_refusals_data();
    void mail_link_refusals();
    void mail_to_selected_contact();
    void mail_to_contact_with_bad_address_is_refused();
    void profile_mail_puts_profile_in_body_and_clipboard();
};

// The rows sit on both sides of each boundary: 589 against 590, 760 against 761 and 790 against
// 791, so moving a threshold by one makes a row fail.
void Form0Test::size_band_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("taskbar");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("logText");
    // Too small carries no window size and an empty expected log text, which makes size_band skip
    // the log check for this row.
    QTest::newRow("589 too small") << 589 << false << int(SizeBand::TooSmall) << QSize() << QString();
    QTest::newRow("590 small") << 590 << false << int(SizeBand::Small) << QSize(746, 574) << "597-760";
    QTest::newRow("760 small") << 760 << false << int(SizeBand::Small) << QSize(746, 574) << "597-760";
    // Both medium rows expect the same log ending, as both small rows do, so the log text follows
    // the band and not the taskbar flag.
    QTest::newRow("761 medium, taskbar")
        << 761 << true << int(SizeBand::Medium) << QSize(746, 708) << "760-1020";
    QTest::newRow("790 medium, no taskbar")
        << 790 << false << int(SizeBand::Medium) << QSize(746, 738) << "760-1020";
    QTest::newRow("791 large") << 791 << false << int(SizeBand::Large) << QSize(746, 754) << ">1020";
}

// choose_size_band is called directly, with no window or fixture, so only the returned SizeBand is
// checked: its kind, window size, the end of its log text and whether to centre.
void Form0Test::size_band()
{
    QFETCH(int, height);
    QFETCH(bool, taskbar);
    QFETCH(int, kind);
    QFETCH(QSize, size);
    QFETCH(QString, logText);
    const SizeBand band = choose_size_band(height, taskbar);
    QCOMPARE(int(band.kind), kind);
    QCOMPARE(band.windowSize, size);
    if (!logText.isEmpty())
        QVERIFY(band.logText.endsWith(logText));
    // Centring is expected for every band but TooSmall while the height is under 1020; every row
    // here is below 1020, so only the too-small row expects false.
    QCOMPARE(band.centre, kind != int(SizeBand::TooSmall) && height < 1020);
}

void Form0Test::screen_too_small_ends_the_program()
{
    // A height of 589 is the too-small value from size_band_data.
    MainWindowFixture fixture(QSize(1024, 589));
    // The Ok answer is queued first so the refusal box returns at once instead of waiting for a
    // click.
    MessageBox::setNextAnswer(QMessageBox::Ok);
    Form0& window = fixture.createAndLoad();
    // endCodes records each request the window makes to end the program; exactly one, with code 1,
    // is expected.
    QCOMPARE(fixture.endCodes, QList<int>{1});
    QVERIFY(MessageBox::lastText().contains(lang(QStringLiteral("err_rez_prea_mica"))));
    // The window is still hidden after the load step refused the screen.
    QVERIFY(!window.isVisible());
}

// Width and height vary separately: the summary group is expected at widths 1024 and 1280 but not
// at 1000 or 1020, and the HOME item only at heights 1021 and 1024.
void Form0Test::summary_group_by_screen_width_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("summary");
    QTest::addColumn<bool>("home");
    QTest::newRow("1024 x 768") << QSize(1024, 768) << true << false;
    QTest::newRow("1000 x 700") << QSize(1000, 700) << false << false;
    QTest::newRow("1020 x 1021") << QSize(1020, 1021) << false << true;
    QTest::newRow("1280 x 1024") << QSize(1280, 1024) << true << true;
}

void Form0Test::summary_group_by_screen_width()
{
    QFETCH(QSize, screen);
    QFETCH(bool, summary);
    QFETCH(bool, home);
    MainWindowFixture fixture(screen);
    Form0& window = fixture.createAndLoad();
    SidePanel* panel = window.sidePanel();
    // The group keys and their order are the same at every screen size tested; only whether a
    // group or item is shown changes, and CAL is shown at each size.
    QCOMPARE(panel->groupKeys(), (QStringList{"SUM", "BUT", "CAL", "UPDATE"}));
    QCOMPARE(panel->isGroupShown(QStringLiteral("SUM")), summary);
    QCOMPARE(panel->isItemShown(QStringLiteral("HOME")), home);
    QVERIFY(panel->isGroupShown(QStringLiteral("CAL")));
}

// A summary line written after the panel is built, or a larger desktop font, widens the panel's
// column instead of being cut on the right.
void Form0Test::side_panel_widens_with_its_texts()
{
    MainWindowFixture fixture;
    Form0& window = fixture.createAndLoad();
    SidePanel* panel = window.sidePanel();
    // vbx_scroll is the scroll area holding the side panel; its minimum width is the column width
    // being checked.
    auto* column = window.findChild<QScrollArea*>(QStringLiteral("vbx_scroll"));
    QVERIFY(column);
    const int before = column->minimumWidth();
    // The text is set after the load step, so any widening has to come from the panel reacting to
    // a later text change.
    panel->setItemText(QStringLiteral("TCONT"),
                       QStringLiteral("1234567 contacts in the address book, and many more"));
    // QTRY_VERIFY keeps polling with the event loop running, so the widening may come from a
    // deferred layout update rather than at once.
    QTRY_VERIFY(column->minimumWidth() > before);
    // Being wider is not enough: the column must be at least the panel's whole size hint, so no
    // text is cut.
    QVERIFY(column->minimumWidth() >= panel->sizeHint().width());
}

void Form0Test::caption_carries_the_version()
{
    MainWindowFixture fixture;
    Form0& window = fixture.createAndLoad();
    // The caption is compared whole, program name and version together.
    QCOMPARE(window.windowTitle(), QStringLiteral("Pinvara 5.00"));
}

// Only a start with the startup word and the minimize setting keeps the window hidden; the startup
// word without minimize, or minimize on a plain start, still shows it.
void Form0Test::load_shows_or_keeps_hidden_data()
{
    QTest::addColumn<bool>("startupWord");
    QTest::addColumn<bool>("minimize");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("logLine");
    QTest::newRow("plain start") << false << true << true << "] Afisat fereastra program";
    QTest::newRow("startup, minimize")
        << true << true << false << "] Fereastra programului nu e afisata (din cauza setarilor)";
    QTest::newRow("startup, no minimize") << true << false << true << "] Afisat fereastra program";
}

void Form0Test::load_shows_or_keeps_hidden()
{
    QFETCH(bool, startupWord);
    QFETCH(bool, minimize);
    QFETCH(bool, shown);
    QFETCH(QString, logLine);
    MainWindowFixture fixture;
    settings().minimize = minimize;
    // The counters are read before the load so the test checks increments rather than absolute
    // values: each load adds one start, and only a start with the startup word adds one autostart.
    const int startsBefore = read_start();
    const int autostartsBefore = read_autostart();
    SessionStart start;
    start.startupWord = startupWord;
    // The startup word is given both as the flag and as a command line argument.
    if (startupWord)
        start.arguments << QStringLiteral("startup");
    Form0& window = fixture.createAndLoad(start);
    QCOMPARE(window.isVisible(), shown);
    // The visible state and the log line are checked together, so what the window does and what it
    // logs about it must agree.
    QVERIFY(fixture.env.logText().contains(logLine));
    QCOMPARE(read_start(), startsBefore + 1);
    QCOMPARE(read_autostart(), autostartsBefore + (startupWord ? 1 : 0));
}

void Form0Test::command_line_file_is_noted()
{
    MainWindowFixture fixture;
    // The file is created so the path names a real file; it stays empty.
    const QString package = fixture.env.path(QStringLiteral("Romania.pvh"));
    QFile file(package);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    SessionStart start;
    // The path is passed wrapped in double quotes; the expected log line quotes the bare path, so
    // the quotes are stripped before it is noted.
    start.arguments << QLatin1Char('"') + package + QLatin1Char('"');
    fixture.createAndLoad(start);
    QVERIFY(
        fixture.env.logText().contains(QStringLiteral("] Gasit parametru import PVH: '") + package + "'"));
}

// Closing the main window only hides it: close() returns false because the close is refused, the
// window ends up hidden, and with warning_tray on a tray warning is shown.
void Form0Test::close_hides_and_warns()
{
    MainWindowFixture fixture;
    settings().warning_tray = true;
    Form0& window = fixture.createAndLoad();
    QVERIFY(window.isVisible());
    QVERIFY(!window.close());
    QVERIFY(!window.isVisible());
    QVERIFY(fixture.env.logText().contains(QLatin1String("] Fereastrea principala ascunsa")));
    TrayWarningWindow* warning = nullptr;
    // The warning is looked for among all visible top-level widgets, since it is its own window
    // and not a child of the main window.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<TrayWarningWindow*>(widget); found && found->isVisible())
            warning = found;
    }
    QVERIFY(warning);
    warning->close();
    // Closing the warning does not end the program: no end code is recorded.
    QVERIFY(fixture.endCodes.isEmpty());
}

// With warning_tray off the window still hides on close, and no visible TrayWarningWindow appears.
void Form0Test::close_without_warning_setting()
{
    MainWindowFixture fixture;
    settings().warning_tray = false;
    Form0& window = fixture.createAndLoad();
    QVERIFY(!window.close());
    QVERIFY(!window.isVisible());
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY(!(qobject_cast<TrayWarningWindow*>(widget) && widget->isVisible()));
}

void Form0Test::no_tray_is_told_once_and_window_stays_reachable()
{
    MainWindowFixture fixture;
    // setTrayAvailability replaces the system tray check with a function that returns false.
    Form0::setTrayAvailability([] { return false; });
    SessionStart start;
    start.startupWord = true;
    // The startup word together with minimize is the combination that keeps the window hidden when
    // a tray exists.
    settings().minimize = true;
    Form0& window = fixture.createAndLoad(start);
    // A start with the desktop would hide into the tray; without one the window shows instead.
    QVERIFY(window.isVisible());
    // Items are counted across every visible NoticeWindow, so a second notice window with the same
    // text would also break the count of exactly one.
    int told = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* notice = qobject_cast<NoticeWindow*>(widget);
        if (!notice || !notice->isVisible())
            continue;
        for (const NoticeItem& item : notice->items())
            told += item.text == lang("msg_no_tray") ? 1 : 0;
    }
    QCOMPARE(told, 1);
    // Close is still refused, but the window stays visible or minimized instead of hiding, so it
    // can still be reached without a tray icon.
    QVERIFY(!window.close());
    QVERIFY(window.isVisible() || window.isMinimized());
}

void Form0Test::no_tray_notice_is_not_replaced_by_the_welcome()
{
    MainWindowFixture fixture;
    Form0::setTrayAvailability([] { return false; });
    SessionStart start;
    // newUserFolder is the start that would otherwise bring up the welcome notice.
    start.newUserFolder = true;
    fixture.createAndLoad(start);
    const NoticeWindow* shown = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* notice = qobject_cast<NoticeWindow*>(widget); notice && notice->isVisible())
            shown = notice;
    }
    QVERIFY(shown);
    QStringList texts;
    // Empty item texts are dropped before comparing, so only the wording counts and not the
    // notice's empty items.
    for (const NoticeItem& item : shown->items())
        if (!item.text.isEmpty())
            texts << item.text;
    // The welcome would point at a tray icon that is not there.
    QCOMPARE(texts, QStringList{lang("msg_no_tray")});
    // The no-tray notice has to stay until it is closed, and the log must not show that the
    // welcome popup was created at all.
    QVERIFY(shown->staysUntilClosed());
    QVERIFY(!fixture.env.logText().contains(QLatin1String("Creat popup bun venit")));
}

void Form0Test::tab_captions_come_from_the_language_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("captions");
    // The seven captions are listed in tab order; a caption's index is the index selectTab uses in
    // the other slots, 1 for contacts and 4 for events.
    QTest::newRow("English") << "english.xml"
                             << QStringList{"Coming up", "Contacts",    "Birthdays", "Holidays",
                                            "Events",    "To-do lists", "Notes"};
    QTest::newRow("Romanian") << "romana.xml"
                              << QStringList{"În curând",  "Agenda",     "Aniversări", "Sărbători",
                                             "Evenimente", "To do list", "Notes"};
}

void Form0Test::tab_captions_come_from_the_language()
{
    QFETCH(QString, language);
    QFETCH(QStringList, captions);
    MainWindowFixture fixture;
    // The language is loaded before the window is made, and create() runs without the load step,
    // so the captions must be set while the window is built.
    QVERIFY(load_language(language, nullptr));
    Form0& window = fixture.create();
    // tc is the object name of the window's tab bar.
    auto* tabs = window.findChild<QTabBar*>(QStringLiteral("tc"));
    QStringList shown;
    for (int i = 0; i < tabs->count(); ++i)
        shown << tabs->tabText(i);
    QCOMPARE(shown, captions);
}

void Form0Test::message_box_buttons_speak_the_language_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QStringList>("captions");
    // The button sets are carried as ints built from QMessageBox flags and turned back into
    // StandardButtons when the box is shown.
    const int yesNo = int(QMessageBox::Yes | QMessageBox::No);
    const int okCancel = int(QMessageBox::Ok | QMessageBox::Cancel);
    QTest::newRow("Romanian question") << "romana.xml" << yesNo << QStringList{"Da", "Nu"};
    QTest::newRow("Romanian OK, Cancel") << "romana.xml" << okCancel << QStringList{"OK", "Anulează"};
    QTest::newRow("English question") << "english.xml" << yesNo << QStringList{"Yes", "No"};
}

void Form0Test::message_box_buttons_speak_the_language()
{
    QFETCH(QString, language);
    QFETCH(int, buttons);
    QFETCH(QStringList, captions);
    MainWindowFixture fixture;
    QVERIFY(load_language(language, nullptr));
    QStringList seen;
    // MessageBox::show blocks in the box's own event loop, so the captions are read from a
    // zero-delay timer that fires once that loop runs, when activeModalWidget is the box.
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Buttons are read in the fixed order Yes, No, Ok, Cancel and only when present, so seen
        // lists captions in that order whatever the box's layout.
        for (QMessageBox::StandardButton which :
             {QMessageBox::Yes, QMessageBox::No, QMessageBox::Ok, QMessageBox::Cancel}) {
            if (QAbstractButton* button = box->button(which))
                seen << button->text();
        }
        // reject() closes the box so show returns and the comparison can run; if no box was found,
        // seen stays empty and the comparison fails.
        box->reject();
    });
    MessageBox::show(nullptr, QStringLiteral("?"), QMessageBox::StandardButtons(buttons),
                     QMessageBox::Question);
    QCOMPARE(seen, captions);
}

void Form0Test::event_count_matches_the_events_list_data()
{
    QTest::addColumn<bool>("hidePast");
    QTest::addColumn<int>("rows");
    // Of the three events added below, only the past one-off event is dropped when past events are
    // hidden.
    QTest::newRow("past one-off events hidden") << true << 2;
    QTest::newRow("past events shown in grey") << false << 3;
}

void Form0Test::event_count_matches_the_events_list()
{
    QFETCH(bool, hidePast);
    QFETCH(int, rows);
    MainWindowFixture fixture;
    // ascunde_ev_vechi is the setting the data rows describe as hiding past one-off events.
    settings().ascunde_ev_vechi = hidePast;
    Database& db = fixture.env.db();
    const QDate today = QDate::currentDate();
    // Every event is inserted with repetare 1; only the name, the date and tip vary.
    const auto add = [&db](const char* name, const QDate& date, int tip) {
        db.run(QStringLiteral("INSERT INTO eveniment_tx (denumire, data, tip, repetare) VALUES (?, ?, ?, 1)"),
               QString::fromLatin1(name), date, tip);
    };
    // Twenty days back, five days ahead, and a year back for the weekly event, which stays in the
    // list even with past events hidden.
    add("Past one-off", today.addDays(-20), 6);
    add("Coming one-off", today.addDays(5), 6);
    add("Weekly since last year", today.addYears(-1), 0);
    Form0& window = fixture.createAndLoad();
    window.selectTab(4);
    // The list's row count and the side panel's TEV text must agree: the number, a space, then the
    // language's tab_evenim text.
    QCOMPARE(window.listHost()->content().rows.size(), rows);
    QCOMPARE(window.sidePanel()->itemText(QStringLiteral("TEV")),
             QString::number(rows) + QLatin1Char(' ') + lang(QStringLiteral("tab_evenim")));
}

void Form0Test::columns_grow_with_the_interface_font()
{
    MainWindowFixture fixture;
    add_contact(fixture.env.db(), QStringLiteral("Ana Popescu"), QStringLiteral("-"));
    // Stored widths for grid 1 are star-separated: 200, 50 and 100.
    write_grid_widths(1, QStringLiteral("200*50*100"));
    const QFont before = QApplication::font();
    // The scope guard restores the application font when the slot leaves, even through an early
    // return from a failed check, so later tests keep the normal font.
    const auto restore = qScopeGuard([&before] { QApplication::setFont(before); });
    QFont large = before;
    large.setPixelSize(20);
    // The font is raised before the window is made, so the window starts with it.
    QApplication::setFont(large);
    Form0& window = fixture.createAndLoad();
    window.selectTab(1);
    const double scale = window.listHost()->columnScale();
    // A font of 20 pixels is far larger than the 8-point font the widths were chosen for.
    QVERIFY(scale > 1.2);
    QTableView* table = window.listHost()->table();
    // Each stored width is multiplied by the column scale and rounded: with a scale of 1.5, 200
    // and 50 would become 300 and 75.
    QCOMPARE(table->columnWidth(0), qRound(200 * scale));
    QCOMPARE(table->columnWidth(1), qRound(50 * scale));
}

void Form0Test::status_bar_counts_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("options");
    QTest::addColumn<QString>("text");
    // Zero rows get their own wording; one and three rows differ only in singular and plural.
    QTest::newRow("empty list") << 0 << false << "Nothing coming up";
    QTest::newRow("one row") << 1 << true << "1 item coming up";
    QTest::newRow("three rows") << 3 << true << "3 items coming up";
}

void Form0Test::status_bar_counts()
{
    QFETCH(int, rows);
    QFETCH(bool, options);
    QFETCH(QString, text);
    MainWindowFixture fixture;
    // The three settings are switched together, so one flag decides the POP, ICO and WALL panes at
    // once.
    settings().popup_evenimente = options;
    settings().clip_azi = options;
    settings().wallpaper = options;
    Form0& window = fixture.createAndLoad();
    Database& db = fixture.env.db();
    // The curent table is emptied after the load step, then filled with the row count under test,
    // each row one day later than the one before.
    db.execute(QStringLiteral("DELETE FROM curent"));
    for (int i = 0; i < rows; ++i)
        db.run(QStringLiteral("INSERT INTO curent (nume, data, id, tip, extra) VALUES (?, ?, ?, 3, '-')"),
               QStringLiteral("Item %1").arg(i), QDate(2007, 1, 2).addDays(i), qint64(i + 1));
    // The status bar is recomputed explicitly from the table just written.
    window.seteaza_bara_status();
    QCOMPARE(window.statusText(), text);
    // The message pane repeats the status text.
    QCOMPARE(window.paneText(StatusPane::Message), text);
    QCOMPARE(window.paneText(StatusPane::Popups), options ? QStringLiteral("POP") : QString());
    QCOMPARE(window.paneText(StatusPane::TrayBlink), options ? QStringLiteral("ICO") : QString());
    QCOMPARE(window.paneText(StatusPane::Wallpaper), options ? QStringLiteral("WALL") : QString());
    // 3723 seconds is 1 hour, 2 minutes and 3 seconds, each shown with two digits.
    window.showRunningTime(3723);
    QCOMPARE(window.paneText(StatusPane::Clock), QStringLiteral("01:02:03"));
}

void Form0Test::tab_switch_fills_the_list_and_logs()
{
    MainWindowFixture fixture;
    add_contact(fixture.env.db(), QStringLiteral("Ana Popescu"), QStringLiteral("-"));
    Form0& window = fixture.createAndLoad();
    window.selectTab(1);
    QCOMPARE(window.listHost()->currentTab(), 1);
    QCOMPARE(window.listHost()->content().rows.size(), 1);
    // Selecting tab 1 both fills the list host and logs the grid mode with the tab's index.
    QVERIFY(fixture.env.logText().contains(QLatin1String("] Grid Mode 1")));
}

void Form0Test::mail_link_encoding_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QByteArray>("encoded");
    // Each row gives the exact encoded bytes, so every character's escape is fixed; with no
    // subject or body the link has no query part at all.
    QTest::newRow("plain address") << "ana@example.org"
                                   << ""
                                   << "" << QByteArray("mailto:ana@example.org");
    // Inside the address a blank becomes %20 and an ampersand %26, so neither can split the
    // address or start a query item.
    QTest::newRow("blank and ampersand in address") << "ana b&c@example.org"
                                                    << ""
                                                    << "" << QByteArray("mailto:ana%20b%26c@example.org");
    // # and % are escaped to %23 and %25, so the address cannot end early in a fragment or be read
    // as an escape.
    QTest::newRow("hash and percent in address") << "a#b%c@x.ro"
                                                 << ""
                                                 << "" << QByteArray("mailto:a%23b%25c@x.ro");
    // In the subject & and = become %26 and %3D, so they cannot start a new query item or value; #
    // becomes %23.
    QTest::newRow("subject with separators")
        << ""
        << "Profile of Ana & Co = #1"
        << "" << QByteArray("mailto:?subject=Profile%20of%20Ana%20%26%20Co%20%3D%20%231");
    // A line feed in the body is written as CR LF, %0D%0A; the colon is escaped as %3A.
    QTest::newRow("body lines as CR LF")
        << ""
        << "S"
        << "Name: Ana\nPhone: 1" << QByteArray("mailto:?subject=S&body=Name%3A%20Ana%0D%0APhone%3A%201");
    // A character outside ASCII is encoded as its UTF-8 bytes, two of them here.
    QTest::newRow("diacritics as UTF-8") << ""
                                         << "Ștefan"
                                         << "" << QByteArray("mailto:?subject=%C8%98tefan");
}

void Form0Test::mail_link_encoding()
{
    QFETCH(QString, address);
    QFETCH(QString, subject);
    QFETCH(QString, body);
    QFETCH(QByteArray, encoded);
    const QUrl url = mail_link(address, subject, body);
    QVERIFY(url.isValid());
    QCOMPARE(url.toEncoded(), encoded);
    // The subject is decoded back through QUrlQuery and must equal the input, so the encoding
    // loses nothing.
    if (!subject.isEmpty())
        QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), subject);
}

void Form0Test::mail_link_refusals_data()
{
    QTest::addColumn<QString>("address");
    // Each row is an address holding something that could add headers or break a line, and each
    // must be refused.
    QTest::newRow("question mark adds headers") << "ana@example.org?cc=all@example.org";
    QTest::newRow("line feed") << "ana@example.org\nBcc: x@y.ro";
    QTest::newRow("carriage return") << "ana@exa\rmple.org";
    QTest::newRow("tab") << "ana@\texample.org";
    // DEL and the C1 control 0x85 are refused as well as the ASCII controls.
    QTest::newRow("delete character") << QStringLiteral("ana@example.org") + QChar(0x7f);
    QTest::newRow("C1 control") << QStringLiteral("ana@example.org") + QChar(0x85);
}

void Form0Test::mail_link_refusals()
{
    QFETCH(QString, address);
    QVERIFY(!is_usable_mail_address(address));
    // A refused address makes mail_link return an invalid URL rather than a link without the
    // address.
    QVERIFY(!mail_link(address).isValid());
    // The placeholder '-' is refused and an ordinary address accepted in every row, so refusing is
    // not blanket.
    QVERIFY(!is_usable_mail_address(QStringLiteral("-")));
    QVERIFY(is_usable_mail_address(QStringLiteral("ana@example.org")));
}

void Form0Test::mail_to_selected_contact()
{
    MainWindowFixture fixture;
    // The first contact's address holds a blank, which the link encodes as %20.
    const qint64 id =
        add_contact(fixture.env.db(), QStringLiteral("Ana"), QStringLiteral("ana b@example.org"));
    const qint64 without = add_contact(fixture.env.db(), QStringLiteral("Bogdan"), QStringLiteral("-"));
    Form0& window = fixture.createAndLoad();
    window.selectTab(1);
    QVERIFY(window.listHost()->selectId(without));
    // Command 29 is run first on the contact whose address is '-'; since exactly one link is
    // expected in the end, that run opens nothing.
    window.execute(29);
    QVERIFY(window.listHost()->selectId(id));
    window.execute(29);
    // QTRY_COMPARE waits with the event loop running, so the link may be opened after execute
    // returns.
    QTRY_COMPARE(fixture.openedLinks(), QStringList{"mailto:ana%20b@example.org"});
}

void Form0Test::mail_to_contact_with_bad_address_is_refused()
{
    MainWindowFixture fixture;
    const qint64 id =
        add_contact(fixture.env.db(), QStringLiteral("Eve"), QStringLiteral("eve@example.org?bcc=x@y.ro"));
    Form0& window = fixture.createAndLoad();
    window.selectTab(1);
    QVERIFY(window.listHost()->selectId(id));
    // The Ok answer is queued for the box that refuses the address.
    MessageBox::setNextAnswer(QMessageBox::Ok);
    window.execute(29);
    QCOMPARE(MessageBox::lastText(), lang(QStringLiteral("err_adresa_mail_invalida")));
    // The pause lets any delayed opening happen before checking that no link was opened.
    QTest::qWait(300);
    QVERIFY(fixture.openedLinks().isEmpty());
}

void Form0Test::profile_mail_puts_profile_in_body_and_clipboard()
{
    MainWindowFixture fixture;
    const qint64 id =
        add_contact(fixture.env.db(), QStringLiteral("Ana Pop"), QStringLiteral("ana@example.org"));
    Form0& window = fixture.createAndLoad();
    window.selectTab(1);
    QVERIFY(window.listHost()->selectId(id));
    // The profile text is taken from the list host for the selected contact and must include the
    // mail address.
    const QString profile = window.listHost()->toate_datele_user();
    QVERIFY(profile.contains(QLatin1String("ana@example.org")));
    // Command 30 puts the profile on the clipboard and opens one mail link with it as the body.
    window.execute(30);
    QCOMPARE(QGuiApplication::clipboard()->text(), profile);
    QTRY_COMPARE(fixture.openedLinks().size(), 1);
    // StrictMode makes parsing fail on a malformed link instead of fixing it up.
    const QUrl opened(fixture.openedLinks().first(), QUrl::StrictMode);
    QCOMPARE(opened.scheme(), QStringLiteral("mailto"));
    const QUrlQuery query(opened);
    QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
             QStringLiteral("Profile of Ana Pop"));
    QString body = query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
    // Both sides are brought to LF line ends, since the link carries CR LF while the profile
    // itself may use either.
    body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QString expected = profile;
    expected.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QCOMPARE(body, expected);
}

QTEST_MAIN(Form0Test)
#include "form0_qtest.moc"
#include "moc_main_window_fixture.cpp"
