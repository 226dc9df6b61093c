/*
 * Runs a randomized two-sided sync test. One side is the local database, and the other is a Python
 * helper acting as a phone on the same DAV server. Each seed fixes the random choices of 200
 * steps: an add, edit or delete of a contact or event on either side, or a sync in a child process
 * that may be killed or may lose its server partway. A Known record per item name keeps the last
 * value each side wrote to each field, with the steps of the edits and of any delete, while
 * cleanSyncs_ and lastCutSync keep which syncs finished. After the steps, two in-process syncs
 * run, and the final state of both sides is checked against those records.
 */
#include "core/settings.h"
#include "records/contact.h"
#include "records/event.h"
#include "records/sync_account.h"
#include "support/calendar_fixture.h"
#include "support/radicale_server.h"
#include "support/test_environment.h"
#include "sync/dav_client.h"
#include "sync/discovery.h"
#include "sync/sync_run.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>
#include <QUuid>

#include <algorithm>
#include <map>
#include <memory>

using namespace pinvara;
using pinvara::test::RadicaleServer;

namespace {

// The phone: tests/sync/phone.py, a second client of the same server, one JSON request per line.
class Phone {
public:
    // Starts the helper with the contacts and events collection URLs and the server credentials as
    // arguments. The script path is built from PINVARA_SOURCE_DIR, and the call returns false if
    // the process has not started within 10 seconds.
    bool start(const SyncMapping& mapping)
    {
        process_.start(QStringLiteral("/usr/bin/python3"),
                       {qEnvironmentVariable("PINVARA_SOURCE_DIR") + QStringLiteral("/tests/sync/phone.py"),
                        mapping.contacts.toString(), mapping.events.toString(), RadicaleServer::user(),
                        RadicaleServer::password()});
        return process_.waitForStarted(10'000);
    }
    // Closing stdin signals the end of requests; the helper is killed only if it has not finished
    // within 5 seconds.
    ~Phone()
    {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(5000))
            process_.kill();
    }
    // Sends one compact JSON object per line, then waits in 1-second slices, for up to 60 seconds,
    // until a full reply line is available. If none arrives, readLine yields nothing and the
    // result is an empty object. Callers that test "ok" then see false, and list callers see no
    // items.
    QJsonObject call(const QJsonObject& request)
    {
        process_.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
        const QDeadlineTimer deadline(60'000);
        while (!process_.canReadLine() && !deadline.hasExpired())
            process_.waitForReadyRead(1000);
        return QJsonDocument::fromJson(process_.readLine()).object();
    }

private:
    QProcess process_;
};

// Which side performs a step's action.
enum class Side { Here, Phone };

// What the test knows of one item: the last value each side wrote into each field, and when.
struct Known {
    // Chooses how the two field slots below are read.
    bool contact = true;
    QString lastHere[2], lastPhone[2]; // contacts: mobile phone, e-mail; events: the date in [0]
    // The step of the last edit to each field by each side, or -1 if never edited. These are
    // compared with sync steps to tell whether a clean sync ran between two edits.
    int hereEditStep[2] = {-1, -1}, phoneEditStep[2] = {-1, -1};
    // The step of the delete, or -1 if the item was never deleted; deletedBy is meaningful only
    // once this is set.
    int deletedStep = -1;
    Side deletedBy = Side::Here;
};

// Treats a lone "-" in a local field as empty before the field is compared with the phone's value.
QString empty(const QString& text)
{
    return text == QLatin1String("-") ? QString() : text;
}

} // namespace

// Both sides add, edit and delete at random, with syncs in between that are sometimes killed or lose
// their server; after a last sync both sides hold the same items, none twice, no deleted item came
// back unless the other side had edited it meanwhile, and every field holds a value one side wrote.
class SyncRandomTest : public QObject {
    Q_OBJECT
private slots:
    void randomEditsOnBothSidesEndTheSame_data()
    {
        // Three fixed seeds, each a separate row with its own server, environment and database.
        QTest::addColumn<quint32>("seed");
        QTest::newRow("seed 1") << 1u;
        QTest::newRow("seed 2") << 2u;
        QTest::newRow("seed 3") << 3u;
    }
    void randomEditsOnBothSidesEndTheSame()
    {
        QFETCH(quint32, seed);
        QRandomGenerator random(seed);
        // TestEnvironment supplies the database and the user directory that the sync child
        // receives below.
        test::TestEnvironment env;
        Database& db = env.db();
        RadicaleServer server;
        QString why;
        QVERIFY2(server.start(&why), qPrintable(why));
        SyncMapping mapping;
        {
            // Discovery and mapping use a client that lives only in this block. Tasks and holidays
            // are cleared from the mapping, so only contacts and events sync, the two kinds the
            // helper handles.
            DavClientOptions options;
            options.user = RadicaleServer::user();
            options.password = RadicaleServer::password();
            DavClient client(options);
            DavAccount discovered = dav_discover(client, server.url().toString());
            QVERIFY2(discovered.ok(), qPrintable(discovered.error.detail));
            DavError error;
            mapping = propose_sync_mapping(client, discovered, &error);
            QVERIFY(error.ok());
            mapping.tasks.clear();
            mapping.holidays.clear();
            SyncAccountRecord account;
            account.name = QStringLiteral("phone");
            account.url = server.url().toString();
            account.user = RadicaleServer::user();
            // Saved under the name "phone", which both the sync child and read_sync_account use to
            // find it.
            save_sync_account(db, account, mapping);
        }
        Phone phone;
        // The helper needs the mapped collection URLs, so it starts only after the mapping exists.
        QVERIFY(phone.start(mapping));

        // Keyed by item name. Names are unique because each add takes the next counter value.
        std::map<QString, Known> known;
        // cleanSyncs_ is a member, so it is cleared for each data row.
        cleanSyncs_.clear();
        int lastCutSync = -1; // the step of the last sync that was cut
        // The number of cut syncs, used only in the log line.
        int cut = 0;
        int next = 0;
        // A six-digit random value, so two edits repeat a value only by chance.
        const auto value = [&] { return QString::number(random.bounded(100000, 999999)); };
        // A day of 2027, 0 to 364 days after 1 January.
        const auto date = [&] { return QDate(2027, 1, 1).addDays(random.bounded(365)); };
        // Picks a random name among the items the acting side currently holds, or an empty string
        // if it has none. On the phone side this asks the helper for a fresh list each time.
        const auto pick = [&](Side side, bool contact) -> QString {
            std::vector<QString> names;
            if (side == Side::Here) {
                if (contact)
                    for (const ContactListEntry& c : read_contact_list(db))
                        names.push_back(c.nume);
                else
                    for (const Event& e : read_events(db))
                        names.push_back(e.denumire);
            } else {
                const QJsonObject list = phone.call({{"op", "list"}});
                const QJsonObject items = list.value(contact ? "contacts" : "events").toObject();
                for (auto it = items.begin(); it != items.end(); ++it)
                    names.push_back(it.value().toObject().value(contact ? "fn" : "summary").toString());
            }
            return names.empty() ? QString() : names[random.bounded(int(names.size()))];
        };
        // Finds the helper's key for an item by its name, or returns an empty string. Since names
        // are unique, the first match is the item.
        const auto phoneUid = [&](const QString& name, bool contact) {
            const QJsonObject items =
                phone.call({{"op", "list"}}).value(contact ? "contacts" : "events").toObject();
            for (auto it = items.begin(); it != items.end(); ++it)
                if (it.value().toObject().value(contact ? "fn" : "summary").toString() == name)
                    return it.key();
            return QString();
        };
        // Runs one sync of the saved account in a child process. The child receives the database
        // path and key, the account name and the user directory as arguments, and the server
        // password through its environment.
        const auto runSync = [&](int step) {
            QProcess child;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("PINVARA_TEST_DAV_PASSWORD"), RadicaleServer::password());
            child.setProcessEnvironment(environment);
            child.start(QStringLiteral(PINVARA_SYNC_CHILD),
                        {db.path(), settings().db_key, QStringLiteral("phone"), env.userDir()});
            // Seven values in ten give a sync that runs to its end, 7 and 8 give a kill, and 9
            // stops the server mid-run.
            const int how = random.bounded(10);
            if (how < 7) {
                // A sync left to run must exit with code 0 within 2 minutes, and its step is
                // recorded as clean.
                QVERIFY(child.waitForFinished(120'000));
                QVERIFY2(child.exitCode() == 0, child.readAll().constData());
                cleanSyncs_.push_back(step);
                return;
            }
            // Killed after a few of its steps, a moment into the next.
            const int steps = random.bounded(1, 4);
            int seen = 0;
            const QDeadlineTimer patience(30'000);
            // Counts the child's output lines that start with "step" until 1 to 3 of them have
            // appeared, the child has ended, or 30 seconds have passed.
            while (seen < steps && child.state() != QProcess::NotRunning && !patience.hasExpired()) {
                child.waitForReadyRead(100);
                while (child.canReadLine())
                    seen += child.readLine().startsWith("step") ? 1 : 0;
            }
            // A further 0 to 19 ms, so the cut lands at varying points inside the next step.
            QThread::msleep(random.bounded(0, 20));
            if (how < 9) {
                child.kill(); // a crash, a power cut
            } else {
                server.stop(); // the network goes
            }
            child.waitForFinished(120'000);
            // The server is brought back so that later steps and syncs can reach it.
            if (how == 9) {
                QString why;
                QVERIFY2(server.restart(&why), qPrintable(why));
            }
            // The exit status decides, not the chosen cut: a child that finished before the kill,
            // or that completed despite the server stop, still counts as clean.
            if (child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0)
                cleanSyncs_.push_back(step);
            else {
                // The last cut step limits the notes check at the end to edits made after it.
                lastCutSync = step;
                ++cut;
            }
        };

        for (int step = 0; step < 200; ++step) {
            // Of 20 outcomes, 0 to 2 sync, 3 to 7 add, 8 to 16 edit and 17 to 19 delete. Contacts
            // are chosen two times in three, and each side half of the time.
            const int what = random.bounded(20);
            const bool contact = random.bounded(3) != 0;
            const Side side = random.bounded(2) ? Side::Here : Side::Phone;
            if (what < 3) { // sync
                runSync(step);
                // A QVERIFY inside runSync returns only from the lambda, so a failure has to be
                // checked here to end the row.
                if (QTest::currentTestFailed())
                    return;
                continue;
            }
            if (what < 8) { // add
                // The name encodes kind, side and counter. For example, a contact added here while
                // the counter is 12 is named "Ch-12".
                const QString name = QStringLiteral("%1%2-%3")
                                         .arg(contact ? "C" : "E")
                                         .arg(side == Side::Here ? "h" : "p")
                                         .arg(next++);
                Known item;
                item.contact = contact;
                // Both slots start equal on both sides because the item is new. Events keep their
                // date in slot 0 and an empty slot 1.
                item.lastHere[0] = item.lastPhone[0] = contact ? value() : date().toString(Qt::ISODate);
                item.lastHere[1] = item.lastPhone[1] =
                    contact ? value() + QStringLiteral("@example.org") : QString();
                if (side == Side::Here) {
                    if (contact) {
                        Contact c;
                        c.nume = name;
                        c.mobil = item.lastHere[0];
                        c.mail = item.lastHere[1];
                        insert_contact(db, c);
                    } else {
                        test::add_event(db, name, QDate::fromString(item.lastHere[0], Qt::ISODate), 0);
                    }
                } else {
                    const QJsonObject answer =
                        contact ? phone.call({{"op", "add_contact"},
                                              {"uid", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                                              {"fn", name},
                                              {"tel", item.lastPhone[0]},
                                              {"email", item.lastPhone[1]}})
                                : phone.call({{"op", "add_event"},
                                              {"uid", QUuid::createUuid().toString(QUuid::WithoutBraces)},
                                              {"summary", name},
                                              {"date", item.lastPhone[0]}});
                    QVERIFY2(answer.value("ok").toBool(), qPrintable(answer.value("error").toString()));
                }
                known[name] = item;
                continue;
            }
            // Edits and deletes act on a name picked from the acting side, and names the test
            // never added are skipped. A name already deleted on one side can still be picked on
            // the other before a sync, which creates the edit-after-delete case checked at the
            // end.
            const QString name = pick(side, contact);
            if (name.isEmpty() || !known.count(name))
                continue;
            Known& item = known[name];
            if (what < 17) { // edit
                // Contacts edit slot 0 (mobile) or slot 1 (e-mail) at random; events always edit
                // the date in slot 0.
                const int field = contact ? random.bounded(2) : 0;
                const QString v = contact ? (field ? value() + QStringLiteral("@example.org") : value())
                                          : date().toString(Qt::ISODate);
                if (side == Side::Here) {
                    if (contact) {
                        // Every local contact with that name is updated; since names are unique,
                        // this is one record.
                        for (const ContactListEntry& c : read_contact_list(db))
                            if (c.nume == name) {
                                Contact full = read_contact(db, c.id);
                                (field ? full.mail : full.mobil) = v;
                                update_contact(db, full);
                            }
                    } else {
                        for (Event e : read_events(db))
                            if (e.denumire == name) {
                                e.data = QDate::fromString(v, Qt::ISODate);
                                update_event(db, e);
                            }
                    }
                    item.lastHere[field] = v;
                    item.hereEditStep[field] = step;
                } else {
                    // The helper's key is looked up by name with a second list call before the
                    // edit is sent.
                    const QString uid = phoneUid(name, contact);
                    const QJsonObject answer =
                        contact ? phone.call({{"op", "edit_contact"},
                                              {"uid", uid},
                                              {"field", field ? "email" : "tel"},
                                              {"value", v}})
                                : phone.call({{"op", "edit_event"}, {"uid", uid}, {"date", v}});
                    QVERIFY2(answer.value("ok").toBool(), qPrintable(answer.value("error").toString()));
                    item.lastPhone[field] = v;
                    item.phoneEditStep[field] = step;
                }
                continue;
            }
            // delete
            if (side == Side::Here) {
                // Deletes by id every local record with the name.
                if (contact) {
                    for (const ContactListEntry& c : read_contact_list(db))
                        if (c.nume == name)
                            delete_contact(db, c.id);
                } else {
                    for (const Event& e : read_events(db))
                        if (e.denumire == name)
                            delete_event(db, e.id);
                }
            } else {
                const QJsonObject answer = phone.call({{"op", "delete"},
                                                       {"kind", contact ? "contact" : "event"},
                                                       {"uid", phoneUid(name, contact)}});
                QVERIFY2(answer.value("ok").toBool(), qPrintable(answer.value("error").toString()));
            }
            // Recorded for either side. The item stays in known so that a later reappearance can
            // be judged.
            item.deletedStep = step;
            item.deletedBy = side;
        }

        qInfo("%d syncs ran to their end, %d were cut", int(cleanSyncs_.size()), cut);
        // Two clean syncs: the second finds nothing to do.
        DavClientOptions options;
        options.user = RadicaleServer::user();
        options.password = RadicaleServer::password();
        DavClient client(options);
        const std::optional<SyncAccountRecord> account = read_sync_account(db, QStringLiteral("phone"));
        // This sync runs in-process with a new client and must reconcile everything the random
        // steps left. On failure, its message joins the DAV error detail with the database error.
        const SyncSummary last = run_sync(db, client, *account);
        QVERIFY2(last.ok(), qPrintable(last.error.detail + last.databaseError));
        const SyncSummary idle = run_sync(db, client, *account);
        QVERIFY(idle.ok());
        // The second run must move nothing in either direction, which shows the first one reached
        // a settled state.
        QCOMPARE(idle.toHere.total() + idle.toServer.total(), 0);

        // Both sides the same, each item once.
        std::map<QString, QStringList> here, there;
        // Collects each side's items by name: locally as mobile or date, e-mail or empty, and
        // notes; from the phone as the first two only. A duplicate name on either side fails at
        // once.
        for (const Contact& c : read_all_contacts_by_id(db)) {
            QVERIFY2(!here.count(c.nume), qPrintable(c.nume + " twice here"));
            here[c.nume] = {empty(c.mobil), empty(c.mail), c.detalii};
        }
        for (const Event& e : read_events(db)) {
            QVERIFY2(!here.count(e.denumire), qPrintable(e.denumire + " twice here"));
            // Events get an empty slot 1 so that the slot-1 comparison below works for both kinds.
            here[e.denumire] = {e.data.toString(Qt::ISODate), QString(), e.descriere};
        }
        const QJsonObject list = phone.call({{"op", "list"}});
        for (const QJsonValue& c : list.value("contacts").toObject()) {
            const QString n = c.toObject().value("fn").toString();
            QVERIFY2(!there.count(n), qPrintable(n + " twice on the server"));
            there[n] = {c.toObject().value("tel").toString(), c.toObject().value("email").toString()};
        }
        for (const QJsonValue& e : list.value("events").toObject()) {
            const QString n = e.toObject().value("summary").toString();
            QVERIFY2(!there.count(n), qPrintable(n + " twice on the server"));
            there[n] = {e.toObject().value("date").toString(), QString()};
        }
        // Equal sizes, plus every local name existing on the phone, mean both sides hold the same
        // set of names.
        QCOMPARE(here.size(), there.size());
        for (const auto& [name, fields] : here) {
            QVERIFY2(there.count(name), qPrintable(name + " is missing on the server"));
            QCOMPARE(there[name][0], fields[0]);
            QCOMPARE(there[name][1], fields[1]);
            // Every surviving name must be one this test added.
            QVERIFY2(known.count(name), qPrintable(name + " came from nowhere"));
            const Known& item = known[name];
            // Deleted with no edit on the other side since the last sync that ran to its end.
            if (item.deletedStep >= 0) {
                // Only edits by the side that did not delete count, and the latest of them must be
                // later than the last clean sync before the delete. For example, with a delete
                // here at step 50 and the last clean sync at 40, a phone edit at 45 lets the item
                // return, but one at 30 fails the check.
                const int* edits = item.deletedBy == Side::Here ? item.phoneEditStep : item.hereEditStep;
                const int otherEdit = std::max(edits[0], edits[1]);
                QVERIFY2(otherEdit > lastCleanBefore(item.deletedStep),
                         qPrintable(name + " came back after its deletion"));
            }
            for (int f = 0; f < 2; ++f) {
                // Each slot must hold the last value written by one of the sides; for events, slot
                // 1 is empty on both sides.
                QVERIFY2(
                    fields[f] == item.lastHere[f] || fields[f] == item.lastPhone[f],
                    qPrintable(QStringLiteral("%1: %2 was written by neither side").arg(name, fields[f])));
                // A value written here that lost to the server's without a cut sync in between is
                // kept in the item's notes.
                const int hereStep = item.hereEditStep[f], phoneStep = item.phoneEditStep[f];
                // Applies when both sides edited slot f, the final value is not the local one, no
                // clean sync ran between the two edits, and no sync was cut after the earlier
                // edit. For example, with an edit here at 60, a phone edit at 70, clean syncs at
                // 55 and 80 and no cut after 60: lastCleanBefore(70) is 55, which is less than 60,
                // so the local value must appear in the notes.
                if (fields[f] != item.lastHere[f] && hereStep >= 0 && phoneStep >= 0 &&
                    lastCleanBefore(std::max(hereStep, phoneStep)) < std::min(hereStep, phoneStep) &&
                    lastCutSync < std::min(hereStep, phoneStep)) {
                    QString lost = item.lastHere[f];
                    // Event dates are searched for in the notes as yyyyMMdd, so 2027-03-05 is
                    // looked up as 20270305.
                    if (!item.contact)
                        lost = QDate::fromString(lost, Qt::ISODate).toString(QStringLiteral("yyyyMMdd"));
                    QVERIFY2(fields[2].contains(lost),
                             qPrintable(name + ": the value written here was lost: " + lost));
                }
            }
        }
    }

private:
    // The step of the last sync before `step` that ran to its end.
    int lastCleanBefore(int step) const
    {
        // Steps are recorded in ascending order, so the last match is the latest clean sync before
        // step; returns -1 if there is none.
        int found = -1;
        for (int s : cleanSyncs_)
            if (s < step)
                found = s;
        return found;
    }
    std::vector<int> cleanSyncs_; // the steps of the syncs that ran to their end
};

// Runs the suite under a QCoreApplication, without any GUI.
QTEST_GUILESS_MAIN(SyncRandomTest)
#include "random_qtest.moc"
