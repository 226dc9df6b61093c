#pragma once

// The seven lists of the main window's tabs, one class each (their files bear the list's name).
#include "command_table.h"
#include "list_kind.h"

namespace pinvara {

class SoonList : public ListKind {
public:
    ListTab tab() const override { return kTabSoon; }
    ListContent fill(Database& db, const QDate& today) const override;
    // The upcoming list's owner rebuilds it and the host follows that one instead.
    DataKinds shows() const override { return {}; }
};

class ContactList : public ListKind {
public:
    ListTab tab() const override { return kTabContacts; }
    ListContent fill(Database& db, const QDate& today) const override;
    DataKinds shows() const override { return DataKind::Contacts; }
    int editCommand() const override { return cmd::EditContact; }
    // Ordered by name.
    bool sortsByColumn() const override { return false; }
    void buildMenu(QMenu* menu, ListHost& host) const override;
    QList<Command> commands() const override;
    void execute(int command, const QString& parameter, ListHost& host) const override;

protected:
    // The print command of the menu: the contacts or their birthdays.
    virtual int printCommand() const;

private:
    static void deleteContact(ListHost& host);
};

// The contacts again, by their birthday: the same menu and deletion, no copying of a field.
class AnniversaryList : public ContactList {
public:
    ListTab tab() const override { return kTabAnniversaries; }
    ListContent fill(Database& db, const QDate& today) const override;
    bool sortsByColumn() const override { return true; }
    QList<Command> commands() const override;

protected:
    int printCommand() const override;
};

class HolidayList : public ListKind {
public:
    ListTab tab() const override { return kTabHolidays; }
    ListContent fill(Database& db, const QDate& today) const override;
    DataKinds shows() const override { return DataKind::Holidays; }
    int editCommand() const override { return cmd::EditHoliday; }
    void buildMenu(QMenu* menu, ListHost& host) const override;
    QList<Command> commands() const override;
    void execute(int command, const QString& parameter, ListHost& host) const override;
};

class EventList : public ListKind {
public:
    ListTab tab() const override { return kTabEvents; }
    // Leaves out the one-off events that have passed when the setting ascunde_ev_vechi asks so.
    ListContent fill(Database& db, const QDate& today) const override;
    DataKinds shows() const override { return DataKind::Events; }
    int editCommand() const override { return cmd::EditEvent; }
    void buildMenu(QMenu* menu, ListHost& host) const override;
    QList<Command> commands() const override;
    void execute(int command, const QString& parameter, ListHost& host) const override;
};

class TaskList : public ListKind {
public:
    ListTab tab() const override { return kTabTasks; }
    ListContent fill(Database& db, const QDate& today) const override;
    DataKinds shows() const override { return DataKind::Tasks; }
    int editCommand() const override { return cmd::EditTask; }
    // Ordered by list.
    bool sortsByColumn() const override { return false; }
    void buildMenu(QMenu* menu, ListHost& host) const override;
    QList<Command> commands() const override;
    void execute(int command, const QString& parameter, ListHost& host) const override;
};

class NoteList : public ListKind {
public:
    ListTab tab() const override { return kTabNotes; }
    ListContent fill(Database& db, const QDate& today) const override;
    DataKinds shows() const override { return DataKind::Notes; }
    int editCommand() const override { return cmd::OpenNote; }
    void buildMenu(QMenu* menu, ListHost& host) const override;
    QList<Command> commands() const override;
    void execute(int command, const QString& parameter, ListHost& host) const override;
};

} // namespace pinvara
