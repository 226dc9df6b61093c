// Notices through the desktop's notification service, against a small service of the test's own on
// a bus of the test's own: tests running beside it on the session bus never meet that service.
#include "core/clock.h"
#include "core/language.h"
#include "core/settings.h"
#include "notify/desktop_notifications.h"
#include "notify/notice_style.h"
#include "notify/notice_window.h"
#include "notify/notices.h"
#include "notify/reminder_action.h"
#include "notify_fakes.h"
#include "records/upcoming_row.h"
#include "support/test_environment.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace pinvara;
using namespace pinvara::test;

namespace {

const QDate kToday(2007, 3, 10);
// The two connection names keep the fake service and the code under test on separate connections
// to the same bus, so each Notify call and each signal really crosses the bus.
const QString kServerConnection = QStringLiteral("fake-notification-server");
const QString kClientConnection = QStringLiteral("pinvara-client");

// The address of the test's bus (set once its daemon runs).
QString& busAddress()
{
    // A function-local static, empty until initTestCase stores the daemon's printed address; the
    // fake service connects to whatever it holds when start() runs.
    static QString address;
    return address;
}

// The notification service of a desktop, as far as Pinvara uses it: records every Notify call,
// answers the capabilities and server questions, and sends the signals a user's click makes.
class FakeNotificationServer : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
    Q_PROPERTY(bool Inhibited READ inhibited)

public:
    // One Notify call as received, its fields in the order of the method's arguments; tests read
    // them once the client's asynchronous call has arrived.
    struct Call {
        QString appName;
        uint replacesId = 0;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int expireMs = 0;
    };

    // The default capabilities offer actions and plain bodies but not body-markup, so bodies go
    // unescaped unless a test passes its own list.
    explicit FakeNotificationServer(QStringList capabilities = {"actions", "body"})
        : capabilities_(std::move(capabilities))
    {
    }
    // Leaving the bus here means the server reset in cleanup frees the service name before the
    // next test registers it again.
    ~FakeNotificationServer() override { stop(); }

    // withInhibited false: a service of the older kind, without the do-not-disturb property.
    bool start(bool withInhibited = true)
    {
        // Connects under its own name; connectToBus hands back the existing connection if one of
        // that name is still open.
        bus_ = QDBusConnection::connectToBus(busAddress(), kServerConnection);
        // Without ExportAllProperties the Inhibited property cannot be reached over the bus, which
        // is how aServiceWithoutDoNotDisturbNeverHoldsBack models an older service.
        const QDBusConnection::RegisterOptions exported =
            withInhibited ? QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties
                          : QDBusConnection::ExportAllSlots;
        // The object is registered before the service name, so a client that sees the name appear
        // can already call the object; started_ stays false if any step fails.
        started_ = bus_.isConnected() && bus_.registerObject(DesktopNotifications::kPath, this, exported) &&
                   bus_.registerService(DesktopNotifications::kService);
        return started_;
    }
    // The service leaves the bus.
    void stop()
    {
        // The guard lets a test call stop() and the destructor call it again without unregistering
        // twice.
        if (!started_)
            return;
        started_ = false;
        bus_.unregisterService(DesktopNotifications::kService);
        bus_.unregisterObject(DesktopNotifications::kPath);
        // Closing the named connection as well lets the next start() open a fresh one under the
        // same name.
        QDBusConnection::disconnectFromBus(kServerConnection);
    }

    bool inhibited() const { return inhibited_; }
    // Switches do-not-disturb and says so, as KDE's service does.
    void setInhibited(bool value)
    {
        // The value changes before the signal goes out, so a client that reads the property on
        // receiving the signal sees the new value.
        inhibited_ = value;
        QDBusMessage changed = QDBusMessage::createSignal(
            DesktopNotifications::kPath, "org.freedesktop.DBus.Properties", "PropertiesChanged");
        // PropertiesChanged carries an interface name, the changed properties and the invalidated
        // names; kService goes in the interface slot, the same name send() uses as the interface
        // of its signals.
        changed << DesktopNotifications::kService << QVariantMap{{"Inhibited", value}} << QStringList();
        bus_.send(changed);
    }
    // The user clicks an action of a notification, which then closes (reason 2) unless it is
    // one that stays.
    void invoke(uint id, const QString& key, bool closes = true, const QString& activationToken = QString())
    {
        // The token is sent ahead of ActionInvoked so the client already holds it when the action
        // arrives; openHandsTheActivationTokenToTheWindow depends on this order.
        if (!activationToken.isEmpty())
            send("ActivationToken", {id, activationToken});
        send("ActionInvoked", {id, key});
        // Reason 2 is the notification standard's dismissed-by-user reason; closes false models a
        // notification that stays, so its actions can be clicked again.
        if (closes)
            send("NotificationClosed", {id, uint(2)});
    }

    // Filled by Notify and CloseNotification as the event loop delivers the calls, which is why
    // tests wait on them with QTRY_ checks.
    QList<Call> calls;
    QList<uint> closed;
    bool hang = false; // Notify never answers

public slots:
    // Tests choose the capabilities in the constructor; the client decides from them whether to
    // send actions and whether to escape markup.
    QStringList GetCapabilities() { return capabilities_; }
    // The out parameters become extra return values on the bus, giving the four strings the
    // standard's reply holds.
    QString GetServerInformation(QString& vendor, QString& version, QString& protocolVersion)
    {
        vendor = "Test";
        version = "1";
        protocolVersion = "1.2";
        return "fake";
    }
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int expireMs)
    {
        // The call is recorded before the hang check, so a call that never gets an answer still
        // counts in calls.
        calls.append(Call{appName, replacesId, appIcon, summary, body, actions, hints, expireMs});
        if (hang) {
            // With a delayed reply QtDBus ignores the return value, and since no reply is ever
            // sent the client's call fails only at its own timeout.
            setDelayedReply(true);
            return 0;
        }
        // A replacing call keeps its id; otherwise ids run 1, 2 and on from lastId_, so the first
        // notification in each test gets id 1.
        return replacesId != 0 ? replacesId : ++lastId_;
    }
    void CloseNotification(uint id)
    {
        // Reason 3 is the standard's closed-by-a-call reason; the id is recorded first so tests
        // can check which notification was asked to close.
        closed.append(id);
        send("NotificationClosed", {id, uint(3)});
    }

private:
    void send(const QString& name, const QVariantList& arguments)
    {
        // The signal is sent from the service's object path to no particular receiver, so every
        // listener on the bus, the client included, gets it.
        QDBusMessage signal =
            QDBusMessage::createSignal(DesktopNotifications::kPath, DesktopNotifications::kService, name);
        signal.setArguments(arguments);
        bus_.send(signal);
    }

    QStringList capabilities_;
    // A connection object under an empty name, not connected, until start() replaces it.
    QDBusConnection bus_{QString()};
    bool started_ = false;
    bool inhibited_ = false;
    // Counts only fresh notifications; the whole server is rebuilt in each test's init, so ids
    // restart at 1.
    uint lastId_ = 0;
};

// Records each apply() call with its action and items rather than changing any reminder, so tests
// can compare what a click asked for.
class FakeReminderActions : public ReminderActions {
public:
    void apply(ReminderAction action, const QList<ReminderRef>& items) override
    {
        applied.append({action, items});
    }
    QList<std::pair<ReminderAction, QList<ReminderRef>>> applied;
};

// Every row falls due tomorrow with an empty extra; id and tip let tests tell rows apart in
// ReminderRef lists.
CurentRow row(const QString& name, qint64 id, int tip = kCurentEvent)
{
    return CurentRow{name, kToday.addDays(1), id, tip, QString()};
}

// The image-data hint's width and height (0 when there is none).
QSize imageSize(const QVariantMap& hints)
{
    if (!hints.contains("image-data"))
        return {};
    // The hint is a D-Bus structure whose first two fields are width and height; only those two
    // are read.
    const QDBusArgument argument = hints.value("image-data").value<QDBusArgument>();
    int width = 0;
    int height = 0;
    argument.beginStructure();
    argument >> width >> height;
    return {width, height};
}

} // namespace

// Lets ReminderAction serve as a data-table column and a QFETCH type in actionReplies.
Q_DECLARE_METATYPE(ReminderAction)

class DesktopNoticesTest : public QObject {
    Q_OBJECT

private:
    // One private bus daemon serves the whole test case, while the objects below are rebuilt for
    // each test function.
    QProcess busDaemon;
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<FakeIcons> icons;
    std::unique_ptr<FakeNotificationServer> server;
    std::unique_ptr<DesktopNotifications> desktop;
    std::unique_ptr<Notices> notices;
    // Held by value and cleared in init, since Notices is only given its address.
    FakeReminderActions actions;

    // The service (unless `withServer` is false), the client once it has asked, and the notices.
    void start(bool withServer = true, int timeoutMs = DesktopNotifications::kDefaultTimeoutMs)
    {
        // Without the service the client's first question gets no answer and availability ends at
        // Absent.
        if (withServer)
            QVERIFY(server->start());
        // The client uses the named connection opened in initTestCase; timeoutMs bounds its calls,
        // and aHungServiceFallsBackToTheWindow sets it to 300.
        desktop =
            std::make_unique<DesktopNotifications>(QDBusConnection(kClientConnection), nullptr, timeoutMs);
        // Waits for the client's first question to be answered, so each test starts from Present
        // or Absent rather than Asking.
        QTRY_VERIFY(desktop->availability() != DesktopNotifications::Availability::Asking);
        notices = std::make_unique<Notices>(*clock, *icons);
        // Linked only after the availability is known; noticesWaitForTheFirstAnswer builds these
        // by hand to catch the Asking state.
        notices->setDesktopNotifications(desktop.get());
    }

private slots:
    void initTestCase()
    {
        busDaemon.setProgram("dbus-daemon");
        // --print-address=1 writes the new bus's address to standard output, read below as the
        // first line.
        busDaemon.setArguments({"--session", "--nofork", "--print-address=1"});
        busDaemon.start();
        QVERIFY2(busDaemon.waitForStarted(5000), "dbus-daemon does not start");
        // The address appears some time after the process starts, so the check is retried until a
        // whole line can be read.
        QTRY_VERIFY(busDaemon.canReadLine());
        busAddress() = QString::fromUtf8(busDaemon.readLine()).trimmed();
        QVERIFY(!busAddress().isEmpty());
        // The client connection is opened once here and found again by name in each test's
        // start().
        QVERIFY(QDBusConnection::connectToBus(busAddress(), kClientConnection).isConnected());
    }
    void cleanupTestCase()
    {
        // The client connection is closed before the daemon it talks to is stopped.
        QDBusConnection::disconnectFromBus(kClientConnection);
        busDaemon.terminate();
        busDaemon.waitForFinished(5000);
    }
    void init()
    {
        env = std::make_unique<TestEnvironment>(false);
        QVERIFY(load_language("english.xml", nullptr));
        // 15 seconds, which becomes the 15000 ms expiry checked in currentEventsGoToTheDesktop.
        settings().popup_evenimente_timp = 15;
        settings().notice_style = int(NoticeStyle::Automatic);
        // An X11 session keeps the automatic style from choosing the desktop only because of
        // Wayland; waylandTriesTheDesktopByDefault switches it to wayland for itself.
        qputenv("XDG_SESSION_TYPE", "x11");
        // Fixed at 15:00:04 on kToday, so dates and the fixed hour read the same on every run.
        clock = std::make_unique<FakeClock>(QDateTime(kToday, QTime(15, 0, 4)));
        icons = std::make_unique<FakeIcons>();
        // Created but not started: each test decides whether and when the service joins the bus.
        server = std::make_unique<FakeNotificationServer>();
        actions.applied.clear();
    }
    void cleanup()
    {
        // Torn down in the reverse order of their links: notices holds desktop's address and
        // desktop talks to the server, so none outlives what it uses.
        notices.reset();
        desktop.reset();
        server.reset();
        env.reset();
    }

    void currentEventsGoToTheDesktop()
    {
        start();
        QCOMPARE(desktop->availability(), DesktopNotifications::Availability::Present);
        notices->setReminderActions(&actions);
        notices->showCurrentEvents({row("Dentist", 7), row("Ana", 8, kCurentContact)});
        QTRY_COMPARE(server->calls.size(), 1);
        // The desktop took the notice, so the program's own window stays hidden.
        QVERIFY(!notices->window()->isVisible());

        const FakeNotificationServer::Call& call = server->calls[0];
        QCOMPARE(call.appName, QString("Pinvara"));
        QCOMPARE(call.appIcon, QString("org.pinvara.Pinvara"));
        // The summary is the counted header with the row count put in for its star, here 2.
        QCOMPARE(call.summary, lang("urmeaza_x_ev").replace("*", "2"));
        // Each row gives one line of the body, joined with newlines, and a contact row reads as a
        // birthday.
        QCOMPARE(call.body, QString("Tomorrow: Dentist\nTomorrow: Ana's birthday"));
        // Actions come as key and label pairs: default is the click on the notification itself,
        // then the three snoozes and done.
        QCOMPARE(
            call.actions,
            (QStringList{"default", lang("notice_action_open"), "snooze-10", lang("notice_action_snooze_10"),
                         "snooze-60", lang("notice_action_snooze_60"), "snooze-morning",
                         lang("notice_action_snooze_morning"), "done", lang("notice_action_done")}));
        QCOMPARE(call.hints.value("desktop-entry").toString(), QString("org.pinvara.Pinvara"));
        // Urgency 1 is the standard's normal level.
        QCOMPARE(call.hints.value("urgency").toInt(), 1);
        // The first item's icon.
        QCOMPARE(imageSize(call.hints), QSize(48, 48));
        QCOMPARE(icons->asked.last(), QString("event.ico"));
        QCOMPARE(call.expireMs, 15000);
    }

    void aNewListReplacesTheNotification()
    {
        start();
        notices->showCurrentEvents({row("Dentist", 7)});
        QTRY_COMPARE(server->calls.size(), 1);
        // No id is known yet, so the first notification is a new one.
        QCOMPARE(server->calls[0].replacesId, 0u);
        // Once the id is known, the next list takes the notification's place.
        QTest::qWait(50);
        notices->showCurrentEvents({row("Dentist", 7), row("Taxes", 9)});
        QTRY_COMPARE(server->calls.size(), 2);
        // The fake server gave out id 1 for the first call, and the client sent it back as
        // replacesId.
        QCOMPARE(server->calls[1].replacesId, 1u);
    }

    void textIsEscapedForMarkup_data()
    {
        QTest::addColumn<QStringList>("capabilities");
        QTest::addColumn<QString>("body");
        // With body-markup the server reads the body as markup, so the ampersand and angle
        // brackets must be escaped; without it the text goes as typed.
        QTest::newRow("markup") << QStringList{"actions", "body", "body-markup"}
                                << "Tomorrow: Tom &amp; &lt;b&gt;Jerry&lt;/b&gt;";
        QTest::newRow("plain text") << QStringList{"actions", "body"} << "Tomorrow: Tom & <b>Jerry</b>";
    }
    void textIsEscapedForMarkup()
    {
        QFETCH(QStringList, capabilities);
        QFETCH(QString, body);
        server = std::make_unique<FakeNotificationServer>(capabilities);
        start();
        notices->showCurrentEvents({row("Tom & <b>Jerry</b>", 7)});
        QTRY_COMPARE(server->calls.size(), 1);
        QCOMPARE(server->calls[0].body, body);
    }

    void actionReplies_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<ReminderAction>("action");
        QTest::addColumn<int>("programShown");
        // Each row maps an action key to the ReminderAction it applies; only the default key also
        // asks for the program window.
        QTest::newRow("snooze 10") << "snooze-10" << ReminderAction::SnoozeTenMinutes << 0;
        QTest::newRow("snooze hour") << "snooze-60" << ReminderAction::SnoozeHour << 0;
        QTest::newRow("snooze morning") << "snooze-morning" << ReminderAction::SnoozeUntilMorning << 0;
        QTest::newRow("done") << "done" << ReminderAction::Done << 0;
        QTest::newRow("open") << "default" << ReminderAction::Open << 1;
    }
    void actionReplies()
    {
        QFETCH(QString, key);
        QFETCH(ReminderAction, action);
        QFETCH(int, programShown);
        start();
        notices->setReminderActions(&actions);
        QSignalSpy shown(notices.get(), &Notices::showProgramRequested);
        const QList<CurentRow> rows{row("Dentist", 7), row("Ana", 8, kCurentContact)};
        notices->showCurrentEvents(rows);
        QTRY_COMPARE(server->calls.size(), 1);
        QTest::qWait(50); // the id comes back

        // Id 1 is the first id the fake gives out; the signal also closes the notification with
        // reason 2.
        server->invoke(1, key);
        QTRY_COMPARE(actions.applied.size(), 1);
        QCOMPARE(actions.applied[0].first, action);
        // Both rows are answered together, each as its tip, id and due date.
        const QList<ReminderRef> expected{ReminderRef{kCurentEvent, 7, kToday.addDays(1)},
                                          ReminderRef{kCurentContact, 8, kToday.addDays(1)}};
        QCOMPARE(actions.applied[0].second, expected);
        QTRY_COMPARE(shown.size(), programShown);
        // Where no window is asked for, the QTRY check above passes at once; this wait and the
        // second check make sure no late request arrives.
        QTest::qWait(50);
        QCOMPARE(shown.size(), programShown);
    }

    // What came due while the program was off stays on the desktop until seen; a click opens the
    // upcoming list rather than the window alone.
    void awayNoticeGoesToTheDesktop()
    {
        start();
        notices->setReminderActions(&actions);
        QSignalSpy upcoming(notices.get(), &Notices::showUpcomingRequested);
        QSignalSpy shown(notices.get(), &Notices::showProgramRequested);
        notices->showAway({row("Dentist", 7)});
        QTRY_COMPARE(server->calls.size(), 1);
        QVERIFY(!notices->window()->isVisible());
        // An expiry of 0 tells the server never to expire it, so the notice stays until seen.
        QCOMPARE(server->calls[0].expireMs, 0);
        QVERIFY(server->calls[0].body.contains("Dentist"));
        // The away notice offers only opening: its items are past, with nothing to snooze or
        // finish.
        QCOMPARE(server->calls[0].actions, (QStringList{"default", lang("notice_action_open")}));
        QTest::qWait(50); // the id comes back

        server->invoke(1, "default");
        QTRY_COMPARE(upcoming.size(), 1);
        QCOMPARE(shown.size(), 0);
        QVERIFY2(actions.applied.isEmpty(), "opening the list answers no reminder");
    }

    void noActionsWhereTheServiceShowsNone()
    {
        // Without the actions capability the client sends an empty action list, even with reminder
        // actions set.
        server = std::make_unique<FakeNotificationServer>(QStringList{"body"});
        start();
        notices->setReminderActions(&actions);
        notices->showCurrentEvents({row("Dentist", 7)});
        QTRY_COMPARE(server->calls.size(), 1);
        QVERIFY(server->calls[0].actions.isEmpty());
    }

    void withoutReminderActionsOnlyOpenIsOffered()
    {
        start();
        QSignalSpy shown(notices.get(), &Notices::showProgramRequested);
        notices->showCurrentEvents({row("Dentist", 7)});
        QTRY_COMPARE(server->calls.size(), 1);
        // No ReminderActions were given, so only default is offered.
        QCOMPARE(server->calls[0].actions, (QStringList{"default", lang("notice_action_open")}));
        QTest::qWait(50);
        // A done signal arrives with nothing to apply it to and must not open the program; closes
        // false keeps the notification, so the default click below still counts.
        server->invoke(1, "done", false);
        QTest::qWait(100);
        QCOMPARE(shown.size(), 0);
        server->invoke(1, "default");
        QTRY_COMPARE(shown.size(), 1);
    }

    void openHandsTheActivationTokenToTheWindow()
    {
        // Cleared first so a token left in the environment cannot pass the check.
        qunsetenv("XDG_ACTIVATION_TOKEN");
        start();
        QSignalSpy shown(notices.get(), &Notices::showProgramRequested);
        QString tokenWhenShown;
        // Reads the variable at the moment the request is emitted, which shows the token was put
        // there before the signal.
        connect(notices.get(), &Notices::showProgramRequested, this,
                [&tokenWhenShown] { tokenWhenShown = qEnvironmentVariable("XDG_ACTIVATION_TOKEN"); });
        notices->showWelcome();
        QTRY_COMPARE(server->calls.size(), 1);
        QTest::qWait(50);
        server->invoke(1, "default", true, "token-1");
        QTRY_COMPARE(shown.size(), 1);
        QCOMPARE(tokenWhenShown, QString("token-1"));
        // Cleared again so the token does not carry over into later tests.
        qunsetenv("XDG_ACTIVATION_TOKEN");
    }

    void answersToOtherNotificationsAreIgnored()
    {
        start();
        notices->setReminderActions(&actions);
        QSignalSpy shown(notices.get(), &Notices::showProgramRequested);
        notices->showCurrentEvents({row("Dentist", 7)});
        QTRY_COMPARE(server->calls.size(), 1);
        QTest::qWait(50);
        // Id 42 was never given out; the client must ignore answers to notifications it did not
        // send, whether opening or a reminder answer.
        server->invoke(42, "default");
        server->invoke(42, "done");
        QTest::qWait(150);
        QCOMPARE(shown.size(), 0);
        QVERIFY(actions.applied.isEmpty());
    }

    void screenWarningAnswerSwitchesItOff()
    {
        settings().afiseaza_warning_rezolutie = true;
        start();
        notices->showLowResolution();
        QTRY_COMPARE(server->calls.size(), 1);
        QVERIFY(server->calls[0].actions.contains("never-again"));
        QTest::qWait(50);
        // The never-again answer turns the resolution warning setting off.
        server->invoke(1, "never-again");
        QTRY_VERIFY(!settings().afiseaza_warning_rezolutie);
    }

    void theWindowWithoutAService_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("triedTheDesktop");
        // Only the desktop style tries the service when it is absent; automatic and popup go
        // straight to the window.
        QTest::newRow("automatic") << int(NoticeStyle::Automatic) << false;
        QTest::newRow("desktop") << int(NoticeStyle::Desktop) << true;
        QTest::newRow("popup") << int(NoticeStyle::Popup) << false;
    }
    void theWindowWithoutAService()
    {
        QFETCH(int, style);
        QFETCH(bool, triedTheDesktop);
        settings().notice_style = style;
        start(false);
        QCOMPARE(desktop->availability(), DesktopNotifications::Availability::Absent);
        QCOMPARE(notices->goesToDesktop(), triedTheDesktop);
        notices->showCurrentEvents({row("Dentist", 7)});
        // Straight away, or once the failed call has come back.
        QCOMPARE(notices->window()->isVisible(), !triedTheDesktop);
        QTRY_VERIFY(notices->window()->isVisible());
        // The window shows the same counted header the desktop would have had.
        QCOMPARE(notices->window()->items()[0].text, lang("urmeaza_1_ev"));
    }

    void thePopupStyleKeepsTheWindow()
    {
        settings().notice_style = int(NoticeStyle::Popup);
        start();
        notices->showWelcome();
        QVERIFY(notices->window()->isVisible());
        // Gives any stray Notify call time to reach the server before checking that none came.
        QTest::qWait(100);
        QVERIFY(server->calls.isEmpty());
    }

    void aServiceThatStartsLaterIsUsed()
    {
        start(false);
        QVERIFY(!notices->goesToDesktop());
        QVERIFY(server->start());
        // The client notices the service joining after its first answer and moves from Absent to
        // Present.
        QTRY_COMPARE(desktop->availability(), DesktopNotifications::Availability::Present);
        notices->showWelcome();
        QTRY_COMPARE(server->calls.size(), 1);
        QCOMPARE(server->calls[0].body, lang("pop_bine_ati_venit"));
        QVERIFY(!notices->window()->isVisible());
    }

    void aHungServiceFallsBackToTheWindow()
    {
        start(true, 300);
        // hang affects only Notify, and it is set after start(), so the client's first questions
        // were still answered; the 300 ms timeout keeps the fallback quick.
        server->hang = true;
        QElapsedTimer timer;
        timer.start();
        notices->showCurrentEvents({row("Dentist", 7)});
        // The call does not wait for the service.
        QVERIFY(timer.elapsed() < 250);
        QTRY_COMPARE(server->calls.size(), 1);
        // The call is still waiting, so the window is not shown yet; it appears once the call
        // times out.
        QVERIFY(!notices->window()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(notices->window()->isVisible(), 3000);
    }

    void waylandDecision_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("session");
        QTest::addColumn<bool>("wayland");
        // By these rows, a wayland platform plugin decides true whatever the session says, xcb
        // decides false, and offscreen follows the session type, false when it is empty.
        QTest::newRow("wayland plugin") << "wayland"
                                        << "" << true;
        QTest::newRow("wayland-egl plugin") << "wayland-egl"
                                            << "x11" << true;
        QTest::newRow("xcb under wayland") << "xcb"
                                           << "wayland" << false;
        QTest::newRow("offscreen, wayland session") << "offscreen"
                                                    << "wayland" << true;
        QTest::newRow("offscreen, x11 session") << "offscreen"
                                                << "x11" << false;
        QTest::newRow("offscreen, no session") << "offscreen"
                                               << "" << false;
    }
    void waylandDecision()
    {
        QFETCH(QString, platform);
        QFETCH(QString, session);
        QFETCH(bool, wayland);
        QCOMPARE(wayland_session(platform, session), wayland);
    }

    void whereNoticesGo_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("serviceMissing");
        QTest::addColumn<bool>("wayland");
        QTest::addColumn<bool>("desktop");
        // Styles 0, 1 and 2 are automatic, desktop and popup, as the row names show; automatic
        // uses the desktop with a service and, without one, only on Wayland, desktop always, popup
        // never, and an unknown number reads as automatic.
        QTest::newRow("automatic, service") << 0 << false << false << true;
        QTest::newRow("automatic, no service") << 0 << true << false << false;
        QTest::newRow("automatic, no service, wayland") << 0 << true << true << true;
        QTest::newRow("desktop, no service") << 1 << true << false << true;
        QTest::newRow("popup, service, wayland") << 2 << false << true << false;
        QTest::newRow("unknown number reads automatic") << 7 << false << false << true;
    }
    void whereNoticesGo()
    {
        QFETCH(int, style);
        QFETCH(bool, serviceMissing);
        QFETCH(bool, wayland);
        QFETCH(bool, desktop);
        QCOMPARE(notices_go_to_desktop(notice_style_from_setting(style), serviceMissing, wayland), desktop);
    }

    void waylandTriesTheDesktopByDefault()
    {
        qputenv("XDG_SESSION_TYPE", "wayland");
        start(false);
        // On Wayland the automatic style tries the desktop even though no service answered.
        QVERIFY(notices->goesToDesktop());
        notices->showWelcome();
        // No service answers: the window after all.
        QVERIFY(!notices->window()->isVisible());
        QTRY_VERIFY(notices->window()->isVisible());
    }

    void doNotDisturbHoldsNoticesBack()
    {
        QVERIFY(server->start());
        // Inhibited before the client starts, so its first question already finds do-not-disturb
        // on.
        server->setInhibited(true);
        start(false); // started already
        QVERIFY(desktop->inhibited());
        notices->showCurrentEvents({row("Dentist", 7)});
        notices->showWelcome();
        // Four notices are asked for and two held: the second current-events list takes the place
        // of the first, the welcome is kept, and the fixed-hour notice is dropped.
        notices->showCurrentEvents({row("Dentist", 7), row("Taxes", 9)});
        notices->showFixedHour(); // its hour will be past: not kept
        // Time for any call that should not have gone out to reach the server.
        QTest::qWait(150);
        QVERIFY(server->calls.isEmpty());
        QVERIFY(!notices->window()->isVisible());
        QCOMPARE(notices->heldCount(), 2);

        server->setInhibited(false);
        // Released in the order held: the current-events list, now with 2 rows, then the welcome.
        QTRY_COMPARE(server->calls.size(), 2);
        QCOMPARE(server->calls[0].summary, lang("urmeaza_x_ev").replace("*", "2"));
        QCOMPARE(server->calls[1].body, lang("pop_bine_ati_venit"));
        QCOMPARE(notices->heldCount(), 0);
        // Once.
        QTest::qWait(150);
        QCOMPARE(server->calls.size(), 2);
    }

    void aServiceWithoutDoNotDisturbNeverHoldsBack()
    {
        // The Inhibited property is not exported, so the client reads do-not-disturb as off and
        // sends at once.
        QVERIFY(server->start(false));
        start(false);
        QCOMPARE(desktop->availability(), DesktopNotifications::Availability::Present);
        QVERIFY(!desktop->inhibited());
        notices->showWelcome();
        QCOMPARE(notices->heldCount(), 0);
        QTRY_COMPARE(server->calls.size(), 1);
    }

    void noticesWaitForTheFirstAnswer()
    {
        QVERIFY(server->start());
        // Built by hand rather than with start(), so the notice is asked for while the client is
        // still Asking.
        desktop = std::make_unique<DesktopNotifications>(QDBusConnection(kClientConnection));
        notices = std::make_unique<Notices>(*clock, *icons);
        notices->setDesktopNotifications(desktop.get());
        QCOMPARE(desktop->availability(), DesktopNotifications::Availability::Asking);
        notices->showWelcome();
        // While Asking, the notice is held, neither on the desktop nor in the window; it goes to
        // the desktop once the answer comes.
        QCOMPARE(notices->heldCount(), 1);
        QVERIFY(!notices->window()->isVisible());
        QTRY_COMPARE(server->calls.size(), 1);
        QVERIFY(!notices->window()->isVisible());
    }

    void aServiceLeavingWhileInhibitedLetsNoticesOut()
    {
        QVERIFY(server->start());
        server->setInhibited(true);
        start(false);
        notices->showWelcome();
        QCOMPARE(notices->heldCount(), 1);
        // Unregistering takes the service off the bus while the notice is still held.
        server->stop();
        // Its do-not-disturb went with it, and the window takes the notice nobody else shows.
        QTRY_VERIFY(!desktop->inhibited());
        QTRY_VERIFY(notices->window()->isVisible());
        QCOMPARE(notices->heldCount(), 0);
    }

    void heldCurrentEventsAreReadWhenTheyShow()
    {
        env.reset();
        env = std::make_unique<TestEnvironment>(); // with the user's database
        QVERIFY(load_language("english.xml", nullptr));
        Database& db = env->db();
        clear_curent(db);
        insert_curent_row(db, row("Dentist", 7));
        QVERIFY(server->start());
        server->setInhibited(true);
        start(false);
        // Without rows the notice reads the current list from the database, here while it is held.
        notices->showCurrentEvents();
        // Handled meanwhile: the notice that comes after lists what is due then.
        clear_curent(db);
        insert_curent_row(db, row("Haircut", 8));
        insert_curent_row(db, row("Taxes", 9));
        server->setInhibited(false);
        QTRY_COMPARE(server->calls.size(), 1);
        // The body is built at release time, so it holds the rows due then, not Dentist.
        QCOMPARE(server->calls[0].body, QString("Tomorrow: Haircut\nTomorrow: Taxes"));
    }

    void anEmptiedListClosesTheNotification()
    {
        env.reset();
        env = std::make_unique<TestEnvironment>(); // with the user's database
        QVERIFY(load_language("english.xml", nullptr));
        Database& db = env->db();
        clear_curent(db);
        insert_curent_row(db, row("Dentist", 7));
        insert_curent_row(db, row("Taxes", 9));
        start();
        notices->setReminderActions(&actions);
        notices->showCurrentEvents();
        QTRY_COMPARE(server->calls.size(), 1);
        // Lets the id come back, so the close below can name notification 1.
        QTest::qWait(50);

        // One item left: the notification stays.
        clear_curent(db);
        insert_curent_row(db, row("Taxes", 9));
        // Rebuilds the current list from the database; with an item left the notification is kept.
        notices->followUpcomingList();
        QTest::qWait(100);
        QVERIFY(server->closed.isEmpty());

        clear_curent(db);
        notices->followUpcomingList();
        // An empty list asks the service to close notification 1.
        QTRY_COMPARE(server->closed, QList<uint>{1});
        // Its answers are no longer taken.
        server->invoke(1, "done");
        QTest::qWait(100);
        QVERIFY(actions.applied.isEmpty());
    }

    void doNotDisturbHoldsTheWindowToo()
    {
        // The popup style makes no desktop call, yet do-not-disturb still holds the window back.
        settings().notice_style = int(NoticeStyle::Popup);
        QVERIFY(server->start());
        server->setInhibited(true);
        start(false);
        notices->showCurrentEvents({row("Dentist", 7)});
        QTest::qWait(100);
        QVERIFY(!notices->window()->isVisible());
        server->setInhibited(false);
        QTRY_VERIFY(notices->window()->isVisible());
        QCOMPARE(notices->window()->items()[0].text, lang("urmeaza_1_ev"));
        QVERIFY(server->calls.isEmpty());
    }
};

QTEST_MAIN(DesktopNoticesTest)
#include "desktop_notices_qtest.moc"
