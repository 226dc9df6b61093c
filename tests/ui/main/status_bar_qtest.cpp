// The status bar under the clock tick: a pane is given a text only when its text changes, a
// changing clock does not lay out (and so repaint) the whole bar, and a hidden window's panes are
// left alone until it is shown again, when they are current.
#include "main_window_fixture.h"

#include "core/clock.h"
#include "core/duration.h"
#include "core/session.h"
#include "notify/scheduler.h"

#include <QLabel>
#include <QStatusBar>

using namespace pinvara;
using namespace pinvara::test;

namespace {

// Counts the events of one kind a widget receives.
class EventCounter : public QObject {
public:
    // Counting starts as soon as the counter is built; events the widget received before that are
    // not seen.
    EventCounter(QWidget* widget, QEvent::Type type) : type_(type) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == type_)
            ++count;
        // Returning false lets every event reach the widget as usual; the counter only observes.
        return false;
    }

private:
    QEvent::Type type_;
};

// A Wednesday morning.
const QDateTime kNow(QDate(2007, 3, 14), QTime(10, 0));

// Replaces the whole curent table with the given number of rows, one per day starting on kNow's
// date, with ids from 1, so the tests can expect the message pane to count exactly that many
// upcoming items.
void add_upcoming_rows(Database& db, int rows)
{
    db.execute(QStringLiteral("DELETE FROM curent"));
    for (int i = 0; i < rows; ++i)
        db.run(QStringLiteral("INSERT INTO curent (nume, data, id, tip, extra) VALUES (?, ?, ?, 3, '-')"),
               QStringLiteral("Item %1").arg(i), QDate(2007, 3, 14).addDays(i), qint64(i + 1));
}

} // namespace

class StatusBarTest : public QObject {
    Q_OBJECT

private slots:
    void unchanged_texts_give_no_pane_a_new_text()
    {
        MainWindowFixture fixture;
        fixture.setNow(kNow);
        Form0& window = fixture.createAndLoad();
        QVERIFY(window.isVisible());
        // The timer is stopped so only the explicit clockTick calls below move the panes.
        window.scheduler()->stop();
        fixture.clock.advanceSeconds(1);
        window.scheduler()->clockTick();
        // Taken after a first tick has settled every pane, so later differences come from the loop
        // alone.
        const int settled = window.paneTextChanges();
        for (int tick = 0; tick < 5; ++tick) {
            window.scheduler()->clockTick();
            // seteaza_bara_status recomputes the other panes' texts; with nothing changed it must
            // give no pane a new text.
            window.seteaza_bara_status();
        }
        QCOMPARE(window.paneTextChanges(), settled);
        QCOMPARE(window.paneText(StatusPane::Clock), QStringLiteral("00:00:01"));

        // Each second that passes gives the clock pane, and only it, a new text.
        for (int tick = 0; tick < 3; ++tick) {
            fixture.clock.advanceSeconds(1);
            window.scheduler()->clockTick();
        }
        // Three one-second steps give exactly three changes, the clock going from 00:00:01 to
        // 00:00:04.
        QCOMPARE(window.paneTextChanges(), settled + 3);
        QCOMPARE(window.paneText(StatusPane::Clock), QStringLiteral("00:00:04"));
    }

    void the_clock_repaints_its_pane_and_not_the_bar()
    {
        MainWindowFixture fixture;
        fixture.setNow(kNow);
        Form0& window = fixture.createAndLoad();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.scheduler()->stop();
        // Flushes the layout and paint work of showing the window before the counters are
        // installed, so they see only what the ticks cause.
        QCoreApplication::processEvents();
        auto* clockPane = window.findChild<QLabel*>(QStringLiteral("pane_5004"));
        auto* messagePane = window.findChild<QLabel*>(QStringLiteral("pane_0"));
        QVERIFY(clockPane && messagePane);
        EventCounter barLayouts(window.statusBar(), QEvent::LayoutRequest);
        EventCounter clockPaints(clockPane, QEvent::Paint);
        EventCounter messagePaints(messagePane, QEvent::Paint);
        const QRect clockPlace = clockPane->geometry();

        // Each tick adds 3661 seconds, so after three ticks the clock reads 3 × 3661 = 10983 s,
        // that is 03:03:03, as compared below.
        for (int tick = 1; tick <= 3; ++tick) {
            fixture.clock.advanceSeconds(3600 + 60 + 1); // every digit of the clock changes
            window.scheduler()->clockTick();
            // Waits for each tick's paint before the next, so the count covers three separate
            // repaints.
            QTRY_VERIFY(clockPaints.count >= tick);
        }
        QCoreApplication::processEvents();
        // No LayoutRequest on the bar, an unchanged clock geometry and no paint of the message
        // pane together show that only the clock pane repainted.
        QCOMPARE(barLayouts.count, 0);
        QCOMPARE(messagePaints.count, 0);
        QCOMPARE(clockPane->geometry(), clockPlace);
        QCOMPARE(window.paneText(StatusPane::Clock), QStringLiteral("03:03:03"));
    }

    void hidden_window_panes_wait_until_it_is_shown()
    {
        MainWindowFixture fixture;
        fixture.setNow(kNow);
        Form0& window = fixture.createAndLoad();
        window.scheduler()->stop();
        Database& db = fixture.env.db();
        add_upcoming_rows(db, 1);
        window.seteaza_bara_status();
        QCOMPARE(window.paneText(StatusPane::Message), QStringLiteral("1 item coming up"));

        window.hide();
        // Counted after hiding, so any pane change while hidden would show against it.
        const int before = window.paneTextChanges();
        add_upcoming_rows(db, 3);
        window.seteaza_bara_status();
        for (int tick = 0; tick < 10; ++tick) {
            fixture.clock.advanceSeconds(1);
            window.scheduler()->clockTick();
        }
        QCOMPARE(window.paneTextChanges(), before);
        QCOMPARE(window.paneText(StatusPane::Message), QStringLiteral("1 item coming up"));
        // statusText keeps the newest computed message even though the hidden pane still shows the
        // old one.
        QCOMPARE(window.statusText(), QStringLiteral("3 items coming up"));

        window.show();
        // Showing the window brings both panes current at once: the new message and the ten
        // seconds the clock moved while hidden.
        QCOMPARE(window.paneText(StatusPane::Message), QStringLiteral("3 items coming up"));
        QCOMPARE(window.paneText(StatusPane::Clock), format_duration(10));
    }
};

QTEST_MAIN(StatusBarTest)
#include "moc_main_window_fixture.cpp"
#include "status_bar_qtest.moc"
