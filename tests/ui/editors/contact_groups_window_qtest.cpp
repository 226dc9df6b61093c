// The contact groups window: names with quotes, "|" and "--" stay intact, the colour comes from the
// colour choice and shows in the preview, and a group used by contacts is not deleted.
#include "core/language.h"
#include "records/contact.h"
#include "records/contact_group.h"
#include "support/test_environment.h"
#include "ui/editors/contact_editor_dialogs.h"
#include "ui/editors/contact_groups_window.h"
#include "ui/main/message_box.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

using namespace pinvara;
using namespace pinvara::test;

class ContactGroupsWindowTest : public QObject {
    Q_OBJECT
private slots:
    // The language must load first, because later checks compare message box text with lang()
    // lookups.
    void initTestCase() { QVERIFY(load_language(QStringLiteral("english.xml"), nullptr)); }

    // The rows carry quotes, a bar, double dashes with SQL-like text, and diacritics, and each
    // must come back from the database unchanged.
    void names_and_colours_are_stored_intact_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "Family";
        QTest::newRow("quotes") << "Ion's \"best\" friends";
        QTest::newRow("bar and dashes") << "work | old -- gone'; DROP TABLE categ; --";
        QTest::newRow("diacritics") << "Prieteni și colegi";
    }
    void names_and_colours_are_stored_intact()
    {
        QFETCH(QString, name);
        TestEnvironment env;
        ContactGroupsWindow window;
        QSignalSpy changed(&window, &ContactGroupsWindow::groupsChanged);
        window.creaza_grup_nou();
        window.nameBox()->setText(name);
        // The colour is queued before chooseColour, which takes it in place of a user's pick; the
        // preview's first row then shows it.
        set_next_chosen_colour(QColor(10, 20, 30));
        window.chooseColour();
        QCOMPARE(window.preview()->topLevelItem(0)->foreground(0).color(), QColor(10, 20, 30));
        QCOMPARE(window.preview()->topLevelItem(2)->text(1), QStringLiteral("(854) 123-4567"));
        QVERIFY(window.salveaza_grup());
        QCOMPARE(changed.count(), 1);
        const QList<ContactGroup> groups = read_contact_groups(env.db());
        QCOMPARE(groups.size(), 1);
        QCOMPARE(groups.first().tx, name);
        // Red goes in the low byte, green in the next and blue above it: 10 + 20·256 + 30·65536 =
        // 1971210.
        QCOMPARE(groups.first().culoare, qint64(10 | (20 << 8) | (30 << 16)));
        QCOMPARE(window.groupList()->topLevelItemCount(), 1);
        // After the first save the window tracks the new row's id, which is why the second save
        // below updates that row instead of inserting.
        QCOMPARE(window.editedId(), groups.first().id);

        // Editing the selected group changes that row, not a new one.
        window.nameBox()->setText(name + QStringLiteral(" 2"));
        QVERIFY(window.salveaza_grup());
        QCOMPARE(read_contact_groups(env.db()).size(), 1);
        QCOMPARE(read_contact_groups(env.db()).first().tx, name + QStringLiteral(" 2"));
    }

    void empty_name_is_refused()
    {
        TestEnvironment env;
        ContactGroupsWindow window;
        window.nameBox()->setText(QStringLiteral("   "));
        // The answer is given in advance, so the refusal's message box returns at once instead of
        // waiting for a click.
        MessageBox::setNextAnswer(QMessageBox::Ok);
        QVERIFY(!window.salveaza_grup());
        QCOMPARE(MessageBox::lastText().trimmed(), lang(QStringLiteral("msg_nume_grup_gol")));
        QVERIFY(read_contact_groups(env.db()).isEmpty());
    }

    void group_in_use_is_not_deleted()
    {
        TestEnvironment env;
        const qint64 used = insert_contact_group(env.db(), {0, QStringLiteral("Used"), 0});
        const qint64 unused = insert_contact_group(env.db(), {0, QStringLiteral("Unused"), 0});
        // Maria is inserted before Ana, yet the message must list "Ana, Maria", so the names are
        // not in insertion order.
        for (const char* name : {"Maria", "Ana"}) {
            Contact contact;
            contact.nume = QString::fromLatin1(name);
            contact.tip_contact = used;
            insert_contact(env.db(), contact);
        }
        ContactGroupsWindow window;
        QVERIFY(window.selectGroup(used));
        MessageBox::setNextAnswer(QMessageBox::Ok);
        QVERIFY(!window.sterge_grup_contacte());
        QVERIFY(MessageBox::lastText().contains(QStringLiteral("Ana, Maria")));
        QVERIFY(MessageBox::lastText().contains(
            lang(QStringLiteral("msg_err_stergere_grup")).section('*', 0, 0)));
        QCOMPARE(read_contact_groups(env.db()).size(), 2);

        // After the refusal the unused group can still be deleted, and the used one is the only
        // row left.
        QVERIFY(window.selectGroup(unused));
        QVERIFY(window.sterge_grup_contacte());
        const QList<ContactGroup> left = read_contact_groups(env.db());
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.first().id, used);
    }

    void colour_command_changes_only_the_colour()
    {
        TestEnvironment env;
        const qint64 id = insert_contact_group(env.db(), {0, QStringLiteral("Team"), 0});
        ContactGroupsWindow window;
        QVERIFY(window.selectGroup(id));
        // The colour command does not save the typed name, so the stored name stays "Team".
        window.nameBox()->setText(QStringLiteral("typed but not saved"));
        set_next_chosen_colour(QColor(255, 0, 0));
        QVERIFY(window.schimba_culoarea());
        const ContactGroup stored = read_contact_group(env.db(), id);
        QCOMPARE(stored.tx, QStringLiteral("Team"));
        // Pure red packs to 255, because only the low byte is set.
        QCOMPARE(stored.culoare, qint64(255));
        // A cancelled colour choice changes nothing.
        set_next_chosen_colour(QColor());
        QVERIFY(!window.schimba_culoarea());
        QCOMPARE(read_contact_group(env.db(), id).culoare, qint64(255));
    }
};

QTEST_MAIN(ContactGroupsWindowTest)
#include "contact_groups_window_qtest.moc"
