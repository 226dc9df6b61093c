/*
 * Exercises the list layer of the main window: fill_list turns database rows into ListContent rows
 * and cells for each tab, and ListHost shows that content in a table, selects, searches, sorts,
 * deletes after a confirmation and keeps column widths. Each test gets a fresh MainWindowFixture
 * from init, with the clock fixed at 10:00, date format 0 and past events hidden, and cleanup
 * destroys it. Message box answers are queued with MessageBox::setNextAnswer before the command
 * that asks. data_changes().flush() delivers the announcements a command makes, so the shown list
 * can refill.
 */
#include "main_window_fixture.h"

#include "app/data_changes.h"
#include "core/clock.h"
#include "core/registry.h"
#include "core/settings.h"
#include "records/contact.h"
#include "records/contact_custom_field.h"
#include "records/note.h"
#include "support/calendar_fixture.h"
#include "ui/main/command_table.h"
#include "ui/main/contact_details_panel.h"
#include "ui/main/event_details_panel.h"
#include "ui/main/list_fillers.h"
#include "ui/main/list_host.h"
#include "ui/main/message_box.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace pinvara;

namespace {
// Returns the first row whose name matches exactly, or nullptr; the pointer points into content
// and is only good while that ListContent lives and is not replaced.
const ListRow* row_named(const ListContent& content, const QString& name)
{
    for (const ListRow& row : content.rows)
        if (row.name == name)
            return &row;
    return nullptr;
}
} // namespace

class ListsTest : public QObject {
    Q_OBJECT

private slots:
    // Small texts, the fixed clock and date format 0 are what the exact date and caption texts
    // expected below depend on.
    void init()
    {
        fixture_ = std::make_unique<test::MainWindowFixture>();
        fixture_->useSmallTexts();
        fixture_->setNow(QDateTime(QDate(2007, 3, 9), QTime(10, 0)));
        settings().format_data = 0;
        settings().ascunde_ev_vechi = true;
    }
    // Resetting the pointer destroys the fixture after each test, so the next init starts from a
    // new one.
    void cleanup() { fixture_.reset(); }

    void phoneOrder_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("telefon");
        QTest::addColumn<QString>("mobil");
        QTest::addColumn<QString>("work");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("icon");
        // '-' stands for an absent number; order picks which present number is shown, and when the
        // preferred one is absent the next is taken, as in order 1, where the missing mobile gives
        // the work number 333.
        QTest::newRow("0 mobile first") << 0 << "111"
                                        << "222"
                                        << "333"
                                        << "222" << 15;
        QTest::newRow("1 mobile, work") << 1 << "111"
                                        << "-"
                                        << "333"
                                        << "333" << 42;
        QTest::newRow("2 home first") << 2 << "111"
                                      << "222"
                                      << "333"
                                      << "111" << 17;
        QTest::newRow("3 home, work") << 3 << "-"
                                      << "222"
                                      << "333"
                                      << "333" << 42;
        QTest::newRow("4 only a home phone") << 4 << "111"
                                             << "-"
                                             << "-"
                                             << "111" << 17;
        QTest::newRow("5 work, home") << 5 << "111"
                                      << "222"
                                      << "-"
                                      << "111" << 17;
        // With every number absent the choice is '-' and phone_icon gives -1.
        QTest::newRow("none") << 0 << "-"
                              << "-"
                              << "-"
                              << "-" << -1;
    }
    void phoneOrder()
    {
        QFETCH(int, order);
        QFETCH(QString, telefon);
        QFETCH(QString, mobil);
        QFETCH(QString, work);
        QFETCH(QString, shown);
        QFETCH(int, icon);
        // choose_phone is checked alone, without a database, and the icon comes from the chosen
        // kind rather than from the number.
        const PhoneChoice choice = choose_phone(telefon, mobil, work, order);
        QCOMPARE(choice.number, shown);
        QCOMPARE(phone_icon(choice.kind), icon);
    }

    void contactRowsFollowTheSettings()
    {
        Database& db = fixture_->env.db();
        // Colours are stored with red in the lowest byte: 0x0000FF is read back as QColor(255, 0,
        // 0).
        db.run("INSERT INTO categ (tx, culoare) VALUES ('Family', ?)", qint64(0x0000FF)); // red
        const qint64 group = db.lastInsertId();
        // The first contact has two phones, a mail address and a street and belongs to the group
        // just made; the second has no phone or mail, only a street.
        test::add_contact(db, "bob", QDate(2000, 5, 1), 0, false, "111", "222", "-", "bob@example.org",
                          "Street 1", group);
        test::add_contact(db, "Ana", QDate(2000, 5, 2), 0, false, "-", "-", "-", "-", "Road 2");
        // phone_order 2 shows the home number first and mail_order 0 the mail address; each cell's
        // icon follows what was chosen.
        settings().phone_order = 2;
        settings().mail_order = 0;
        ListContent content = fill_list(kTabContacts, db, fixture_->clock.today());
        QCOMPARE(content.rows.size(), 2);
        QCOMPARE(content.rows.at(0).name, QStringLiteral("Ana")); // by name, case-insensitive
        const ListRow* bob = row_named(content, "bob");
        QCOMPARE(bob->cells.at(1).text, QStringLiteral("Family"));
        QCOMPARE(bob->cells.at(1).color, QColor(255, 0, 0));
        QCOMPARE(bob->cells.at(2).text, QStringLiteral("111"));
        QCOMPARE(bob->cells.at(2).icon, 17);
        QCOMPARE(bob->cells.at(3).text, QStringLiteral("bob@example.org"));
        QCOMPARE(bob->cells.at(3).icon, 19);
        const ListRow* ana = row_named(content, "Ana");
        // A contact with no mail falls back to the street in the same column even with mail_order
        // 0, and that cell gets a different icon.
        QCOMPARE(ana->cells.at(2).text, QStringLiteral("-"));
        QCOMPARE(ana->cells.at(3).text, QStringLiteral("Road 2"));
        QCOMPARE(ana->cells.at(3).icon, 18);
        // Changing the settings and refilling gives the mobile number and the street for the same
        // contact, so fill_list reads the settings on each call.
        settings().phone_order = 0;
        settings().mail_order = 1;
        content = fill_list(kTabContacts, db, fixture_->clock.today());
        bob = row_named(content, "bob");
        QCOMPARE(bob->cells.at(2).text, QStringLiteral("222"));
        QCOMPARE(bob->cells.at(2).icon, 15);
        QCOMPARE(bob->cells.at(3).text, QStringLiteral("Street 1"));
    }

    void upcomingRows_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("when");
        // Only today changes between rows: the day text reads today on the birthday itself,
        // tomorrow the day before, and three days before it reads a weekday and date led by a
        // blank.
        QTest::newRow("birthday today") << QDate(2007, 3, 10) << "Ana turns 27"
                                        << "today";
        QTest::newRow("birthday tomorrow") << QDate(2007, 3, 9) << "Ana turns 27"
                                           << "tomorrow";
        QTest::newRow("birthday in three days") << QDate(2007, 3, 7) << "Ana turns 27"
                                                << " Saturday (10 march)";
    }
    void upcomingRows()
    {
        QFETCH(QDate, today);
        QFETCH(QString, name);
        QFETCH(QString, when);
        Database& db = fixture_->env.db();
        // Born in 1980, so the row for the 2007 birthday reads as turning 27 whichever of these
        // days the list is filled on.
        const qint64 ana = test::add_contact(db, "Ana", QDate(2000, 3, 10), 1980);
        // curent rows feed the upcoming list; tip 1 with the contact's id is a birthday, 2 a
        // holiday, and 4 with extra '2' a task in progress, as the expected texts show.
        db.run("INSERT INTO curent (nume, data, id, tip) VALUES ('Ana', '2007-03-10', ?, 1)", ana);
        db.run("INSERT INTO curent (nume, data, id, tip) VALUES ('Spring', '2007-03-12', 4, 2)");
        db.run("INSERT INTO curent (nume, data, id, tip, extra) VALUES ('Write', '2008-01-01', 5, 4, '2')");
        const ListContent content = fill_list(kTabSoon, db, today);
        // The three rows come out in date order, so the birthday is first.
        QCOMPARE(content.rows.size(), 3);
        const ListRow& birthday = content.rows.at(0);
        QCOMPARE(birthday.cells.at(0).text, name);
        QCOMPARE(birthday.cells.at(0).icon, 14);
        QCOMPARE(birthday.cells.at(1).text, QStringLiteral("Birthday"));
        QCOMPARE(birthday.cells.at(2).text, when);
        QCOMPARE(content.rows.at(1).cells.at(0).icon, 12);
        QCOMPARE(content.rows.at(1).cells.at(1).text, QStringLiteral("Holiday"));
        QCOMPARE(content.rows.at(2).cells.at(0).icon, 37);
        QCOMPARE(content.rows.at(2).cells.at(2).text, QStringLiteral("in progress"));
    }

    void anniversaryAges()
    {
        Database& db = fixture_->env.db();
        test::add_contact(db, "Ana", QDate(2000, 3, 10), 1980);
        test::add_contact(db, "Baby", QDate(2000, 1, 5), 2006);
        test::add_contact(db, "Dan", QDate(2000, 7, 30), 0);
        test::add_contact(db, "No birthday", QDate(2000, 7, 30), 1990, false);
        // The contact added with false is left out, leaving three rows; ages are taken on the
        // fixed day, so a birthday one day away still counts the previous year.
        const ListContent content = fill_list(kTabAnniversaries, db, fixture_->clock.today());
        QCOMPARE(content.rows.size(), 3);
        const ListRow* ana = row_named(content, "Ana");
        QCOMPARE(ana->cells.at(0).text, QStringLiteral(" 10 march"));
        QCOMPARE(ana->cells.at(0).icon, 11); // Pisces
        // The sort key is month then day as four digits, so the list sorts by day of the year
        // regardless of birth year.
        QCOMPARE(ana->cells.at(0).sortKey.toString(), QStringLiteral("0310"));
        QCOMPARE(ana->cells.at(2).text, QStringLiteral("26 years")); // the day before the 27th birthday
        QCOMPARE(row_named(content, "Baby")->cells.at(2).text, QStringLiteral("one year"));
        // A birth year of 0 gives the text unknown, while the sign icon is still taken from the
        // date.
        QCOMPARE(row_named(content, "Dan")->cells.at(2).text, QStringLiteral("unknown"));
        QCOMPARE(row_named(content, "Dan")->cells.at(0).icon, 4); // Leo
    }

    void holidaysWithoutDateThisYear()
    {
        Database& db = fixture_->env.db();
        // add_fixed_holiday takes the day before the month: one holiday falls in December, the
        // other in February.
        test::add_fixed_holiday(db, "Late", 1, 12);
        test::add_fixed_holiday(db, "Early", 1, 2);
        // An explicit list of dates with none in 2007.
        db.run("INSERT INTO sarbatori (denumire, tip, random) VALUES ('Listed', 3, ?)",
               QStringLiteral("1\x02"
                              "5\x02"
                              "2005"));
        ListContent content = fill_list(kTabHolidays, db, fixture_->clock.today());
        // Rows are sorted by this year's date, and the holiday with no date this year goes last.
        QCOMPARE(content.rows.size(), 3);
        QCOMPARE(content.rows.at(0).name, QStringLiteral("Early"));
        QCOMPARE(content.rows.at(0).cells.at(0).text, QStringLiteral("01 february"));
        QCOMPARE(content.rows.at(1).name, QStringLiteral("Late"));
        QCOMPARE(content.rows.at(2).cells.at(0).text, QStringLiteral("not this year"));
        QCOMPARE(content.rows.at(0).cells.at(1).icon, 12);
        // Column 0 starts with header icon 30 for the sort on show; headerClickTogglesTheSort
        // shows it change on a click.
        QCOMPARE(content.columns.at(0).headerIcon, 30);
    }

    void eventsPastHiddenOrGrey()
    {
        Database& db = fixture_->env.db();
        // tip 6 adds one-off events and tip 0 a weekly one repeating on its date's weekday.
        test::add_event(db, "Past", QDate(2007, 3, 1), 6);
        test::add_event(db, "Weekly", QDate(2007, 3, 3), 0); // Saturdays
        test::add_event(db, "Soon", QDate(2007, 3, 9), 6);
        settings().ascunde_ev_vechi = true;
        // With past events hidden, the one-off event before today is dropped, while the weekly one
        // shows its next occurrence, tomorrow.
        ListContent hidden = fill_list(kTabEvents, db, fixture_->clock.today());
        QCOMPARE(hidden.rows.size(), 2);
        QCOMPARE(hidden.rows.at(0).name, QStringLiteral("Soon"));
        QCOMPARE(hidden.rows.at(0).cells.at(2).text, QStringLiteral("09 march 2007 (today)"));
        QCOMPARE(hidden.rows.at(1).cells.at(2).text, QStringLiteral("10 march 2007 (tomorrow)"));
        QCOMPARE(hidden.rows.at(1).cells.at(0).icon, 20);
        QCOMPARE(hidden.rows.at(1).cells.at(1).text, QStringLiteral("every Saturday"));
        settings().ascunde_ev_vechi = false;
        // With past events shown, the past event is kept, marked grey and worded with how many
        // days ago it was.
        ListContent shown = fill_list(kTabEvents, db, fixture_->clock.today());
        QCOMPARE(shown.rows.size(), 3);
        QCOMPARE(shown.rows.at(0).name, QStringLiteral("Past")); // sorted by distance
        QVERIFY(shown.rows.at(0).grey);
        QCOMPARE(shown.rows.at(0).cells.at(2).text, QStringLiteral("01 march 2007 (8 days ago)"));
        QCOMPARE(shown.rows.at(0).cells.at(0).icon, 16);
        QVERIFY(!shown.rows.at(1).grey);
    }

    void tasksAndNotes()
    {
        Database& db = fixture_->env.db();
        // Status 2 with completed 40 gives In progress (40%); with no ultima_data the date text is
        // never.
        db.run("INSERT INTO todo (nume, status, nume_lista, completed, alert_task) VALUES ('Paint', 2, "
               "'Home', 40, 1)");
        db.run("INSERT INTO todo (nume, status, nume_lista, ultima_data) VALUES ('Call', 3, 'Home', "
               "'2007-03-08')");
        // afiseaza 0 keeps a task out of the list, which leaves two rows.
        db.run("INSERT INTO todo (nume, status, nume_lista, afiseaza) VALUES ('Hidden', 1, 'Other', 0)");
        ListContent tasks = fill_list(kTabTasks, db, fixture_->clock.today());
        QCOMPARE(tasks.rows.size(), 2);
        const ListRow* paint = row_named(tasks, "Paint");
        QCOMPARE(paint->cells.at(0).icon, 40);
        QCOMPARE(paint->cells.at(1).text, QStringLiteral("In progress (40%)"));
        QCOMPARE(paint->cells.at(1).icon, 33);
        QCOMPARE(paint->cells.at(2).text, QStringLiteral("never"));
        QCOMPARE(paint->cells.at(3).text, QStringLiteral("Home"));
        QCOMPARE(row_named(tasks, "Call")->cells.at(2).text, QStringLiteral("08 march 2007 (yesterday)"));

        // 1536 characters of note text are shown as 1536 / 1024 = 1.50 kb, with two decimals.
        db.run("INSERT INTO notes (titlu, textnota, datainreg) VALUES ('Long', ?, '2007-03-09 08:00:00')",
               QString(1536, 'x'));
        const ListContent notes = fill_list(kTabNotes, db, fixture_->clock.today());
        QCOMPARE(notes.rows.at(0).cells.at(2).text, QStringLiteral("1.50 kb"));
        QCOMPARE(notes.rows.at(0).cells.at(1).text, QStringLiteral("09 march 2007 (today)"));
    }

    void emptyListsShowTheirMessage()
    {
        // With no notes the content is a single message row in a single column rather than an
        // empty list.
        const ListContent notes = fill_list(kTabNotes, fixture_->env.db(), fixture_->clock.today());
        QVERIFY(notes.isEmptyMessage());
        QCOMPARE(notes.columns.size(), 1);
        QCOMPARE(notes.rows.at(0).cells.at(0).text, QStringLiteral("No notes"));
        ListHost host;
        // A ListHost works alone here, with no main window around it.
        host.showList(kTabNotes);
        // The message row stands for no record, so the selected id is 0.
        QCOMPARE(host.selectedId(), 0);
        MessageBox::setNextAnswer(QMessageBox::Yes);
        host.executeCommand(cmd::DeleteNote); // the message row is no record: nothing is asked
        // The answer given in advance is still waiting.
        QCOMPARE(MessageBox::show(nullptr, "x", QMessageBox::Yes | QMessageBox::No), QMessageBox::Yes);
    }

    void emptyListMessageIsNotSelectable()
    {
        // The message row carries no ItemIsSelectable flag, so neither the first showing nor a
        // click on it leaves a selection.
        ListHost host;
        host.resize(600, 300);
        host.show();
        host.showList(kTabNotes);
        QTableView* table = host.table();
        QVERIFY(host.content().isEmptyMessage());
        QVERIFY(!table->selectionModel()->hasSelection());
        const QModelIndex message = table->model()->index(0, 0);
        QVERIFY(!(table->model()->flags(message) & Qt::ItemIsSelectable));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(message).center());
        QVERIFY(!table->selectionModel()->hasSelection());
        QCOMPARE(table->model()->data(message).toString(), QStringLiteral("No notes"));
    }

    // The list on show follows an announcement only when the announced kind is one it shows or
    // reckons with; the soon list waits for the upcoming list's owner instead.
    void shownListFollowsTheKindsItShows_data()
    {
        // kinds holds one DataKind as an int; the rows show that Settings refills the notes list,
        // Today refills the events list, and the soon list stays as it is even when Everything is
        // announced.
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("kinds");
        QTest::addColumn<bool>("refilled");
        QTest::addRow("notes, contacts announced") << int(kTabNotes) << int(DataKind::Contacts) << false;
        QTest::addRow("notes, notes announced") << int(kTabNotes) << int(DataKind::Notes) << true;
        QTest::addRow("notes, settings announced") << int(kTabNotes) << int(DataKind::Settings) << true;
        QTest::addRow("contacts, holidays announced")
            << int(kTabContacts) << int(DataKind::Holidays) << false;
        QTest::addRow("contacts, contacts announced") << int(kTabContacts) << int(DataKind::Contacts) << true;
        QTest::addRow("anniversaries, contacts announced")
            << int(kTabAnniversaries) << int(DataKind::Contacts) << true;
        QTest::addRow("holidays, holidays announced") << int(kTabHolidays) << int(DataKind::Holidays) << true;
        QTest::addRow("events, tasks announced") << int(kTabEvents) << int(DataKind::Tasks) << false;
        QTest::addRow("events, a new day") << int(kTabEvents) << int(DataKind::Today) << true;
        QTest::addRow("tasks, tasks announced") << int(kTabTasks) << int(DataKind::Tasks) << true;
        QTest::addRow("soon, everything announced") << int(kTabSoon) << int(DataKind::Everything) << false;
    }
    void shownListFollowsTheKindsItShows()
    {
        QFETCH(int, tab);
        QFETCH(int, kinds);
        QFETCH(bool, refilled);
        Database& db = fixture_->env.db();
        // One row of the tab's kind now, a second one written behind the list's back.
        const auto addRow = [&db, tab](int n) {
            const QString name = QStringLiteral("Row %1").arg(n);
            switch (tab) {
            case kTabContacts:
            case kTabAnniversaries:
                // Contacts and anniversaries share the same kind of row, so one contact counts for
                // both tabs.
                test::add_contact(db, name, QDate(2000, 3, 9 + n), 1980);
                break;
            case kTabHolidays:
                test::add_fixed_holiday(db, name, 9 + n, 3);
                break;
            case kTabEvents:
                test::add_event(db, name, QDate(2007, 3, 9 + n), 6);
                break;
            case kTabTasks:
                db.run("INSERT INTO todo (nume, status, nume_lista) VALUES (?, 1, 'Home')", name);
                break;
            case kTabNotes:
                insert_note(db,
                            Note{0, name, QStringLiteral("text"), QDateTime(QDate(2007, 3, 1), QTime(9, 0))});
                break;
            default:
                db.run("INSERT INTO curent (nume, data, id, tip, extra) VALUES (?, ?, ?, 3, '-')", name,
                       QDate(2007, 3, 9 + n), qint64(n));
                break;
            }
        };
        addRow(1);
        ListHost host;
        host.showList(tab);
        QCOMPARE(host.content().rows.size(), 1);
        // The second row is written after the list is filled, so only a refill can show it.
        addRow(2);
        // announce queues the change and flush delivers it; only then may the shown list refill.
        data_changes().announce(DataKinds::fromInt(kinds));
        data_changes().flush();
        QCOMPARE(host.content().rows.size(), refilled ? 2 : 1);
    }

    void deleteAsksAndRefreshes()
    {
        Database& db = fixture_->env.db();
        const qint64 soon = test::add_event(db, "Soon", QDate(2007, 3, 9), 6);
        ListHost host;
        // showList with an id selects that record, which the delete command then acts on.
        host.showList(kTabEvents, soon);
        // The spy counts each delivered change announcement.
        QSignalSpy announced(&data_changes(), &DataChanges::changed);
        // The No answer must leave the event in place and announce nothing.
        MessageBox::setNextAnswer(QMessageBox::No);
        host.executeCommand(cmd::DeleteEvent);
        data_changes().flush();
        // The question names the event and ends with two blanks.
        QCOMPARE(MessageBox::lastText(), QStringLiteral("Delete the event Soon?  "));
        QCOMPARE(db.scalar("SELECT count(*) FROM eveniment_tx"), 1);
        QCOMPARE(announced.count(), 0);
        MessageBox::setNextAnswer(QMessageBox::Yes);
        host.executeCommand(cmd::DeleteEvent);
        data_changes().flush();
        QCOMPARE(db.scalar("SELECT count(*) FROM eveniment_tx"), 0);
        QCOMPARE(announced.count(), 1);
        // The single announcement carries exactly the Events kind.
        QCOMPARE(announced.first().first().value<DataKinds>(), DataKinds(DataKind::Events));
        // The list on show follows the announcement.
        QVERIFY(host.content().isEmptyMessage());
    }

    // A deletion the database refuses (here a connection that may only read) changes nothing and
    // says so in the user's language; the lists are told of no change.
    void failedDeletionIsTold_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("table");
        // One record of each kind is added, so each table holds one row before the attempt and
        // must still hold one after it.
        QTest::addRow("contact") << int(kTabContacts) << int(cmd::DeleteContact) << "nume";
        QTest::addRow("birthday") << int(kTabAnniversaries) << int(cmd::DeleteContact) << "nume";
        QTest::addRow("holiday") << int(kTabHolidays) << int(cmd::DeleteHoliday) << "sarbatori";
        QTest::addRow("all holidays") << int(kTabHolidays) << int(cmd::DeleteAllHolidays) << "sarbatori";
        QTest::addRow("event") << int(kTabEvents) << int(cmd::DeleteEvent) << "eveniment_tx";
        QTest::addRow("task") << int(kTabTasks) << int(cmd::DeleteTask) << "todo";
        QTest::addRow("task list") << int(kTabTasks) << int(cmd::DeleteTaskList) << "todo";
        QTest::addRow("note") << int(kTabNotes) << int(cmd::DeleteNote) << "notes";
    }
    void failedDeletionIsTold()
    {
        QFETCH(int, tab);
        QFETCH(int, command);
        QFETCH(QString, table);
        QVERIFY(load_language("english.xml", nullptr));
        Database& db = fixture_->env.db();
        test::add_contact(db, "Ana", QDate(2000, 3, 10), 1980);
        test::add_fixed_holiday(db, "Spring", 1, 3);
        test::add_event(db, "Fair", QDate(2007, 4, 1), 6);
        db.run("INSERT INTO todo (nume, status, nume_lista) VALUES ('Paint', 1, 'Home')");
        insert_note(db, Note{0, QStringLiteral("Plan"), QStringLiteral("text"),
                             QDateTime(QDate(2007, 3, 1), QTime(9, 0))});
        ListHost host;
        host.showList(tab);
        QVERIFY(host.selectedId() != 0);
        db.execute("PRAGMA query_only = ON");
        QSignalSpy announced(&data_changes(), &DataChanges::changed);
        // Two answers are queued in order: Yes for the confirmation, Ok for the box that reports
        // the failure.
        MessageBox::setNextAnswer(QMessageBox::Yes);
        MessageBox::setNextAnswer(QMessageBox::Ok);
        // executeCommand still returns true: the command was handled even though nothing was
        // deleted.
        QVERIFY(host.executeCommand(command));
        data_changes().flush();
        // Writing is switched back on before the checks, so the reads after them and the teardown
        // run on a normal connection.
        db.execute("PRAGMA query_only = OFF");
        QCOMPARE(MessageBox::lastText(),
                 QStringLiteral("The deletion did not take place: nothing was changed."));
        QCOMPARE(db.scalar("SELECT count(*) FROM " + table), 1);
        QCOMPARE(announced.count(), 0);
        // The failure is also written to the log, with the error text after the prefix.
        QVERIFY(fixture_->env.logText().contains("Eroare la stergere: "));
    }

    void holidayOthersDependOnIsKept()
    {
        Database& db = fixture_->env.db();
        const qint64 anchor = test::add_fixed_holiday(db, "Anchor", 1, 4);
        // The follower holiday points at the anchor through extra_t4_id; that link is what blocks
        // the deletion.
        db.run("INSERT INTO sarbatori (denumire, tip, t1, t2, t3, t4, extra_t4_id) VALUES ('Follower', 2, 2, "
               "8, 3, 13, ?)",
               anchor);
        ListHost host;
        host.showList(kTabHolidays, anchor);
        QCOMPARE(host.selectedId(), anchor);
        MessageBox::setNextAnswer(QMessageBox::Ok);
        // Deleting the anchor is refused with a message naming the dependants, and both holidays
        // stay.
        host.executeCommand(cmd::DeleteHoliday);
        QVERIFY(MessageBox::lastText().startsWith("Other holidays depend on this one:"));
        QVERIFY(MessageBox::lastText().contains("Follower"));
        QCOMPARE(db.scalar("SELECT count(*) FROM sarbatori"), 2);
    }

    void searchCountsAndMoves()
    {
        Database& db = fixture_->env.db();
        test::add_contact(db, "Ana", QDate(2000, 1, 1), 0);
        test::add_contact(db, "Bob", QDate(2000, 1, 1), 0);
        test::add_contact(db, "Mariana", QDate(2000, 1, 1), 0);
        ListHost host;
        host.showList(kTabContacts);
        QSignalSpy reported(&host, &ListHost::searchReported);
        // Matching ignores case and finds the text anywhere in the name, so ANA matches two of the
        // three contacts.
        SearchResult result = host.search("ANA", +1);
        QCOMPARE(result.matches, 2);
        // The search moves on from the selected row, the first, to the next match, which is
        // position 2 of 2.
        QCOMPARE(host.selectedName(), QStringLiteral("Mariana")); // the next after the selected first row
        QCOMPARE(result.position, 2);
        result = host.search("ana", +1);
        QCOMPARE(host.selectedName(), QStringLiteral("Ana")); // wraps round
        QCOMPARE(result.position, 1);
        QCOMPARE(result.text(), QStringLiteral("2 matches  result 1/2"));
        // -1 searches backwards, going from the first match round to the last.
        result = host.search("ana", -1);
        QCOMPARE(host.selectedName(), QStringLiteral("Mariana"));
        result = host.search("bob", +1);
        QCOMPARE(result.text(), QStringLiteral("One match  result 1/1"));
        result = host.search("zzz", +1);
        QCOMPARE(result.matches, 0);
        QCOMPARE(result.text(), QStringLiteral("No match"));
        // searchReported is emitted once per search, the no-match one included: five searches,
        // five signals.
        QCOMPARE(reported.count(), 5);
    }

    void columnWidthsSavedAndRestored()
    {
        test::add_contact(fixture_->env.db(), "Ana", QDate(2000, 1, 1), 0);
        // Stored widths are star-separated, one per column in column order.
        write_grid_widths(kTabContacts, "200*50*100");
        {
            ListHost host;
            host.resize(900, 400);
            host.show();
            host.showList(kTabContacts);
            QCOMPARE(host.table()->columnWidth(0), 200);
            QCOMPARE(host.table()->columnWidth(1), 50);
            QCOMPARE(host.table()->columnWidth(2), 100);
            // Widths loaded from storage do not count as a change; a resize by the user does.
            QVERIFY(!host.columnWidthsChanged());
            host.table()->horizontalHeader()->resizeSection(0, 150);
            QVERIFY(host.columnWidthsChanged());
            // Switching away and back keeps the user's width in memory without saving it.
            host.showList(kTabSoon);
            host.showList(kTabContacts);
            QCOMPARE(host.table()->columnWidth(0), 150); // kept while the program runs
            // saveColumnWidths writes the widths and clears the changed flag.
            host.saveColumnWidths();
            QVERIFY(!host.columnWidthsChanged());
        }
        // Read after the host is gone, the stored widths hold the new first column and the two
        // untouched ones.
        QCOMPARE(read_grid_widths(kTabContacts), QStringLiteral("150*50*100"));
    }

    void focusObjectSelectsTheItem()
    {
        Database& db = fixture_->env.db();
        test::add_event(db, "First", QDate(2007, 4, 1), 6);
        const qint64 second = test::add_event(db, "Second", QDate(2007, 5, 1), 6);
        ListHost host;
        host.showList(kTabSoon);
        QSignalSpy shown(&host, &ListHost::listShown);
        // The key is E followed by an event id; focusing it from the soon tab switches to the
        // events tab, emits listShown once and selects the record.
        QVERIFY(host.focus_obiect("E" + QString::number(second)));
        QCOMPARE(host.currentTab(), int(kTabEvents));
        QCOMPARE(shown.count(), 1);
        QCOMPARE(host.selectedId(), second);
        // An id with no record returns false and selects nothing.
        QVERIFY(!host.focus_obiect("E999")); // a deleted record selects nothing
    }

    void headerClickTogglesTheSort()
    {
        Database& db = fixture_->env.db();
        test::add_fixed_holiday(db, "B", 1, 2);
        test::add_fixed_holiday(db, "A", 1, 3);
        ListHost host;
        host.showList(kTabHolidays);
        // Before any click the holidays are in date order, so the February one leads.
        QCOMPARE(host.content().rows.first().name, QStringLiteral("B"));
        // Clicking column 0 sorts by it and puts A first, with icon 29 on that header.
        emit host.table()->horizontalHeader()->sectionClicked(0);
        QCOMPARE(host.content().rows.first().name, QStringLiteral("A"));
        QCOMPARE(host.content().columns.at(0).headerIcon, 29);
        // Clicking another column moves the icon there and clears column 0 to -1; A stays first
        // here.
        emit host.table()->horizontalHeader()->sectionClicked(1);
        QCOMPARE(host.content().rows.first().name, QStringLiteral("A"));
        QCOMPARE(host.content().columns.at(1).headerIcon, 30);
        QCOMPARE(host.content().columns.at(0).headerIcon, -1);
    }

    void taskMenuChangesTheStatus()
    {
        Database& db = fixture_->env.db();
        db.run("INSERT INTO todo (nume, status, nume_lista, completed) VALUES ('Paint', 2, 'Home', 40)");
        ListHost host;
        host.showList(kTabTasks);
        // The caller owns the returned menu, so a unique_ptr deletes it.
        std::unique_ptr<QMenu> menu(host.buildContextMenu(nullptr));
        auto* statuses = menu->findChild<QMenu*>("mn_schimba_status");
        QVERIFY(statuses);
        QCOMPARE(statuses->actions().size(), 5);
        // The status actions are indexed from status 1: the task's status 2 checks action 1, and
        // triggering action 2 sets status 3.
        QVERIFY(statuses->actions().at(1)->isChecked());
        QVERIFY(!statuses->actions().at(0)->isChecked());
        bool deleteEnabled = false;
        // Menu actions carry their command in data(), which is how the delete action is found.
        for (QAction* action : menu->actions())
            if (action->data().toInt() == cmd::DeleteTask)
                deleteEnabled = action->isEnabled();
        QVERIFY(deleteEnabled);
        statuses->actions().at(2)->trigger(); // completed
        data_changes().flush();
        QCOMPARE(db.scalar("SELECT status FROM todo"), 3);
        // Marking a task completed also sets completed to 100, and the flush refills the list with
        // the new status text.
        QCOMPARE(db.scalar("SELECT completed FROM todo"), 100);
        QCOMPARE(host.content().rows.first().cells.at(1).text, QStringLiteral("Completed"));
    }

    void taskMenuSaysWhichDeletionTakesTheList()
    {
        QVERIFY(load_language("english.xml", nullptr));
        fixture_->env.db().run("INSERT INTO todo (nume, status, nume_lista) VALUES ('Paint', 1, 'Home')");
        ListHost host;
        host.showList(kTabTasks);
        std::unique_ptr<QMenu> menu(host.buildContextMenu(nullptr));
        QMap<int, QString> captions;
        // Captions are keyed by the command in each action's data; actions sharing a key keep the
        // last caption.
        for (QAction* action : menu->actions())
            captions.insert(action->data().toInt(), action->text());
        QCOMPARE(captions.value(cmd::DeleteTask), QStringLiteral("Delete 'Paint'"));
        // The two delete captions name what each removes: the task alone, or its whole list.
        QCOMPARE(captions.value(cmd::DeleteTaskList), QStringLiteral("Delete the whole list 'Home'"));
    }

    void eventDetailsPanel_data()
    {
        // Today is Friday 9 March 2007.
        QTest::addColumn<int>("tip");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("notice");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("rhythm");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("closing");
        // coming is how many coming occurrences the panel lists: 1 for a coming one-off event, 10
        // for each repeating one and 0 for a past one.
        QTest::addColumn<int>("coming");
        // Rows: a one-off event four days ahead with 3 days' notice, a weekly one due tomorrow
        // with notice on the day, one every 3 months due in 31 days with 1 day's notice, and a
        // past one-off event with no next date.
        QTest::newRow("one-off, coming") << 6 << QDate(2007, 3, 13) << 3 << "One-off event"
                                         << "Does not repeat."
                                         << "Tuesday, 13 march 2007 (in 4 days)"
                                         << " The event “Dentist” takes place on Tuesday, 13 march 2007. You "
                                            "will be notified 3 days before"
                                         << 1;
        QTest::newRow("weekly") << 0 << QDate(2007, 3, 3) << 0 << "Recurring event"
                                << "Weekly: Repeats every Saturday"
                                << "Saturday, 10 march 2007 (tomorrow)"
                                << " The event “Dentist” takes place on Saturday, 10 march 2007. You "
                                   "will be notified on the day"
                                << 10;
        QTest::newRow("every 3 months") << 5 << QDate(2007, 1, 9) << 1 << "Recurring event"
                                        << "Every few months: Repeats every 3 months"
                                        << "Monday, 09 april 2007 (in 31 days)"
                                        << " The event “Dentist” takes place on Monday, 09 april 2007. You "
                                           "will be notified 1 day before"
                                        << 10;
        QTest::newRow("one-off, past") << 6 << QDate(2007, 3, 1) << 0 << "One-off event"
                                       << "Does not repeat."
                                       << "never"
                                       << "The event has taken place." << 0;
    }
    void eventDetailsPanel()
    {
        QFETCH(int, tip);
        QFETCH(QDate, date);
        QFETCH(int, notice);
        QFETCH(QString, heading);
        QFETCH(QString, rhythm);
        QFETCH(QString, next);
        QFETCH(QString, closing);
        QFETCH(int, coming);
        QVERIFY(load_language("english.xml", nullptr));
        // Past events are shown so the past one-off event can be listed and selected.
        settings().ascunde_ev_vechi = false;
        Database& db = fixture_->env.db();
        // Only the every-few-months kind, tip 5, gets an interval, 3; the others pass 0.
        const qint64 id = test::add_event(db, "Dentist", date, tip, tip == 5 ? 3 : 0);
        // alarma holds the notice in days and descriere the text shown under the title.
        db.run("UPDATE eveniment_tx SET alarma=?, descriere='Dr. Pavel' WHERE id=?", notice, id);
        ListHost host;
        host.showList(kTabEvents, id);
        // The panel is filled from the selected record, and its labels are read by object name.
        EventDetailsPanel* panel = host.eventDetails();
        QCOMPARE(panel->eventId(), id);
        QCOMPARE(panel->labelText("lb_titlu"), QStringLiteral("Dentist"));
        QCOMPARE(panel->labelText("lb_descriere"), QStringLiteral("Dr. Pavel"));
        QCOMPARE(panel->labelText("lb_ritm_titlu"), heading);
        QCOMPARE(panel->labelText("lb_ritm"), rhythm);
        QCOMPARE(panel->labelText("lb_urmatoarea"), next);
        QCOMPARE(panel->labelText("lb_incheiere"), closing);
        QCOMPARE(panel->comingOccurrences().size(), coming);
    }

    void detailsPanelsWrapTheirTexts()
    {
        QVERIFY(load_language("english.xml", nullptr));
        const qint64 ana =
            test::add_contact(fixture_->env.db(), "Ana Maria Popescu-Ionescu", QDate(2000, 3, 10), 1980, true,
                              "111", "-", "-", "ana.maria.popescu-ionescu@example.org",
                              "Strada Lalelelor numarul 12, scara B, etajul 4, apartamentul 17, Cluj");
        ListHost host;
        // At a width of 700 the long address and mail cannot fit on one line, so the panel has to
        // wrap or elide them instead of growing wider.
        host.resize(700, 400);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        host.showList(kTabContacts, ana);
        // The scroll area holding the details is the panel's grandparent.
        auto* scroll = qobject_cast<QScrollArea*>(host.contactDetails()->parentWidget()->parentWidget());
        QVERIFY(scroll);
        // The viewport only gets a width once the window is laid out; the short wait after that
        // lets pending layout finish.
        QTRY_VERIFY(scroll->viewport()->width() > 0);
        QTest::qWait(50);
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());
        // The panel is exactly as wide as the viewport, so the horizontal scroll bar is not
        // needed.
        QCOMPARE(host.contactDetails()->width(), scroll->viewport()->width());
        // The long address takes several lines instead; the address too long for any line shows
        // whole in its tooltip.
        const QLabel* address = host.contactDetails()->findChild<QLabel*>("lb_adresa");
        // Two line spacings or more means the address wrapped.
        QVERIFY(address->height() >= 2 * address->fontMetrics().lineSpacing());
        QCOMPARE(host.contactDetails()->findChild<QLabel*>("lb_mail")->toolTip(),
                 QStringLiteral("ana.maria.popescu-ionescu@example.org"));
    }

    void columnsFitTheirTextsUntilTheUserSizesThem()
    {
        Database& db = fixture_->env.db();
        db.run("INSERT INTO todo (nume, status, nume_lista, completed) VALUES ('Paint', 2, 'Home', 40)");
        db.run("INSERT INTO categ (tx, culoare) VALUES ('Colleagues from work', 0)");
        test::add_contact(db, "Ana", QDate(2000, 1, 1), 0, false, "-", "-", "-", "-", "-", db.lastInsertId());
        ListHost host;
        host.resize(900, 400);
        host.show();
        // The text, the cell's margins and the icon before it, if any.
        const auto fits = [&host](int column, const QString& text, bool icon) {
            // The 6 pixels for cell margins and 20 for an icon are this test's own allowance.
            const int needed = host.table()->fontMetrics().horizontalAdvance(text) + 6 + (icon ? 20 : 0);
            return host.table()->columnWidth(column) >= needed;
        };
        host.showList(kTabTasks);
        QCOMPARE(host.content().rows.first().cells.at(1).text, QStringLiteral("In progress (40%)"));
        QVERIFY(fits(1, QStringLiteral("In progress (40%)"), true));
        host.showList(kTabContacts);
        QVERIFY(fits(1, QStringLiteral("Colleagues from work"), false));
        // Fitted widths are nobody's choice: nothing is stored for them.
        host.saveColumnWidths();
        // read_registry returns kNotFound for grid_1, the key for the contacts tab's widths, so
        // fitted widths were not stored.
        QCOMPARE(read_registry("grid_1"), kNotFound);
        // The user's widths are kept as they are, in the units of the old font.
        host.setColumnScale(1.5);
        host.table()->horizontalHeader()->resizeSection(1, 180);
        host.showList(kTabSoon);
        host.showList(kTabContacts);
        // The user's 180 survives switching tabs unchanged.
        QCOMPARE(host.table()->columnWidth(1), 180);
        host.saveColumnWidths();
        QCOMPARE(read_grid_widths(kTabContacts).section('*', 1, 1), QStringLiteral("120"));
    }

    void onlyTheUserResizesColumns()
    {
        test::add_contact(fixture_->env.db(), "Ana", QDate(2000, 1, 1), 0);
        ListHost host;
        host.resize(900, 400);
        host.show();
        // Filling, switching and rescaling emit no columnWidthsResized and leave the changed flag
        // off; one header resize emits once and sets it.
        QSignalSpy resized(&host, &ListHost::columnWidthsResized);
        host.showList(kTabContacts);
        host.showList(kTabSoon);
        host.showList(kTabContacts);
        host.setColumnScale(1.3);
        QCOMPARE(resized.count(), 0);
        QVERIFY(!host.columnWidthsChanged());
        host.table()->horizontalHeader()->resizeSection(0, 333);
        QCOMPARE(resized.count(), 1);
        QVERIFY(host.columnWidthsChanged());
    }

    void contactDetailsAndCopy()
    {
        Database& db = fixture_->env.db();
        const qint64 ana = test::add_contact(db, "Ana", QDate(2000, 3, 10), 1980, true, "111", "-", "-",
                                             "ana@example.org", "A very long street name 12");
        ListHost host;
        host.showList(kTabContacts, ana);
        ContactDetailsPanel* panel = host.contactDetails();
        QCOMPARE(panel->contactId(), ana);
        QCOMPARE(panel->labelText("lb_titlu"), QStringLiteral("Details of Ana"));
        // Born in 1980 with the birthday tomorrow, the contact is still 26.
        QCOMPARE(panel->labelText("lb_varsta"), QStringLiteral("26 years"));
        QCOMPARE(panel->labelText("lb_urm_aniv"), QStringLiteral("Birthday tomorrow"));
        // CopyMail puts the selected contact's mail address on the clipboard.
        QVERIFY(host.executeCommand(cmd::CopyMail));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("ana@example.org"));
        // toate_datele_user gathers the contact's data as text, including the phone number.
        QVERIFY(host.toate_datele_user().contains("111"));
    }

    void customFieldTakesTheMessengerRowTheOptionsName_data()
    {
        // The options list offers MSN, Yahoo, ICQ, AIM in that order; the stored value is the position.
        QTest::addColumn<int>("position");
        // position is the stored option index; row is the object name of the label that must show
        // the value.
        QTest::addColumn<QString>("row");
        QTest::newRow("msn") << 0 << "lb_im_msn";
        QTest::newRow("yahoo") << 1 << "lb_im_yahoo";
        QTest::newRow("icq") << 2 << "lb_im_icq";
        QTest::newRow("aim") << 3 << "lb_im_aim";
    }
    void customFieldTakesTheMessengerRowTheOptionsName()
    {
        QFETCH(int, position);
        QFETCH(QString, row);
        Database& db = fixture_->env.db();
        const qint64 id = test::add_contact(db, "Ion", QDate(2000, 5, 1), 0, false, "-", "-", "-", "-", "-");
        Contact contact = read_contact(db, id);
        // The value is written to the contact's first custom field.
        contact.custom1 = QStringLiteral("1800101123456");
        update_contact(db, contact);
        ContactCustomField field = read_contact_custom_field(db);
        // The field is switched on and given an option position; the details panel then shows the
        // contact's value in that option's row.
        field.custom1_enable = true;
        field.custom1 = QStringLiteral("CNP");
        field.custom1_replace = position;
        save_contact_custom_field(db, field);

        ListHost host;
        host.showList(kTabContacts, id);
        QCOMPARE(host.contactDetails()->labelText(row), QStringLiteral("1800101123456"));
    }

private:
    // Held by pointer so init can build, and cleanup destroy, one fixture per test.
    std::unique_ptr<test::MainWindowFixture> fixture_;
};

QTEST_MAIN(ListsTest)
#include "lists_qtest.moc"
#include "moc_main_window_fixture.cpp"
