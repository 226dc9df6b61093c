#pragma once

#include "app/data_changes.h"
#include "list_content.h"
#include "ui/main/command_registry.h"

#include <QDate>
#include <QList>
#include <QString>

class QMenu;

namespace pinvara {

class Database;
class ListHost;

// One of the lists the main window's tabs show: how it is filled from the database, what its
// context menu offers and which of the menu's commands it carries out itself. The list host keeps
// one of each and turns to the one on show.
class ListKind {
public:
    virtual ~ListKind() = default;

    virtual ListTab tab() const = 0;
    // The columns and rows of the list, with the settings the list reads.
    virtual ListContent fill(Database& db, const QDate& today) const = 0;
    // The kinds of data the list shows; every list also reckons with the settings and today.
    virtual DataKinds shows() const = 0;
    // The command a double click gives the selected record (its editor); 0 for none.
    virtual int editCommand() const { return 0; }
    // Whether a click on a column's header sorts by that column (some lists keep their own order).
    virtual bool sortsByColumn() const { return true; }
    // Puts the list's entries into its context menu, for the row the host has selected.
    virtual void buildMenu(QMenu* /*menu*/, ListHost& /*host*/) const {}
    // The commands of the menu the list carries out itself (their handlers are the host's, which
    // turns to `execute` of the list on show), and how it does.
    virtual QList<Command> commands() const { return {}; }
    virtual void execute(int /*command*/, const QString& /*parameter*/, ListHost& /*host*/) const {}
    bool carriesOut(int command) const;
};

// The list of a tab; the soon list for a number that is no tab.
const ListKind& list_kind(int tab);

} // namespace pinvara
