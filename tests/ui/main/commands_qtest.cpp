// The command table and dispatcher of the main window: every command reaches its handler, the
// commands of features not built yet are visibly disabled and do nothing, the shortcuts and the
// side panel's items lead where they should.
#include "command_checks.h"
#include "main_window_fixture.h"

#include "app/data_changes.h"
#include "core/log.h"
#include "core/settings.h"
#include "notify/scheduler.h"
#include "records/event.h"
#include "ui/main/command_registry.h"
#include "ui/main/command_table.h"
#include "ui/main/icons.h"
#include "ui/main/list_host.h"
#include "ui/main/message_box.h"
#include "ui/main/month_calendar.h"
#include "ui/main/side_panel.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>

using namespace pinvara;
using namespace pinvara::test;

// Each slot that has a _data companion runs once per row the companion adds. Every test builds its
// own MainWindowFixture instead of sharing one across slots.
class CommandsTest : public QObject {
    Q_OBJECT

private slots:
    void dispatcher_reaches_handler_data();
    void dispatcher_reaches_handler();
    void commands_not_built_are_disabled_and_inert();
    void menus_hold_every_entry_with_icon();
    void shortcuts_data();
    void shortcuts();
    void keypad_keys_search_on_every_desktop_data();
    void keypad_keys_search_on_every_desktop();
    void every_command_of_this_build_has_a_handler();
    void side_panel_items_data();
    void side_panel_items();
    void on_top_twice_returns_to_normal();
    void search_buttons_follow_the_search_box();
    void search_area_makes_room_for_its_result();
    void delete_contact_reaches_list_host();
    void every_command_icon_resolves();
    void command_record_data();
    void command_record();
};

void CommandsTest::dispatcher_reaches_handler_data()
{
    // Each row gives a command id, the parameter string passed to execute, and an effect keyword
    // that dispatcher_reaches_handler matches to choose its checks.
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QString>("effect");
    QTest::newRow("5 hides the window") << 5 << ""
                                        << "hidden";
    QTest::newRow("20 shows the window") << 20 << ""
                                         << "shown";
    QTest::newRow("33 mutes") << 33 << ""
                              << "muted";
    QTest::newRow("90 puts the window on top") << 90 << ""
                                               << "on top";
    QTest::newRow("82 sets the month") << 82 << "3"
                                       << "month 3";
    // Month 13 lies outside 1 to 12, so the handler must leave the displayed month as it was.
    QTest::newRow("82 ignores a month out of range") << 82 << "13"
                                                     << "month unchanged";
    QTest::newRow("83 sets the year") << 83 << "2011"
                                      << "year 2011";
    QTest::newRow("71 returns to today's month") << 71 << ""
                                                 << "month today";
    // The link rows expect the site address the test writes into settings, or a path under it.
    QTest::newRow("81 opens the home page") << 81 << ""
                                            << "link https://www.pinvara.org/";
    QTest::newRow("45 opens the package page") << 45 << ""
                                               << "link https://www.pinvara.org/pvh/";
    QTest::newRow("91 opens the tutorial page") << 91 << ""
                                                << "link https://www.pinvara.org/get_started.php";
    QTest::newRow("41 exits") << 41 << ""
                              << "ended";
    // An id with no registration must change nothing: the window stays visible, unmuted and
    // running.
    QTest::newRow("9999 is unknown and does nothing") << 9999 << ""
                                                      << "nothing";
}

void CommandsTest::dispatcher_reaches_handler()
{
    QFETCH(int, id);
    QFETCH(QString, parameter);
    QFETCH(QString, effect);
    MainWindowFixture fixture;
    // The site setting is written before the window is created, and the link rows compare against
    // this address.
    settings().link_site = QStringLiteral("https://www.pinvara.org/");
    Form0& window = fixture.createAndLoad();
    // createAndLoad leaves the window shown, which the "hidden" and "nothing" rows rely on.
    QVERIFY(window.isVisible());
    // todayMonth is read right after loading, before any command moves the calendar.
    const int todayMonth = window.displayedMonth();
    // For "shown" and "month today" the start state must differ from the expected end, so a
    // do-nothing handler would fail. The window is hidden and the month moved one ahead, wrapping
    // with % 12 + 1: month 5 gives 6, month 12 gives 1.
    if (effect == QLatin1String("shown") || effect == QLatin1String("month today")) {
        window.hide();
        window.execute(82, QString::number(todayMonth % 12 + 1));
        QVERIFY(window.displayedMonth() != todayMonth);
    }

    window.execute(id, parameter);

    if (effect == QLatin1String("hidden")) {
        QVERIFY(!window.isVisible());
    } else if (effect == QLatin1String("shown")) {
        QVERIFY(window.isVisible());
    } else if (effect == QLatin1String("muted")) {
        QVERIFY(window.isMuted());
        // Muting is checked in three places: the window's flag, the checked state of the command's
        // action, and the scheduler's quiet mode.
        QVERIFY(window.commandAction(33)->isChecked());
        QVERIFY(window.scheduler()->isQuiet());
    } else if (effect == QLatin1String("on top")) {
        QVERIFY(window.isOnTop());
        // Both the window's own on-top state and the Qt stay-on-top hint must be set.
        QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(window.commandAction(90)->isChecked());
    } else if (effect == QLatin1String("month 3")) {
        QCOMPARE(window.displayedMonth(), 3);
    } else if (effect == QLatin1String("month unchanged")) {
        QCOMPARE(window.displayedMonth(), todayMonth);
    } else if (effect == QLatin1String("year 2011")) {
        QCOMPARE(window.displayedYear(), 2011);
    } else if (effect == QLatin1String("month today")) {
        QCOMPARE(window.displayedMonth(), todayMonth);
    } else if (effect.startsWith(QLatin1String("link "))) {
        // QTRY_COMPARE polls because the link may open only after the event loop runs.
        // effect.mid(5) strips the "link " prefix and leaves the expected address.
        QTRY_COMPARE(fixture.openedLinks(), QStringList{effect.mid(5)});
    } else if (effect == QLatin1String("ended")) {
        // Exiting must record exactly one end code, 0, write the shutdown line to the log and
        // leave no tray icon.
        QCOMPARE(fixture.endCodes, QList<int>{0});
        QVERIFY(fixture.env.logText().contains(QLatin1String("Shutdown normal - sesiune inchisa")));
        QVERIFY(!window.trayIcon());
    } else if (effect == QLatin1String("nothing")) {
        QVERIFY(window.isVisible());
        QVERIFY(!window.isMuted());
        QVERIFY(fixture.endCodes.isEmpty());
    }
}

void CommandsTest::commands_not_built_are_disabled_and_inert()
{
    MainWindowFixture fixture;
    add_contact(fixture.env.db(), QStringLiteral("Ana Popescu"), QStringLiteral("-"));
    Form0& window = fixture.createAndLoad();
    // This build has none of the editors, exports, archives, wallpaper and online services.
    for (int id : {8, 9, 10, 12, 62, 51, 31, 16, 18, 15, 46, 79, 80, 86, 92, 321123}) {
        // Each id must be disabled both in the window and in the build-wide command_available
        // check. Executing it must neither hide the window nor end the program, which is checked
        // after the loop.
        QVERIFY2(!window.isCommandEnabled(id), qPrintable(QString::number(id)));
        QVERIFY2(!command_available(id), qPrintable(QString::number(id)));
        window.execute(id);
    }
    QVERIFY(window.isVisible());
    QVERIFY(fixture.endCodes.isEmpty());
    // The list's menu still names the editor, disabled.
    window.selectTab(1);
    // The context menu is built with a null argument and owned here through unique_ptr. Exactly
    // one entry must carry EditContact's id in its data, and it must be disabled.
    std::unique_ptr<QMenu> menu(window.listHost()->buildContextMenu(nullptr));
    int editEntries = 0;
    for (QAction* action : menu->actions()) {
        if (action->data().toInt() == cmd::EditContact) {
            QVERIFY(!action->isEnabled());
            ++editEntries;
        }
    }
    QCOMPARE(editEntries, 1);
    // These ids belong to commands this build provides, so command_available must report each of
    // them.
    for (int id : {5, 20, 33, 34, 41, 90, 69, 70})
        QVERIFY2(command_available(id), qPrintable(QString::number(id)));
}

void CommandsTest::menus_hold_every_entry_with_icon()
{
    MainWindowFixture fixture;
    // Only menus and actions are inspected, so create() is used instead of createAndLoad().
    Form0& window = fixture.create();
    // The window's own entries; the features above it add theirs (the whole program's menus are
    // checked with every feature in place).
    const QMap<QString, QList<int>> expected{
        {"mn_file", {33, 90, 5, 0, 41}}, {"mn_operatii", {45}}, {"mn_inregistrari", {}}, {"mn_setari", {}},
        {"mn_help", {91, 81}},
    };
    // A -1 in any list would mean a missing caption or an icon that differs from its declaration.
    // The 0 in mn_file is the separator before exit (41).
    QCOMPARE(menu_bar_entries(window), expected);
    // Menu order is compared on its own because the QMap above orders menus by object name and
    // loses their order in the bar.
    QCOMPARE(menu_bar_titles(window),
             (QStringList{"mn_file", "mn_operatii", "mn_inregistrari", "mn_setari", "mn_help"}));
    // The exit caption is compared as text because menu_bar_entries only checks that a caption
    // exists.
    QCOMPARE(window.commandAction(41)->text(), QStringLiteral("Exit"));
}

void CommandsTest::shortcuts_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<int>("id");
    QTest::newRow("Ctrl+X exits") << QKeySequence(Qt::CTRL | Qt::Key_X) << 41;
    QTest::newRow("Alt+F4 hides") << QKeySequence(Qt::ALT | Qt::Key_F4) << 5;
    QTest::newRow("F11 on top") << QKeySequence(Qt::Key_F11) << 90;
    QTest::newRow("Ctrl+M mail") << QKeySequence(Qt::CTRL | Qt::Key_M) << 29;
    // Plus and minus carry KeypadModifier in the sequence, so they stand for the keypad keys and
    // not the main keyboard's.
    QTest::newRow("pad + next") << QKeySequence(Qt::KeypadModifier | Qt::Key_Plus) << 69;
    QTest::newRow("pad - previous") << QKeySequence(Qt::KeypadModifier | Qt::Key_Minus) << 70;
}

void CommandsTest::shortcuts()
{
    QFETCH(QKeySequence, keys);
    QFETCH(int, id);
    MainWindowFixture fixture;
    Form0& window = fixture.create();
    QAction* action = window.commandAction(id);
    QCOMPARE(action->shortcut(), keys);
    // Being in the window's own action list lets the shortcut fire while the focus is in any child
    // of the window.
    QVERIFY(window.actions().contains(action));

    // The keys reach the command, pressed on the list of an active window.
    window.show();
    // A window shortcut matches only in the active window, so the test waits until the window is
    // reported active before sending keys.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.listHost()->table()->setFocus();
    action->setEnabled(true); // commands still to come are disabled; their keys are tested anyway
    QSignalSpy triggered(action, &QAction::triggered);
    // keys[0] is the first key combination of the sequence, the only one here, and it is split
    // into key and modifiers for keyClick.
    const QKeyCombination combination = keys[0];
    QTest::keyClick(window.listHost()->table(), combination.key(), combination.keyboardModifiers());
    // Exactly one trigger is expected: the key must not fire the action twice or be swallowed by
    // the focused table.
    QCOMPARE(triggered.count(), 1);
}

void CommandsTest::keypad_keys_search_on_every_desktop_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("result");
    // The list shows Ana Popescu, Bogdan Ionescu, Ioana Anastasiu, Mariana; Bogdan is selected.
    QTest::newRow("pad + searches forwards")
        << int(Qt::Key_Plus) << int(Qt::KeypadModifier) << "Ioana Anastasiu"
        << "3 matches  Result 2/3";
    // The filter "ana" matches Ana Popescu, Ioana Anastasiu and Mariana, numbered 1 to 3 in list
    // order. From Bogdan, who sits between the first and second, forwards lands on Ioana (2/3) and
    // backwards on Ana (1/3).
    QTest::newRow("pad - searches backwards")
        << int(Qt::Key_Minus) << int(Qt::KeypadModifier) << "Ana Popescu"
        << "3 matches  Result 1/3";
    // Without KeypadModifier the plus is left to the table. The selection stays on Bogdan and the
    // result label stays empty.
    QTest::newRow("+ of the main keyboard is the list's")
        << int(Qt::Key_Plus) << int(Qt::NoModifier) << "Bogdan Ionescu"
        << "";
}

void CommandsTest::keypad_keys_search_on_every_desktop()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, selected);
    QFETCH(QString, result);
    MainWindowFixture fixture;
    Database& db = fixture.env.db();
    add_contact(db, QStringLiteral("Ana Popescu"), QStringLiteral("-"));
    const qint64 bogdan = add_contact(db, QStringLiteral("Bogdan Ionescu"), QStringLiteral("-"));
    add_contact(db, QStringLiteral("Ioana Anastasiu"), QStringLiteral("-"));
    add_contact(db, QStringLiteral("Mariana"), QStringLiteral("-"));
    Form0& window = fixture.createAndLoad();
    window.selectTab(1);
    // Typing into the search box is what enables the search commands and sets the filter the
    // matches are counted from.
    QTest::keyClicks(window.findChild<QLineEdit*>(QStringLiteral("tx_search")), QStringLiteral("ana"));
    // Bogdan is selected after typing, so the search starts from a row that is not itself a match.
    QVERIFY(window.listHost()->selectId(bogdan));
    QTableView* table = window.listHost()->table();
    table->setFocus();
    // X11 and Wayland leave the keypad out of shortcut matching; the key then goes to the widget
    // with the focus, as it is sent here.
    QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers),
                    key == Qt::Key_Plus ? QStringLiteral("+") : QStringLiteral("-"));
    // sendEvent delivers the press straight to the table and skips shortcut matching. The row
    // passes only if keypad plus and minus that reach the focused list are turned into the search
    // commands.
    QApplication::sendEvent(table, &press);
    QCOMPARE(window.listHost()->selectedName(), selected);
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("lb_search_result"))->text(), result);
}

void CommandsTest::every_command_of_this_build_has_a_handler()
{
    MainWindowFixture fixture;
    Form0& window = fixture.create();
    // The helper allows icon-only declarations to have no handler, but reports every declared id
    // that the window has no action for.
    const QStringList wrong = commands_without_handler(window);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(", ")));
    // SearchNext has a handler in this build and NewContact does not, so contains, which counts
    // only handlers, must differ for them.
    QVERIFY(window.commands().contains(cmd::SearchNext));
    QVERIFY(!window.commands().contains(cmd::NewContact));
}

void CommandsTest::side_panel_items_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("tab");
    // Each side panel key must select the matching tab, numbered 1 to 6, both in the window and in
    // the list host.
    QTest::newRow("TCONT contacts") << "TCONT" << 1;
    QTest::newRow("TANIV anniversaries") << "TANIV" << 2;
    QTest::newRow("TSARB holidays") << "TSARB" << 3;
    QTest::newRow("TEV events") << "TEV" << 4;
    QTest::newRow("TTSK tasks") << "TTSK" << 5;
    QTest::newRow("TNOT notes") << "TNOT" << 6;
}

void CommandsTest::side_panel_items()
{
    QFETCH(QString, key);
    QFETCH(int, tab);
    MainWindowFixture fixture;
    Form0& window = fixture.createAndLoad();
    QSignalSpy changed(&window, &Form0::tabChanged);
    QTest::mouseClick(window.sidePanel()->itemWidget(key), Qt::LeftButton);
    QCOMPARE(window.selectedTab(), tab);
    QCOMPARE(window.listHost()->currentTab(), tab);
    // One click must emit tabChanged exactly once.
    QCOMPARE(changed.count(), 1);
    // The quick commands open editors that come later: shown, but disabled.
    for (const char* quick : {"ACON", "AEVE", "AHOL", "ATSK", "ANOT"})
        QVERIFY(!window.sidePanel()->itemWidget(QString::fromLatin1(quick))->isEnabled());
}

void CommandsTest::on_top_twice_returns_to_normal()
{
    MainWindowFixture fixture;
    Form0& window = fixture.createAndLoad();
    // The geometry is taken before toggling, so the end of the test can show that switching on-top
    // on and off keeps the size.
    const QRect before = window.geometry();
    window.execute(90);
    window.execute(90);
    QVERIFY(!window.isOnTop());
    QVERIFY(!window.commandAction(90)->isChecked());
    QVERIFY(!window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // In Qt, changing a window's flags hides the widget, so after two toggles the window must have
    // been shown again.
    QVERIFY(window.isVisible());
    QCOMPARE(window.geometry().size(), before.size());
}

void CommandsTest::search_buttons_follow_the_search_box()
{
    MainWindowFixture fixture;
    Database& db = fixture.env.db();
    add_contact(db, QStringLiteral("Ana Popescu"), QStringLiteral("ana@example.org"));
    add_contact(db, QStringLiteral("Bogdan Ionescu"), QStringLiteral("-"));
    add_contact(db, QStringLiteral("Ioana Anastasiu"), QStringLiteral("-"));
    Form0& window = fixture.createAndLoad();
    window.selectTab(1);
    auto* box = window.findChild<QLineEdit*>(QStringLiteral("tx_search"));
    QVERIFY(box);
    // With the box empty, both search commands start disabled, and typing "ana" must enable next
    // (69).
    QVERIFY(!window.commandAction(69)->isEnabled());
    QVERIFY(!window.commandAction(70)->isEnabled());
    QTest::keyClicks(box, QStringLiteral("ana"));
    QVERIFY(window.commandAction(69)->isEnabled());
    window.execute(69);
    auto* result = window.findChild<QLabel*>(QStringLiteral("lb_search_result"));
    // Only a 2 is looked for, the number of names holding "ana" here: Ana Popescu and Ioana
    // Anastasiu.
    QVERIFY(result->text().contains(QLatin1String("2")));
    // The box's clear button shows while there is text, and empties it.
    auto* clear = box->findChild<QAction*>(QStringLiteral("search_clear"));
    QVERIFY(clear);
    QVERIFY(clear->isVisible());
    // Triggering the clear action empties the box. The checks below expect the action to hide,
    // next to be disabled and the result label to be blank.
    clear->trigger();
    QVERIFY(box->text().isEmpty());
    QVERIFY(!clear->isVisible());
    QVERIFY(!window.commandAction(69)->isEnabled());
    QVERIFY(result->text().isEmpty());
}

void CommandsTest::search_area_makes_room_for_its_result()
{
    MainWindowFixture fixture;
    Database& db = fixture.env.db();
    for (const char* name : {"Ana Popescu", "Ioana Anastasiu", "Mariana", "Diana", "Anamaria"})
        add_contact(db, QString::fromLatin1(name), QStringLiteral("-"));
    Form0& window = fixture.createAndLoad();
    window.selectTab(1);
    auto* box = window.findChild<QLineEdit*>(QStringLiteral("tx_search"));
    QTest::keyClicks(box, QStringLiteral("ana"));
    // All five names hold "ana", which makes a result text long enough to test the layout.
    window.execute(69);
    // QTRY_VERIFY waits because the label may be filled only after pending events run.
    QTRY_VERIFY(!window.findChild<QLabel*>(QStringLiteral("lb_search_result"))->text().isEmpty());
    // The search area is the menu bar's top-right corner widget.
    QWidget* area = window.menuBar()->cornerWidget(Qt::TopRightCorner);
    QVERIFY(area);
    auto* result = window.findChild<QLabel*>(QStringLiteral("lb_search_result"));
    // The whole result shows, and the buttons keep beside the box instead of over it.
    QTRY_VERIFY(area->width() >= area->sizeHint().width());
    QVERIFY(result->width() >= result->sizeHint().width());
    QVERIFY(area->geometry().right() <= window.menuBar()->width());
    // From left to right, the box, the previous button (70), the next button (69) and the result
    // label must each start after the one before ends, so none overlaps its neighbour.
    int left = box->geometry().right();
    for (const char* name : {"bt_search_70", "bt_search_69"}) {
        QWidget* button = area->findChild<QWidget*>(QString::fromLatin1(name));
        QVERIFY(button->geometry().left() > left);
        left = button->geometry().right();
    }
    QVERIFY(result->geometry().left() > left);
}

void CommandsTest::delete_contact_reaches_list_host()
{
    MainWindowFixture fixture;
    Database& db = fixture.env.db();
    const qint64 id = add_contact(db, QStringLiteral("Ana Popescu"), QStringLiteral("-"));
    Form0& window = fixture.createAndLoad();
    window.selectTab(1);
    QVERIFY(window.listHost()->selectId(id));

    // The confirmation's answer is set in advance. With No, the row count stays at 1, while
    // lastText shows that a question was asked.
    MessageBox::setNextAnswer(QMessageBox::No);
    window.execute(7);
    QVERIFY(!MessageBox::lastText().isEmpty());
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM nume")), 1);

    MessageBox::setNextAnswer(QMessageBox::Yes);
    // With Yes, the only contact is deleted and the count drops to 0.
    window.execute(7);
    QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM nume")), 0);
    // Once the announced deletion is delivered, the totals no longer count the contact.
    data_changes().flush();
    // Once flushed, the contacts item of the side panel must begin with its new total, 0.
    QVERIFY(window.sidePanel()->itemText(QStringLiteral("TCONT")).startsWith(QLatin1Char('0')));
}

void CommandsTest::every_command_icon_resolves()
{
    MainWindowFixture fixture;
    // unresolved_command_icons lists every declared non-empty icon name that has_program_icon does
    // not know or that gives a null 16-pixel pixmap.
    const QStringList missing = unresolved_command_icons(fixture.create());
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));
}

void CommandsTest::command_record_data()
{
    // Ana and Bogdan have birthdays; Ana is first in both lists. The event is the only one.
    QTest::addColumn<int>("tab");
    // select is a key into the ids map built in command_record, and it is empty for no selection.
    QTest::addColumn<QString>("select");
    QTest::addColumn<int>("kind");
    // A parameter starting with @ names a key whose database id replaces it; any other text is
    // passed as it is.
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QString>("expected");
    const int contacts = int(DataKind::Contacts);
    const int events = int(DataKind::Events);
    // Tab 4 is the events list (TEV on the side panel). An explicit id in the parameter is
    // expected to win even there.
    QTest::newRow("the id the command carries") << 4 << "" << contacts << "@bogdan"
                                                << "bogdan";
    QTest::newRow("the contact selected in the contacts list") << 1 << "bogdan" << contacts << ""
                                                               << "bogdan";
    QTest::newRow("the contact selected in the birthdays list") << 2 << "bogdan" << contacts << ""
                                                                << "bogdan";
    // "Shopping" is not an id, so the contact selected in the list is used instead.
    QTest::newRow("a text that is no id: the selection") << 1 << "bogdan" << contacts << "Shopping"
                                                         << "bogdan";
    // On the events tab nothing selects a contact, so the expected id is 0, the "none" entry.
    QTest::newRow("no contact on the events list") << 4 << "" << contacts << ""
                                                   << "none";
    QTest::newRow("the event selected in the events list") << 4 << "" << events << ""
                                                           << "event";
    // Asking for an event while the contacts list is shown gives 0, even with Ana selected.
    QTest::newRow("no event on the contacts list") << 1 << "ana" << events << ""
                                                   << "none";
}

void CommandsTest::command_record()
{
    QFETCH(int, tab);
    QFETCH(QString, select);
    QFETCH(int, kind);
    QFETCH(QString, parameter);
    QFETCH(QString, expected);
    MainWindowFixture fixture;
    Database& db = fixture.env.db();
    // "none" maps to 0, so rows can expect no record by name.
    QMap<QString, qint64> ids{{"none", 0}};
    // Both contacts get birth dates, so they also appear in the birthdays list (tab 2).
    ids["ana"] = add_contact(db, QStringLiteral("Ana Popescu"), QStringLiteral("-"), QDate(1980, 1, 5));
    ids["bogdan"] = add_contact(db, QStringLiteral("Bogdan Ionescu"), QStringLiteral("-"), QDate(1981, 2, 6));
    Event dentist;
    dentist.denumire = QStringLiteral("Dentist");
    dentist.data = QDate(2030, 5, 4);
    dentist.tip = EventKind::kMonthly;
    // This is the only event. The "event" row selects nothing, so it relies on the events list
    // pointing at this event by itself.
    ids["event"] = insert_event(db, dentist);
    Form0& window = fixture.createAndLoad();
    window.selectTab(tab);
    if (!select.isEmpty())
        QVERIFY(window.listHost()->selectId(ids.value(select)));
    if (parameter.startsWith(QLatin1Char('@')))
        parameter = QString::number(ids.value(parameter.mid(1)));
    // kind is converted back to DataKind because the data table stores it as an int.
    QCOMPARE(window.commandRecord(DataKind(kind), parameter), ids.value(expected));
}

// QTEST_MAIN supplies main with a QApplication. The moc includes compile the meta-object code of
// this file's Q_OBJECT class and of the fixture.
QTEST_MAIN(CommandsTest)
#include "commands_qtest.moc"
#include "moc_main_window_fixture.cpp"
