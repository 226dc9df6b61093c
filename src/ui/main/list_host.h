#pragma once

#include "app/data_changes.h"
#include "list_content.h"
#include "list_kind.h"

#include <QDate>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QModelIndex;
class QSplitter;
class QStackedWidget;
class QTableView;

namespace pinvara {

class CommandRegistry;
class ContactDetailsPanel;
class Database;
class EventDetailsPanel;
class ListModel;

// Outcome of a search on the shown list: how many rows match and which one is selected (1-based).
struct SearchResult {
    int matches = 0;
    int position = 0;
    // "mn_search_no_match", "mn_search_1_match" or "mn_search_x_match", then "mn_mergi_la_rez" i/n.
    QString text() const;
};

// A deletion of the list on show, as the host carries it out.
struct ListDeletion {
    QString question;  // asked first; unless the answer is yes nothing happens
    DataKinds changes; // announced once the deletion is done
    std::function<void(Database&)> run;
    // Read before the question: a text that refuses the deletion (shown instead), or empty.
    std::function<QString(Database&)> refusal = {};
};

// The list host (Form1): one table that shows the seven lists of the main window's tabs (each list
// a ListKind the host switches among), the details panels of contacts and events, the context
// menus, deletions and search.
class ListHost : public QWidget {
    Q_OBJECT
public:
    explicit ListHost(QWidget* parent = nullptr);
    ~ListHost() override;

    int currentTab() const { return tab_; }
    // Fills the list of `tab` and shows it; selects the row of selectId, else the first row.
    void showList(int tab, qint64 selectId = 0);
    // Refills `tab` when it is the list on show, keeping its selection (or selecting selectId).
    void refreshList(int tab, qint64 selectId = 0);
    void refreshCurrent();
    // The list on show follows every announced change that concerns it (the soon list follows the
    // upcoming list instead). A writer that wants its record selected when the list is refilled
    // names it here before the change is delivered.
    void selectAfterChange(qint64 id) { selectAfterChange_ = id; }
    // The kinds of data a list shows or reckons with.
    static DataKinds kindsShownIn(int tab);

    // Record id of the selected row; 0 when none or when the list shows its empty message.
    qint64 selectedId() const;
    // Text of the first cell of the selected row.
    QString selectedName() const;
    // The selected row; null when none is.
    const ListRow* selectedRow() const;
    // Selects the row of a record id in the shown list; false when it is not there.
    bool selectId(qint64 id);

    // "C", "S" or "E" + id: shows contacts, holidays or events and selects the item by its name.
    bool focus_obiect(const QString& reference);

    // Finds the text in the rows of the shown list (case-insensitive). direction +1 moves to the next
    // match (command 69), -1 to the previous one (70), 0 only counts.
    SearchResult search(const QString& text, int direction);

    // The commands of the list's menus that the host carries out itself (deletions, clipboard, task
    // status, going to an item): true when `id` is one of them and it was handled.
    bool executeCommand(int id, const QString& parameter = QString());
    bool handlesCommand(int id) const;
    // Registers those commands with the main window's dispatcher.
    void registerCommands(CommandRegistry& commands);

    // Asks the deletion's question, deletes and announces what changed (the lists follow). A
    // deletion that fails changes nothing: the user is told so and the database's text is logged.
    void deleteAfterAsking(const ListDeletion& deletion);
    // The selected record's deletion, asked with the language text `questionKey` that names it;
    // nothing when no record is selected.
    void deleteSelected(const QString& questionKey, DataKinds changes,
                        const std::function<void(Database&, qint64)>& run);

    // All details of the selected contact as text (commands 27 and 30).
    QString toate_datele_user() const;

    // Column widths: kept per list while the program runs; saved into grid_0..grid_6 by the
    // scheduler when they changed (and at exit).
    bool columnWidthsChanged() const { return widthsChanged_; }
    void saveColumnWidths();
    // The stored widths were chosen for the small interface font of old; with a larger font the
    // columns grow by this factor (the main window's size bands grow alike). The stored numbers
    // stay in the old units. Until the user sizes a list's columns they also grow to fit their
    // header and texts.
    void setColumnScale(double scale);
    double columnScale() const { return columnScale_; }

    // For tests and the main window: the shown content and the table.
    const ListContent& content() const;
    QTableView* table() const { return table_; }
    ContactDetailsPanel* contactDetails() const { return contactPanel_; }
    EventDetailsPanel* eventDetails() const { return eventPanel_; }
    // The context menu of the shown list for the selected row (built fresh; the caller owns it).
    QMenu* buildContextMenu(QWidget* parent);
    // An entry of a context menu: the host carries out its command, or hands it to the main window.
    QAction* addMenuCommand(QMenu* menu, int command, const QString& caption,
                            const QString& parameter = QString());

signals:
    // The host switched lists by itself (focus_obiect): the main window selects the tab silently.
    void listShown(int tab);
    // A command the main window carries out (editors, exports, printing, mail).
    void commandRequested(int id, const QString& parameter);
    // A search result to show beside the search box.
    void searchReported(const QString& text);
    // The user resized a column (the widths are to be saved).
    void columnWidthsResized();

private:
    const ListKind& kind() const { return list_kind(tab_); }
    void fillCommands();
    void fill(int tab, qint64 selectId);
    void applyColumnWidths();
    // The width a column needs for its header and the texts of its first rows.
    int contentWidth(int column) const;
    void onSectionResized(int logicalIndex, int oldSize, int newSize);
    void onHeaderClicked(int section);
    void onCurrentRowChanged();
    void onDoubleClicked(const QModelIndex& index);
    void showContextMenu(const QPoint& pos);
    void updateDetails();
    void followDataChange(DataKinds kinds);
    // The record to select at a refill: the one a writer named, else the one selected now.
    qint64 selectionToKeep();

    int tab_ = kTabSoon;
    QTableView* table_ = nullptr;
    ListModel* model_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QStackedWidget* details_ = nullptr;
    ContactDetailsPanel* contactPanel_ = nullptr;
    EventDetailsPanel* eventPanel_ = nullptr;
    std::array<QString, kTabCount> widths_;
    std::array<bool, kTabCount> fitsContent_{};
    bool widthsChanged_ = false;
    double columnScale_ = 1.0;
    bool filling_ = false;
    qint64 selectAfterChange_ = 0;
    QString lastSearch_;
    std::unique_ptr<CommandRegistry> commands_;
};

} // namespace pinvara
