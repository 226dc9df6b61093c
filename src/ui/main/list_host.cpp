#include "ui/main/list_host.h"

#include "core/clock.h"
#include "core/language.h"
#include "core/log.h"
#include "core/settings.h"
#include "engine/dates.h"
#include "records/calendar_reference.h"
#include "records/upcoming_row.h"
#include "store/connection.h"
#include "ui/main/contact_details_panel.h"
#include "ui/main/event_details_panel.h"
#include "ui/main/list_fillers.h"
#include "ui/main/list_model.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace pinvara {

namespace {
constexpr int kDefaultColumnWidth = 120;

// The list a calendar reference leads to.
int tab_of_reference(const CalendarReference& reference)
{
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
    if (position <= 0)
        return count;
    return count + QStringLiteral("  ") + lang(QStringLiteral("mn_mergi_la_rez")) + QLatin1Char(' ') +
           QString::number(position) + QLatin1Char('/') + QString::number(matches);
}

ListHost::ListHost(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1"));
    model_ = new ListModel(this);
    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("gr_hol"));
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setShowGrid(false);
    table_->setAlternatingRowColors(true);
    table_->setWordWrap(false);
    table_->setContextMenuPolicy(Qt::CustomContextMenu);
    table_->verticalHeader()->hide();
    // Fixed row heights keep a fill of ten thousand rows from measuring every row.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->horizontalHeader()->setSectionsClickable(true);
    table_->horizontalHeader()->setHighlightSections(false);
    table_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    contactPanel_ = new ContactDetailsPanel;
    eventPanel_ = new EventDetailsPanel;
    details_ = new QStackedWidget(this);
    for (QWidget* panel : {static_cast<QWidget*>(contactPanel_), static_cast<QWidget*>(eventPanel_)}) {
        auto* scroll = new QScrollArea(details_);
        scroll->setWidgetResizable(true);
        scroll->setWidget(panel);
        details_->addWidget(scroll);
    }
    details_->hide();
    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->addWidget(table_);
    splitter_->addWidget(details_);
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
    connect(contactPanel_, &ContactDetailsPanel::commandTriggered, this, [this](int id) {
        if (!executeCommand(id))
            emit commandRequested(id, QString());
    });
}

ListHost::~ListHost()
{
    if (widthsChanged_)
        saveColumnWidths();
}

const ListContent& ListHost::content() const
{
    return model_->content();
}

void ListHost::showList(int tab, qint64 selectId)
{
    if (tab < 0 || tab >= kTabCount)
        return;
    // The main window logs the change of tab; the host only fills.
    tab_ = tab;
    fill(tab, selectId);
}

void ListHost::refreshList(int tab, qint64 selectId)
{
    if (tab == tab_)
        fill(tab, selectId == 0 ? selectedId() : selectId);
}

void ListHost::refreshCurrent()
{
    fill(tab_, selectedId());
}

void ListHost::fill(int tab, qint64 selectId)
{
    ListContent content;
    try {
        content = fill_list(tab, open_database(), appClock().today());
    } catch (const std::exception& error) {
        log(log_line(QStringLiteral("Eroare la lista ") + QString::number(tab) + QStringLiteral(": ") +
                     QString::fromUtf8(error.what())));
        content.tab = ListTab(tab);
    }
    filling_ = true;
    table_->setUpdatesEnabled(false);
    model_->setContent(std::move(content));
    applyColumnWidths();
    table_->setUpdatesEnabled(true);
    filling_ = false;

    const bool contacts = tab == kTabContacts;
    const bool events = tab == kTabEvents;
    details_->setVisible(contacts || events);
    if (contacts || events)
        details_->setCurrentIndex(contacts ? 0 : 1);

    int row = model_->rowOfId(selectId);
    if (row < 0 && model_->rowCount() > 0)
        row = 0;
    if (row >= 0) {
        table_->selectRow(row);
        table_->setCurrentIndex(model_->index(row, 0));
        table_->scrollTo(model_->index(row, 0));
    }
    updateDetails();
}

void ListHost::applyColumnWidths()
{
    if (model_->content().isEmptyMessage())
        return;
    if (widths_[tab_].isEmpty())
        widths_[tab_] = read_grid_widths(tab_);
    const QStringList parts = widths_[tab_].split(QLatin1Char('*'));
    const int columns = model_->columnCount();
    for (int i = 0; i + 1 < columns; ++i) {
        bool ok = false;
        const int width = i < parts.size() ? parts.at(i).trimmed().toInt(&ok) : 0;
        table_->setColumnWidth(i, ok && width > 8 ? width : kDefaultColumnWidth);
    }
}

void ListHost::onSectionResized(int logicalIndex, int, int)
{
    const int columns = model_->columnCount();
    // The last column stretches with the window; its width is not the user's choice.
    if (filling_ || model_->content().isEmptyMessage() || logicalIndex >= columns - 1)
        return;
    QStringList parts;
    for (int i = 0; i + 1 < columns; ++i)
        parts.append(QString::number(table_->columnWidth(i)));
    const QString widths = parts.join(QLatin1Char('*'));
    if (widths != widths_[tab_]) {
        widths_[tab_] = widths;
        widthsChanged_ = true;
    }
}

void ListHost::saveColumnWidths()
{
    for (int tab = 0; tab < kTabCount; ++tab)
        if (!widths_[tab].isEmpty())
            write_grid_widths(tab, widths_[tab]);
    widthsChanged_ = false;
}

void ListHost::onHeaderClicked(int section)
{
    // The contact and task lists keep their order (by name, by list).
    if (tab_ == kTabContacts || tab_ == kTabTasks || model_->content().isEmptyMessage())
        return;
    const qint64 keep = selectedId();
    const ListContent& content = model_->content();
    const bool descending = content.sortColumn == section ? !content.columns.at(section).descending : false;
    model_->sortBy(section, descending);
    selectId(keep);
}

qint64 ListHost::selectedId() const
{
    const QModelIndex current = table_->currentIndex();
    const ListRow* row = current.isValid() ? model_->rowAt(current.row()) : nullptr;
    return row ? row->id : 0;
}

QString ListHost::selectedName() const
{
    const QModelIndex current = table_->currentIndex();
    const ListRow* row = current.isValid() ? model_->rowAt(current.row()) : nullptr;
    return row && row->id != 0 ? row->name : QString();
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
    if (!filling_)
        updateDetails();
}

void ListHost::updateDetails()
{
    const QDate today = appClock().today();
    if (tab_ == kTabContacts)
        contactPanel_->af_det(selectedId(), today);
    else if (tab_ == kTabEvents)
        eventPanel_->af_det_ev(selectedId(), today);
}

bool ListHost::focus_obiect(const QString& reference)
{
    const CalendarReference parsed = parse_calendar_reference(reference);
    const int tab = tab_of_reference(parsed);
    if (tab < 0)
        return false;
    const qint64 id = parsed.id;
    const bool changed = tab != tab_;
    showList(tab, id);
    if (changed)
        emit listShown(tab);
    // The row is found by its record id: two items may share a name.
    return selectedId() == id;
}

SearchResult ListHost::search(const QString& text, int direction)
{
    SearchResult result;
    const QString needle = text.trimmed().toLower();
    if (needle.isEmpty() || model_->content().isEmptyMessage()) {
        emit searchReported(result.text());
        return result;
    }
    QList<int> matches;
    const QList<ListRow>& rows = model_->content().rows;
    for (int i = 0; i < rows.size(); ++i) {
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
    const int current = table_->currentIndex().isValid() ? table_->currentIndex().row() : -1;
    int target = -1;
    if (direction > 0) {
        target = matches.first(); // wraps round after the last match
        for (int row : matches)
            if (row > current) {
                target = row;
                break;
            }
    } else if (direction < 0) {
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
        result.position = int(matches.indexOf(target)) + 1;
    }
    lastSearch_ = needle;
    emit searchReported(result.text());
    return result;
}

} // namespace pinvara
