// Commands from outside the window (the first start's command line, a second start's hand-over)
// with a user password set: nothing of the user's data opens before the password, and a cancel
// drops the command.
#include "main_window_fixture.h"

#include "core/settings.h"
#include "store/user_password.h"
#include "ui/main/command_table.h"
#include "ui/main/window_feature.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

using namespace pinvara;
using namespace pinvara::test;

namespace {

// Hashed into settings as the user password and typed into the prompt to unlock it.
const QString kPassword = QStringLiteral("open sesame");

// What the commands from outside reached: "id:parameter", and whether the main window was on
// screen at that moment.
struct Reached {
    // Each entry is "id:parameter", in the order the commands ran.
    QStringList commands;
    // One entry per recorded command, at the same index as in commands.
    QList<bool> windowShown;
};
// Global because the recording lambdas are registered once for the whole run; cleanup empties it
// after each test.
Reached g_reached;

void installRecordingFeature()
{
    // Registered once in initTestCase; the lambda builds, for the window it receives, commands for
    // four ids that only record their call.
    add_window_feature([](FeatureWindow& window) {
        QList<Command> commands;
        for (int id : {cmd::NewNote, cmd::ImportPvh, cmd::ImportArchive, cmd::ImportIcs}) {
            // id is captured by value; the window is captured by reference and read only when the
            // command runs, so visibility is the one at that moment.
            commands.append({.id = id, .run = [&window, id](const QString& parameter) {
                                 g_reached.commands << QString::number(id) + QLatin1Char(':') + parameter;
                                 g_reached.windowShown << window.widget().isVisible();
                             }});
        }
        return commands;
    });
}

// Counts the visible top-level password prompts by object name, so a test can tell one prompt from
// several or none.
QList<QWidget*> shownPasswordWindows()
{
    QList<QWidget*> shown;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("frm_pass") && widget->isVisible())
            shown << widget;
    }
    return shown;
}

} // namespace

class OutsideCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { installRecordingFeature(); }
    // Runs after every row, so a password or the minimize setting from one row never reaches the
    // next.
    void cleanup()
    {
        settings().user_password.clear();
        settings().minimize = false;
        g_reached = {};
    }

    void waits_for_the_password_data();
    void waits_for_the_password();
    void without_a_password_runs_at_once();
};

void OutsideCommandsTest::waits_for_the_password_data()
{
    // road: "first" (the first start's own arguments), "hidden" (a hand-over while the window is
    // hidden), "open" (a hand-over while the window is on screen).
    QTest::addColumn<QString>("road");
    // Command-line arguments or hand-over commands; '@' stands for the test environment's root and
    // is replaced in the test.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("rightPassword");
    QTest::addColumn<QStringList>("expected");
    const QString archive = QStringLiteral("@/backup.pvd");
    const QString package = QStringLiteral("@/Romania.pvh");
    // A note command records an empty parameter, so its expected entry ends at the colon.
    const QString note = QString::number(cmd::NewNote) + QStringLiteral(":");
    const QString restore = QString::number(cmd::ImportArchive) + QStringLiteral(":") + archive;
    const QString import = QString::number(cmd::ImportPvh) + QStringLiteral(":") + package;
    const QString calendar = QStringLiteral("@/family.ics");
    const QString addCalendar = QString::number(cmd::ImportIcs) + QStringLiteral(":") + calendar;

    QTest::newRow("first start, archive, cancel")
        << "first" << QStringList{archive} << false << QStringList();
    QTest::newRow("first start, archive, password")
        << "first" << QStringList{archive} << true << QStringList{restore};
    QTest::newRow("first start, package, cancel")
        << "first" << QStringList{package} << false << QStringList();
    QTest::newRow("first start, note, password")
        << "first" << QStringList{"note"} << true << QStringList{note};
    QTest::newRow("first start, note, cancel") << "first" << QStringList{"note"} << false << QStringList();
    // The word "startup" only sets startupWord and is itself never recorded as a command.
    QTest::newRow("startup, kept hidden, note, password")
        << "first" << QStringList{"startup", "note"} << true << QStringList{note};
    QTest::newRow("startup, nothing more, cancel")
        << "first" << QStringList{"startup"} << false << QStringList();
    QTest::newRow("hand-over, archive, cancel") << "hidden" << QStringList{archive} << false << QStringList();
    QTest::newRow("hand-over, archive, password")
        << "hidden" << QStringList{archive} << true << QStringList{restore};
    QTest::newRow("hand-over, package, cancel") << "hidden" << QStringList{package} << false << QStringList();
    QTest::newRow("hand-over, package, password")
        << "hidden" << QStringList{package} << true << QStringList{import};
    QTest::newRow("hand-over, note, cancel") << "hidden" << QStringList{"note"} << false << QStringList();
    // "show" is none of the four recorded ids, so with a cancel nothing at all is expected.
    QTest::newRow("hand-over, show, cancel") << "hidden" << QStringList{"show"} << false << QStringList();
    // Two commands wait behind one prompt and must run in the order they were handed over.
    QTest::newRow("hand-over, note and archive, password")
        << "hidden" << QStringList{"note", archive} << true << QStringList{note, restore};
    QTest::newRow("hand-over to an open window, archive, cancel")
        << "open" << QStringList{archive} << false << QStringList();
    QTest::newRow("hand-over to an open window, archive, password")
        << "open" << QStringList{archive} << true << QStringList{restore};
    // A calendar adds many rows: it waits like an archive, even with the window on screen.
    QTest::newRow("first start, calendar, cancel")
        << "first" << QStringList{calendar} << false << QStringList();
    QTest::newRow("first start, calendar, password")
        << "first" << QStringList{calendar} << true << QStringList{addCalendar};
    QTest::newRow("hand-over to an open window, calendar, cancel")
        << "open" << QStringList{calendar} << false << QStringList();
    QTest::newRow("hand-over to an open window, calendar, password")
        << "open" << QStringList{calendar} << true << QStringList{addCalendar};
}

void OutsideCommandsTest::waits_for_the_password()
{
    QFETCH(QString, road);
    QFETCH(QStringList, arguments);
    QFETCH(bool, rightPassword);
    QFETCH(QStringList, expected);
    MainWindowFixture fixture;
    // '@' is replaced in both lists, so the expected entries carry the same paths the window
    // receives.
    for (QStringList* list : {&arguments, &expected}) {
        for (QString& text : *list) {
            text.replace(QLatin1Char('@'), fixture.env.root());
            if (text.endsWith(QLatin1String(".pvd")) || text.endsWith(QLatin1String(".pvh")) ||
                text.endsWith(QLatin1String(".ics"))) {
                // mid from the first '/' turns an expected "<id>:<root>/backup.pvd" into
                // "<root>/backup.pvd" for an absolute root, and leaves an argument unchanged.
                QFile file(text.mid(text.indexOf(QLatin1Char('/'))));
                QVERIFY(file.open(QIODevice::WriteOnly));
            }
        }
    }
    const bool startupWord = arguments.contains(QStringLiteral("startup"));
    // One start with the desktop stays in the tray, the other shows the password window.
    settings().minimize = arguments.contains(QStringLiteral("note"));

    Form0* window = nullptr;
    if (road == QLatin1String("first")) {
        // The password is set before loading, so the start's own arguments already meet it.
        settings().user_password = hash_password(kPassword);
        SessionStart start;
        start.arguments = arguments;
        start.startupWord = startupWord;
        window = &fixture.createAndLoad(start);
    } else {
        // Loaded without a password, so the window opens normally; the password is set only
        // afterwards, for the hand-overs.
        window = &fixture.createAndLoad();
        QVERIFY(window->isVisible());
        if (road == QLatin1String("hidden"))
            window->hide();
        settings().user_password = hash_password(kPassword);
        for (const QString& command : arguments)
            window->handleHandOver(command);
    }

    // Nothing has run; with the window hidden nothing of the data is on screen; one password window
    // asks, however many commands wait behind it.
    QVERIFY(g_reached.commands.isEmpty());
    // A hidden window must stay hidden while the prompt asks; only an open window stays on screen.
    QCOMPARE(window->isVisible(), road == QLatin1String("open"));
    QCOMPARE(shownPasswordWindows().size(), 1);
    QWidget* ask = shownPasswordWindows().constFirst();
    auto* input = ask->findChild<QLineEdit*>(QStringLiteral("tx_pass"));
    QVERIFY(input);

    QTest::keyClicks(input, QStringLiteral("wrong"));
    // No button is pressed: the wrong text is left for a while to show that typing it alone starts
    // nothing.
    QTest::qWait(300);
    QVERIFY(g_reached.commands.isEmpty());
    if (rightPassword) {
        input->clear();
        QTest::keyClicks(input, kPassword);
        // QTRY_COMPARE waits for the commands, which run once the right password has been typed
        // into the field.
        QTRY_COMPARE(g_reached.commands, expected);
        QVERIFY(window->isVisible());
        // Every command ran with the window already on screen.
        QCOMPARE(g_reached.windowShown, QList<bool>(expected.size(), true));
    } else {
        // The prompt's cancel button drops every waiting command.
        ask->findChild<QPushButton*>(QStringLiteral("bt_anuleaza"))->click();
        QVERIFY(shownPasswordWindows().isEmpty());
        QCOMPARE(window->isVisible(), road == QLatin1String("open"));
        QVERIFY(window->waitingForPassword().isEmpty());
        // A later right password (from the tray) does not bring the dropped commands back.
        window->showFromTray();
        // Showing from the tray may or may not ask again; when it asks, the right password is
        // given.
        if (!shownPasswordWindows().isEmpty()) {
            QTest::keyClicks(
                shownPasswordWindows().constFirst()->findChild<QLineEdit*>(QStringLiteral("tx_pass")),
                kPassword);
            QTRY_VERIFY(window->isVisible());
        }
        // A short wait lets any queued work run before checking that nothing was recorded.
        QTest::qWait(50);
        QVERIFY(g_reached.commands.isEmpty());
    }
    // In both branches no command is left waiting.
    QVERIFY(window->waitingForPassword().isEmpty());
}

void OutsideCommandsTest::without_a_password_runs_at_once()
{
    // cleanup has cleared the user password, so nothing has to wait for it.
    MainWindowFixture fixture;
    const QString archive = fixture.env.path(QStringLiteral("backup.pvd"));
    QFile file(archive);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    SessionStart start;
    start.arguments = QStringList{archive};
    Form0& window = fixture.createAndLoad(start);
    // The archive command ran during load itself, with no event loop in between.
    QCOMPARE(g_reached.commands,
             QStringList{QString::number(cmd::ImportArchive) + QLatin1Char(':') + archive});
    window.hide();
    window.handleHandOver(QStringLiteral("note"));
    QCOMPARE(g_reached.commands.size(), 2);
    // The hand-over ran at once with the window hidden, which was not shown for it.
    QCOMPARE(g_reached.windowShown, QList<bool>({true, false}));
    QVERIFY(shownPasswordWindows().isEmpty());
}

// Creates the application and runs the slots, initTestCase first, with cleanup after each test.
QTEST_MAIN(OutsideCommandsTest)
#include "moc_main_window_fixture.cpp"
#include "outside_commands_qtest.moc"
