// The one place that says "the data changed": announcements of one turn of the event loop are
// delivered together, and the owner of the upcoming list rebuilds it once per delivery that
// concerns it.
#include "app/data_changes.h"
#include "app/upcoming_list.h"
#include "core/clock.h"
#include "records/upcoming_row.h"
#include "support/calendar_fixture.h"
#include "support/test_environment.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace pinvara;

class DataChangesTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        env_ = std::make_unique<test::TestEnvironment>();
        clock_.set(QDateTime(QDate(2007, 3, 10), QTime(9, 0)));
        setAppClock(&clock_);
    }
    void cleanup()
    {
        setAppClock(nullptr);
        env_.reset();
    }

    void oneTurnIsDeliveredOnceWithEveryKind()
    {
        DataChanges changes;
        QSignalSpy delivered(&changes, &DataChanges::changed);
        changes.announce(DataKind::Contacts);
        changes.announce(DataKind::Events);
        changes.announce(DataKind::Contacts);
        // Nothing is delivered while the writer's turn goes on.
        QCOMPARE(delivered.count(), 0);
        QCOMPARE(changes.pending(), DataKind::Contacts | DataKind::Events);
        QCoreApplication::processEvents();
        QCOMPARE(delivered.count(), 1);
        QCOMPARE(delivered.first().first().value<DataKinds>(), DataKind::Contacts | DataKind::Events);
        QCOMPARE(changes.pending(), DataKinds());
        // The next turn has nothing to deliver.
        QCoreApplication::processEvents();
        QCOMPARE(delivered.count(), 1);
    }

    void flushDeliversNowAndNotAgain()
    {
        DataChanges changes;
        QSignalSpy delivered(&changes, &DataChanges::changed);
        changes.announce(DataKind::Notes);
        changes.flush();
        QCOMPARE(delivered.count(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(delivered.count(), 1);
        // An announcement after a flush in the same turn is still delivered at the turn's end.
        changes.announce(DataKind::Tasks);
        QCoreApplication::processEvents();
        QCOMPARE(delivered.count(), 2);
        QCOMPARE(delivered.last().first().value<DataKinds>(), DataKinds(DataKind::Tasks));
    }

    void ownerRebuildsOncePerDeliveryThatConcernsIt_data()
    {
        QTest::addColumn<int>("kinds");
        QTest::addColumn<int>("rebuilds");
        QTest::addRow("contacts") << int(DataKind::Contacts) << 1;
        QTest::addRow("holidays and events") << int(DataKind::Holidays | DataKind::Events) << 1;
        QTest::addRow("tasks") << int(DataKind::Tasks) << 1;
        QTest::addRow("settings") << int(DataKind::Settings) << 1;
        QTest::addRow("a new day") << int(DataKind::Today) << 1;
        QTest::addRow("everything") << int(DataKind::Everything) << 1;
        QTest::addRow("notes are not in the list") << int(DataKind::Notes) << 0;
    }
    void ownerRebuildsOncePerDeliveryThatConcernsIt()
    {
        QFETCH(int, kinds);
        QFETCH(int, rebuilds);
        DataChanges changes;
        UpcomingList upcoming(clock_, changes);
        QSignalSpy changed(&upcoming, &UpcomingList::changed);
        // Three announcements of the kinds in one turn.
        for (int i = 0; i < 3; ++i)
            changes.announce(DataKinds::fromInt(kinds));
        QCOMPARE(upcoming.rebuilds(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(upcoming.rebuilds(), rebuilds);
        QCOMPARE(changed.count(), rebuilds);
    }

    void rebuildListsWhatIsDueOnTheClocksDay()
    {
        Database& db = env_->db();
        DataChanges changes;
        UpcomingList upcoming(clock_, changes);
        test::add_contact(db, QStringLiteral("Ana"), 12, 3, 3); // notice from 9 March
        QVERIFY(read_curent(db).isEmpty());
        changes.announce(DataKind::Contacts);
        changes.flush();
        QCOMPARE(upcoming.day(), QDate(2007, 3, 10));
        const QList<CurentRow> rows = read_curent(db);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().nume, QStringLiteral("Ana"));

        // Past the birthday the announced new day leaves it out.
        clock_.set(QDateTime(QDate(2007, 3, 13), QTime(0, 0, 1)));
        changes.announce(DataKind::Today);
        changes.flush();
        QCOMPARE(upcoming.day(), QDate(2007, 3, 13));
        QVERIFY(read_curent(db).isEmpty());
    }

private:
    std::unique_ptr<test::TestEnvironment> env_;
    FakeClock clock_;
};

QTEST_GUILESS_MAIN(DataChangesTest)
#include "data_changes_qtest.moc"
