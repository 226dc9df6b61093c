/*
 * Shows the seven lists in one table and fills it through one path. fill asks list_kind(tab) for
 * the content, hands it to the model, sets the column widths, picks the row to select and updates
 * the contact or event details panel. showList, refreshList, refreshCurrent and followDataChange
 * all go through fill. Column widths are kept per tab as '*'-joined numbers in unscaled units.
 * They are read once from the registry, replaced by the user's resizes and written back by
 * saveColumnWidths. While filling_ is set, the resize and row-change handlers ignore the table's
 * own changes. Search, header sorting and focus_obiect move the selection and refresh the details.
 */
#include "ui/main/list_host.h"

#include "core/clock.h"
#include "core/language.h"
#include "core/log.h"
#include "core/registry.h"
#include "core/settings.h"
#include "engine/dates.h"
#include "records/calendar_reference.h"
#include "records/upcoming_row.h"
#include "store/connection.h"
#include "ui/main/command_registry.h"
#include "ui/main/contact_details_panel.h"
#include "ui/main/event_details_panel.h"
#include "ui/main/list_model.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace pinvara {

namespace {
// Width, in stored units, for a column whose stored width is missing, unreadable or not above 8.
constexpr int kDefaultColumnWidth = 120;
// Columns that fit their texts measure this many rows (a long list is not read cell by cell) and
// grow to at most this width (in the units of the stored widths).
constexpr int kRowsMeasured = 200;
constexpr int kWidestFittedColumn = 260;

// The list a calendar reference leads to.
int tab_of_reference(const CalendarReference& reference)
{
    // References of any other kind lead to no list, and the -1 makes focus_obiect return false.
    switch (reference.tip) {
    case kCurentContact:
        return kTabContacts;
    case kCurentHoliday:
        return kTabHolidays;
    case kCurentEvent:
        return kTabEvents;
    default:
        return -1;
    }
}
} // namespace

QString SearchResult::text() const
{
    if (matches <= 0)
        return lang(QStringLiteral("mn_search_no_match"));
    const QString count = matches == 1 ? lang(QStringLiteral("mn_search_1_match"))
                                       : text_cu_numar(QStringLiteral("mn_search_x_match"), qint64(matches));
    // A position of 0 means no match is selected, so only the count is shown. With 3 matches and
    // the second selected, the text is the count, two spaces, the "go to result" text and "2/3".
    if (position <= 0)
        return count;
    return count + QStringLiteral("  ") + lang(QStringLiteral("mn_mergi_la_rez")) + QLatin1Char(' ') +
           QString::number(position) + QLatin1Char('/') + QString::number(matches);
}

// commands_ exists before fillCommands runs at the end of the constructor.
ListHost::ListHost(QWidget* parent) : QWidget(parent), commands_(std::make_unique<CommandRegistry>())
{
    setObjectName(QStringLiteral("Form1"));
    model_ = new ListModel(this);
    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("gr_hol"));
    table_->setAccessibleName(lang(QStringLiteral("acc_lista")));
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows are chosen with the arrows; Tab moves on to the next control rather than through every cell.
    table_->setTabKeyNavigation(false);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setShowGrid(false);
    table_->setAlternatingRowColors(true);
    table_->setWordWrap(false);
    table_->setContextMenuPolicy(Qt::CustomContextMenu);
    table_->verticalHeader()->hide();
    // Fixed row heights keep a fill of ten thousand rows from measuring every row.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Every row is the font's line height plus 6 pixels.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->horizontalHeader()->setSectionsClickable(true);
    table_->horizontalHeader()->setHighlightSections(false);
    table_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    contactPanel_ = new ContactDetailsPanel;
    eventPanel_ = new EventDetailsPanel;
    details_ = new QStackedWidget(this);
    // The contact panel becomes stack page 0 and the event panel page 1; fill picks pages by that
    // order.
    for (QWidget* panel : {static_cast<QWidget*>(contactPanel_), static_cast<QWidget*>(eventPanel_)}) {
        auto* scroll = new QScrollArea(details_);
        scroll->setAccessibleName(lang(QStringLiteral("acc_detalii")));
        scroll->setWidgetResizable(true);
        // The panels wrap their texts to the width they get; only a long list scrolls.
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(panel);
        details_->addWidget(scroll);
    }
    // Hidden until fill shows the contacts or events list.
    details_->hide();
    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->addWidget(table_);
    splitter_->addWidget(details_);
    // Extra width goes three parts to the table for each part to the details.
    splitter_->setStretchFactor(0, 3);
    splitter_->setStretchFactor(1, 1);
    splitter_->setChildrenCollapsible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter_);

    connect(table_->horizontalHeader(), &QHeaderView::sectionResized, this, &ListHost::onSectionResized);
    connect(table_->horizontalHeader(), &QHeaderView::sectionClicked, this, &ListHost::onHeaderClicked);
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &ListHost::onCurrentRowChanged);
    connect(table_, &QTableView::doubleClicked, this, &ListHost::onDoubleClicked);
    connect(table_, &QTableView::customContextMenuRequested, this, &ListHost::showContextMenu);
    // A panel command the host does not carry out itself goes on to the main window with an empty
    // parameter.
    connect(contactPanel_, &ContactDetailsPanel::commandTriggered, this, [this](int id) {
        if (!executeCommand(id))
            emit commandRequested(id, QString());
    });
    fillCommands();
    // Every announced data change reaches followDataChange, which refills the list on show when
    // the change concerns it.
    connect(&data_changes(), &DataChanges::changed, this, &ListHost::followDataChange);
}

ListHost::~ListHost()
{
    // Widths are written only when the user resized columns since the last save.
    if (widthsChanged_)
        saveColumnWidths();
}

const ListContent& ListHost::content() const
{
    return model_->content();
}

void ListHost::showList(int tab, qint64 selectId)
{
    // An out-of-range tab is ignored and the list on show stays as it is.
    if (tab < 0 || tab >= kTabCount)
        return;
    // The main window logs the change of tab; the host only fills.
    tab_ = tab;
    // A record named by a writer is dropped, so it cannot be selected in a different list.
    selectAfterChange_ = 0;
    fill(tab, selectId);
}

void ListHost::refreshList(int tab, qint64 selectId)
{
    // Other tabs are not refilled here; they are filled when they are shown. selectId 0 keeps the
    // current selection.
    if (tab == tab_)
        fill(tab, selectId == 0 ? selectionToKeep() : selectId);
}

void ListHost::refreshCurrent()
{
    fill(tab_, selectionToKeep());
}

qint64 ListHost::selectionToKeep()
{
    // std::exchange reads and clears the named id in one step, so it is used for one refill only.
    const qint64 named = std::exchange(selectAfterChange_, 0);
    return named != 0 ? named : selectedId();
}

DataKinds ListHost::kindsShownIn(int tab)
{
    // Every list is drawn in the formats of the settings and reckons ages, days left and past
    // events from today.
    const DataKinds shown = list_kind(tab).shows();
    // A list that shows no kind of data follows no change, not even settings or the day.
    return !shown ? DataKinds() : shown | DataKind::Settings | DataKind::Today;
}

void ListHost::followDataChange(DataKinds kinds)
{
    // The soon list shows the upcoming list: it follows that list's owner, which rebuilds first.
    if (tab_ == kTabSoon || !(kinds & kindsShownIn(tab_)))
        return;
    // Reached only when at least one changed kind concerns the list on show.
    fill(tab_, selectionToKeep());
}

void ListHost::fill(int tab, qint64 selectId)
{
    ListContent content;
    try {
        // A failing filler is logged and leaves the content empty with only its tab set, so the
        // table shows nothing rather than the old rows.
        content = list_kind(tab).fill(open_database(), appClock().today());
    } catch (const std::exception& error) {
        log(log_line(QStringLiteral("Eroare la lista ") + QString::number(tab) + QStringLiteral(": ") +
                     QString::fromUtf8(error.what())));
        content.tab = ListTab(tab);
    }
    // filling_ keeps the model reset and the width changes from being taken as the user's resizing
    // or row choice. Turning updates off makes the table repaint once.
    filling_ = true;
    table_->setUpdatesEnabled(false);
    model_->setContent(std::move(content));
    // applyColumnWidths works on tab_; on every path into fill, tab equals tab_.
    applyColumnWidths();
    table_->setUpdatesEnabled(true);
    filling_ = false;

    const bool contacts = tab == kTabContacts;
    const bool events = tab == kTabEvents;
    details_->setVisible(contacts || events);
    if (contacts || events)
        details_->setCurrentIndex(contacts ? 0 : 1);

    // If the requested record is not in the list, the first row is chosen, unless the list shows
    // its empty message.
    int row = model_->rowOfId(selectId);
    if (row < 0 && model_->rowCount() > 0 && !model_->content().isEmptyMessage())
        row = 0;
    if (row < 0) {
        // An empty list's message is no record to select.
        table_->clearSelection();
        table_->setCurrentIndex(QModelIndex());
    } else {
        table_->selectRow(row);
        table_->setCurrentIndex(model_->index(row, 0));
        table_->scrollTo(model_->index(row, 0));
    }
    // Called here as well, so the panel matches the refilled list even when no row change is
    // signalled.
    updateDetails();
}

void ListHost::applyColumnWidths()
{
    // The message row's single column gets no stored or fitted widths.
    if (model_->content().isEmptyMessage())
        return;
    // Stored widths are read once per tab while the program runs; later fills reuse widths_, which
    // also holds the user's resizes.
    if (widths_[tab_].isEmpty()) {
        widths_[tab_] = read_grid_widths(tab_);
        // Until the user sizes a list's columns, they fit what they show.
        fitsContent_[tab_] = read_registry(QStringLiteral("grid_") + QString::number(tab_)) == kNotFound;
    }
    const QStringList parts = widths_[tab_].split(QLatin1Char('*'));
    const int columns = model_->columnCount();
    // The last column stretches and is skipped. With "150*0*x" and scale 1.25, the first column
    // gets qRound(187.5) = 188, and the next two get 120 * 1.25 = 150.
    for (int i = 0; i + 1 < columns; ++i) {
        bool ok = false;
        const int stored = i < parts.size() ? parts.at(i).trimmed().toInt(&ok) : 0;
        int width = qRound((ok && stored > 8 ? stored : kDefaultColumnWidth) * columnScale_);
        if (fitsContent_[tab_])
            width = std::max(width, contentWidth(i));
        table_->setColumnWidth(i, width);
    }
}

int ListHost::contentWidth(int column) const
{
    const ListContent& content = model_->content();
    const QFontMetrics metrics(table_->font());
    // Cell padding of the style, and an icon with its gap.
    const int padding = 2 * table_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table_) + 8;
    // Without a valid icon size, an icon is counted as 20 pixels.
    const int icon = table_->iconSize().isValid() ? table_->iconSize().width() + 4 : 20;
    const ListColumn& header = content.columns.at(column);
    int widest = metrics.horizontalAdvance(header.header) + padding + (header.headerIcon >= 0 ? icon : 0);
    const int rows = std::min<int>(int(content.rows.size()), kRowsMeasured);
    for (int r = 0; r < rows; ++r) {
        const QList<ListCell>& cells = content.rows.at(r).cells;
        if (column >= cells.size())
            continue;
        const ListCell& cell = cells.at(column);
        widest =
            std::max(widest, metrics.horizontalAdvance(cell.text) + padding + (cell.icon >= 0 ? icon : 0));
    }
    // The fitted width is capped at 260 scaled, e.g. 325 pixels at scale 1.25.
    return std::min(widest, qRound(kWidestFittedColumn * columnScale_));
}

void ListHost::setColumnScale(double scale)
{
    // Non-positive or unchanged scales are ignored. filling_ keeps the new widths from being
    // recorded as the user's.
    if (scale <= 0 || qFuzzyCompare(scale, columnScale_))
        return;
    columnScale_ = scale;
    filling_ = true;
    applyColumnWidths();
    filling_ = false;
}

void ListHost::onSectionResized(int logicalIndex, int, int)
{
    const int columns = model_->columnCount();
    // The last column stretches with the window; its width is not the user's choice.
    if (filling_ || model_->content().isEmptyMessage() || logicalIndex >= columns - 1)
        return;
    QStringList parts;
    for (int i = 0; i + 1 < columns; ++i)
        parts.append(QString::number(qRound(table_->columnWidth(i) / columnScale_)));
    const QString widths = parts.join(QLatin1Char('*'));
    // A resize that leaves the joined widths unchanged marks nothing. A real one ends fitting for
    // this tab and flags the widths for saving.
    if (widths != widths_[tab_]) {
        widths_[tab_] = widths;
        fitsContent_[tab_] = false;
        widthsChanged_ = true;
        emit columnWidthsResized();
    }
}

void ListHost::saveColumnWidths()
{
    // Lists whose columns still fit their content keep no widths of their own.
    for (int tab = 0; tab < kTabCount; ++tab)
        if (!widths_[tab].isEmpty() && !fitsContent_[tab])
            write_grid_widths(tab, widths_[tab]);
    // The flag is cleared even though lists that still fit their content were not written.
    widthsChanged_ = false;
}

void ListHost::onHeaderClicked(int section)
{
    // Lists whose kind does not sort by column ignore header clicks.
    if (!kind().sortsByColumn() || model_->content().isEmptyMessage())
        return;
    const qint64 keep = selectedId();
    const ListContent& content = model_->content();
    // Clicking the sorted column again flips its direction; a newly clicked column starts
    // ascending.
    const bool descending = content.sortColumn == section ? !content.columns.at(section).descending : false;
    model_->sortBy(section, descending);
    // Sorting moves rows, so the record selected before is selected again by its id.
    selectId(keep);
}

qint64 ListHost::selectedId() const
{
    const ListRow* row = selectedRow();
    return row ? row->id : 0;
}

QString ListHost::selectedName() const
{
    const ListRow* row = selectedRow();
    // The message row has id 0 and gives an empty name.
    return row && row->id != 0 ? row->name : QString();
}

const ListRow* ListHost::selectedRow() const
{
    const QModelIndex current = table_->currentIndex();
    return current.isValid() ? model_->rowAt(current.row()) : nullptr;
}

bool ListHost::selectId(qint64 id)
{
    const int row = model_->rowOfId(id);
    if (row < 0)
        return false;
    table_->selectRow(row);
    table_->setCurrentIndex(model_->index(row, 0));
    table_->scrollTo(model_->index(row, 0));
    updateDetails();
    return true;
}

void ListHost::onCurrentRowChanged()
{
    // During a fill, fill updates the details itself once the table is ready.
    if (!filling_)
        updateDetails();
}

void ListHost::updateDetails()
{
    const QDate today = appClock().today();
    // The other lists have no details panel.
    if (tab_ == kTabContacts)
        contactPanel_->af_det(selectedId(), today);
    else if (tab_ == kTabEvents)
        eventPanel_->af_det_ev(selectedId(), today);
}

QString ListHost::toate_datele_user() const
{
    return tab_ == kTabContacts ? contactPanel_->toate_datele_user() : QString();
}

bool ListHost::focus_obiect(const QString& reference)
{
    const CalendarReference parsed = parse_calendar_reference(reference);
    const int tab = tab_of_reference(parsed);
    if (tab < 0)
        return false;
    const qint64 id = parsed.id;
    // Worked out before showList, which sets tab_ to the new tab.
    const bool changed = tab != tab_;
    showList(tab, id);
    // Only a switch the host made itself is signalled, so the main window can move its tab to
    // match.
    if (changed)
        emit listShown(tab);
    // The row is found by its record id: two items may share a name.
    return selectedId() == id;
}

SearchResult ListHost::search(const QString& text, int direction)
{
    SearchResult result;
    // The needle is trimmed and lowercased once, and each cell is lowercased as it is checked,
    // which makes the match case-insensitive.
    const QString needle = text.trimmed().toLower();
    // An empty needle or a list showing its message reports no match and selects nothing.
    if (needle.isEmpty() || model_->content().isEmptyMessage()) {
        emit searchReported(result.text());
        return result;
    }
    QList<int> matches;
    const QList<ListRow>& rows = model_->content().rows;
    for (int i = 0; i < rows.size(); ++i) {
        // A row counts once, however many of its cells match.
        for (const ListCell& cell : rows.at(i).cells) {
            if (cell.text.toLower().contains(needle)) {
                matches.append(i);
                break;
            }
        }
    }
    result.matches = int(matches.size());
    if (matches.isEmpty()) {
        emit searchReported(result.text());
        return result;
    }
    // With no current row (-1), a forward search starts at the first match and a backward one at
    // the last.
    const int current = table_->currentIndex().isValid() ? table_->currentIndex().row() : -1;
    int target = -1;
    // Forward picks the first match below the current row, else wraps. With matches 2, 5, 9: from
    // row 5 it goes to 9, from row 9 to 2.
    if (direction > 0) {
        target = matches.first(); // wraps round after the last match
        for (int row : matches)
            if (row > current) {
                target = row;
                break;
            }
    } else if (direction < 0) {
        // Backward mirrors it: with matches 2, 5, 9, from row 5 it goes to 2, from row 2 it wraps
        // to 9.
        target = matches.last();
        for (auto it = matches.crbegin(); it != matches.crend(); ++it)
            if (*it < current) {
                target = *it;
                break;
            }
    } else if (matches.contains(current)) {
        target = current;
    }
    if (target >= 0) {
        table_->selectRow(target);
        table_->setCurrentIndex(model_->index(target, 0));
        table_->scrollTo(model_->index(target, 0));
        updateDetails();
        // The position is 1-based among the matches: row 9 in 2, 5, 9 is 3.
        result.position = int(matches.indexOf(target)) + 1;
    }
    // The needle is kept only when at least one row matched.
    lastSearch_ = needle;
    emit searchReported(result.text());
    return result;
}

} // namespace pinvara
