// The whole program's commands, with every feature above the main window in place: the menus the
// declarations build, the features' shortcuts, a handler and a drawable icon for each command.
#include "every_feature.h"
#include "ui/main/command_checks.h"
#include "ui/main/main_window_fixture.h"

#include "ui/main/command_table.h"

using namespace pinvara;
using namespace pinvara::test;

// Each test builds its own window from a fresh MainWindowFixture, so only the feature setup in
// initTestCase is shared between tests.
class WindowCommandsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test function, so every window the fixtures create
    // already has every feature installed.
    void initTestCase() { install_every_feature(); }

    void menus_hold_every_entry_with_icon()
    {
        MainWindowFixture fixture;
        Form0& window = fixture.create();
        // The titles are compared as an ordered list, so a reordered menu fails just as a missing
        // one does.
        QCOMPARE(menu_bar_titles(window),
                 (QStringList{"mn_file", "mn_operatii", "mn_inregistrari", "mn_setari", "mn_help"}));
        // Each list is one menu's entries in order, as menu_bar_entries reports them; QMap
        // equality compares keys and lists exactly, so an extra, missing or moved entry fails.
        const QMap<QString, QList<int>> expected{
            {"mn_file", {33, 90, 5, 0, 96, 95, 97, 0, 41}},
            {"mn_operatii", {40, 39, 35, 38, 88, 37, 45, 16, 18}},
            {"mn_inregistrari", {8, 10, 12, 62, 51}},
            {"mn_setari", {31, 6, 15, 46}},
            {"mn_help", {78, 92, 91, 79, 81, 86, 321123, 0, 80}},
        };
        QCOMPARE(menu_bar_entries(window), expected);
        // Spot checks tie two ids to their visible labels, including the largest id.
        QCOMPARE(window.commandAction(321123)->text(), QStringLiteral("Bug report"));
        QCOMPARE(window.commandAction(8)->text(), QStringLiteral("New contact"));
    }

    // Qt Test runs shortcuts once for each row, fetching the two columns by name and type.
    void shortcuts_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<int>("id");
        QTest::newRow("Ctrl+C new contact") << QKeySequence(Qt::CTRL | Qt::Key_C) << 8;
        QTest::newRow("Ctrl+H new holiday") << QKeySequence(Qt::CTRL | Qt::Key_H) << 12;
        QTest::newRow("Ctrl+E new event") << QKeySequence(Qt::CTRL | Qt::Key_E) << 10;
        QTest::newRow("Ctrl+T new task") << QKeySequence(Qt::CTRL | Qt::Key_T) << 62;
        QTest::newRow("Ctrl+N new note") << QKeySequence(Qt::CTRL | Qt::Key_N) << 51;
        QTest::newRow("Ctrl+O options") << QKeySequence(Qt::CTRL | Qt::Key_O) << 31;
        QTest::newRow("Ctrl+G groups") << QKeySequence(Qt::CTRL | Qt::Key_G) << 6;
        QTest::newRow("Ctrl+S archive") << QKeySequence(Qt::CTRL | Qt::Key_S) << 16;
        // Id 74 is in none of the menu lists above, so this row is where that command's action is
        // looked up at all.
        QTest::newRow("Ctrl+P profile") << QKeySequence(Qt::CTRL | Qt::Key_P) << 74;
        QTest::newRow("F1 manual") << QKeySequence(Qt::Key_F1) << 78;
        QTest::newRow("Alt+F1 tips") << QKeySequence(Qt::ALT | Qt::Key_F1) << 79;
        QTest::newRow("Ctrl+F1 help centre") << QKeySequence(Qt::CTRL | Qt::Key_F1) << 92;
    }

    void shortcuts()
    {
        QFETCH(QKeySequence, keys);
        QFETCH(int, id);
        MainWindowFixture fixture;
        Form0& window = fixture.create();
        QAction* action = window.commandAction(id);
        // QVERIFY returns from the test on failure, so the null action is never dereferenced
        // below.
        QVERIFY(action);
        QCOMPARE(action->shortcut(), keys);
        // A shortcut only works while its action is added to a widget, so this checks the action
        // is added to the window itself and not only to a menu.
        QVERIFY(window.actions().contains(action));
        // How the keys reach their actions is the window's own test.
    }

    void every_command_has_a_handler_and_an_icon()
    {
        MainWindowFixture fixture;
        Form0& window = fixture.create();
        const QStringList wrong = commands_without_handler(window);
        // The failure message joins the returned entries, so a failing run names each offender.
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(", ")));
        const QStringList missing = unresolved_command_icons(window);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));
        // Every command the menus, lists and calendar name is carried out in the whole program.
        for (int id :
             {5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 18, 19, 20, 22, 23, 24, 25, 26,    27, 29,
              30, 31, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50,    51, 52,
              53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 74,    75, 77,
              78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 90, 91, 92, 93, 94, 95, 96, 97, 321123})
            QVERIFY2(window.commands().contains(id), qPrintable(QString::number(id)));
    }
};

// QTEST_MAIN creates the application and runs every private slot; the .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(WindowCommandsTest)
#include "window_commands_qtest.moc"
