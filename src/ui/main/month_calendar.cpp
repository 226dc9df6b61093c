/*
 * Builds on the month grid to mark the days of the displayed month that have items, with tooltips
 * and a right-click menu for each day. Each redraw of the grid calls prepareMonth, which loads the
 * month's summary from the database and clears the per-day cache; marks and bold days come from
 * that summary alone. For a day whose summary is not complete, the full list is read when first
 * needed and cached for one day at a time in mutable fields, so repeated tooltips over the same
 * busy day read only once. Menus hand their choices to the main window through commandRequested
 * and goToRequested, and the month commands are added to the command registry.
 */
#include "ui/main/month_calendar.h"

#include "core/clock.h"
#include "core/language.h"
#include "core/log.h"
#include "engine/dates.h"
#include "records/calendar_reference.h"
#include "store/connection.h"
#include "ui/main/command_registry.h"
#include "ui/main/command_table.h"
#include "ui/main/icons.h"
#include "ui/main/splash_window.h"

#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QMenu>
#include <QTableWidget>
#include <QToolTip>

namespace pinvara {

namespace {

// Menu entries carry their command id as data and the command's own icon.
QAction* add_command(QMenu* menu, int id, const QString& text)
{
    QAction* action = menu->addAction(program_icon(command_icon_file(id)), text);
    action->setData(id);
    return action;
}

} // namespace

MonthCalendar::MonthCalendar(QWidget* parent) : MonthGrid(parent)
{
    setObjectName(QStringLiteral("month_calendar"));
}

void MonthCalendar::refresh()
{
    QElapsedTimer timer;
    timer.start();
    // The step is shown on the splash window, and the time the redraw took goes to the log.
    SplashWindow::showStep(lang(QStringLiteral("splash_calendar")));
    MonthGrid::redraw();
    log_timed(QStringLiteral("Calendar initializat"), timer.elapsed());
}

void MonthCalendar::registerCommands(CommandRegistry& commands)
{
    commands.add({
        {.id = cmd::CurrentMonth,
         .caption = "mn_luna_curenta",
         .icon = "calendar.ico",
         .run = [this] { showCurrentMonth(); }},
        {.id = cmd::SetMonth,
         .run =
             [this](const QString& parameter) {
                 // Only a whole number from 1 to 12 changes the month, keeping the displayed year:
                 // "3" shows March, while "13" or "x" does nothing.
                 bool ok = false;
                 const int month = parameter.toInt(&ok);
                 if (ok && month >= 1 && month <= 12)
                     showMonth(month, displayedYear());
             }},
        {.id = cmd::SetYear,
         .run =
             [this](const QString& parameter) {
                 bool ok = false;
                 const int year = parameter.toInt(&ok);
                 // Years outside 1753 to 9999, or text that is not a number, are ignored and the
                 // month on show stays.
                 if (ok && year >= 1753 && year <= 9999)
                     showMonth(displayedMonth(), year);
             }},
    });
}

void MonthCalendar::prepareMonth()
{
    // Everything from the previous month is cleared first, so a failed read leaves an empty
    // summary (no marks, no tooltips) rather than the last month's.
    summary_ = MonthSummary();
    loadedDay_ = 0;
    loadedRows_.clear();
    tooltipDay_ = 0;
    try {
        summary_ = sumar_luna(open_database(), displayedMonth(), displayedYear());
    } catch (const std::exception& error) {
        log(log_line(QStringLiteral("Eroare la lista lunii: ") + QString::fromUtf8(error.what())));
    }
}

const QList<CurentRow>& MonthCalendar::dayRows(int day) const
{
    static const QList<CurentRow> none;
    // Days out of range answer with a shared empty list; being static, the returned reference
    // stays valid.
    if (day < 1 || day > 31)
        return none;
    const DaySummary& summary = summary_.days[day];
    // A complete summary already holds every row of the day, so no database read is needed.
    if (summary.complete())
        return summary.first;
    // Only one busy day is cached, and asking for another replaces it. The cache is filled only
    // when the read succeeds, so a failed read is tried again next time, and meanwhile the
    // summary's partial rows are returned.
    if (loadedDay_ != day) {
        try {
            loadedRows_ = lista_zi(open_database(), QDate(displayedYear(), displayedMonth(), day));
            loadedDay_ = day;
        } catch (const std::exception& error) {
            log(log_line(QStringLiteral("Eroare la lista zilei: ") + QString::fromUtf8(error.what())));
            return summary.first;
        }
    }
    return loadedRows_;
}

QStringList MonthCalendar::tooltipLines(int day) const
{
    QStringList lines;
    for (const CurentRow& row : dayRows(day)) {
        // A contact row becomes a birthday line with the name; any other row shows its name as it
        // is.
        lines.append(row.tip == kCurentContact ? text_cu_numar(QStringLiteral("aniversarea_lui_x"), row.nume)
                                               : row.nume);
    }
    return lines;
}

bool MonthCalendar::hasTooltip(int day) const
{
    // Unmarked days never have a tooltip, which keeps empty days from reaching the database.
    if (!isMarked(day))
        return false;
    // Two lines or more always join to some text.
    return summary_.days[day].count() > 1 || !tooltipText(day).isEmpty();
}

void MonthCalendar::decorateDay(QTableWidgetItem* item, const QDate& date)
{
    if (isMarked(date.day())) {
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
    }
}

QString MonthCalendar::references(int day) const
{
    // Each row gives one reference built from its kind and id, and the references are joined by
    // one blank, as in "C12 E7".
    QStringList references;
    for (const CurentRow& row : dayRows(day))
        references.append(calendar_reference(row.tip, row.id));
    return references.join(QLatin1Char(' '));
}

QString MonthCalendar::tooltipText(int day) const
{
    return tooltipLines(day).join(QStringLiteral("\r\n"));
}

bool MonthCalendar::isMarked(int day) const
{
    // Days count from 1; a day is marked when the summary counts at least one row for it.
    return day >= 1 && day <= 31 && summary_.days[day].count() > 0;
}

QMenu* MonthCalendar::buildDayMenu(int day, QWidget* parent)
{
    const QDate date(displayedYear(), displayedMonth(), day);
    // A day that does not exist in the displayed month, such as 31 in April, gives no menu.
    if (!date.isValid())
        return nullptr;
    // Remembered before the menu shows, so the editors started from it can preset this date.
    clickedDate_ = date;
    auto* menu = new QMenu(parent);
    const QDate today = appClock().today();
    // The current-month entry appears only while another month is on show.
    if (today.month() != displayedMonth() || today.year() != displayedYear()) {
        QAction* current = add_command(menu, cmd::CurrentMonth, lang(QStringLiteral("mn_luna_curenta")));
        connect(current, &QAction::triggered, this, &MonthGrid::showCurrentMonth);
    }

    QMenu* add = menu->addMenu(lang(QStringLiteral("mn_adauga")));
    add->setObjectName(QStringLiteral("mn_adauga"));
    const QString dayText = formateaza_data(date, QStringLiteral("dd mmmm"));
    const struct {
        int id;
        const char* key;
    } adds[] = {{cmd::NewEventOnDate, "adauga_ev_pe_data_de"},
                {cmd::NewContactOnDate, "adauga_contact_pe_data_de"},
                {cmd::NewHolidayOnDate, "adauga_sarbatoare_pe_data_de"}};
    for (const auto& entry : adds) {
        QAction* action = add_command(add, entry.id, text_cu_numar(QString::fromLatin1(entry.key), dayText));
        // The editors come with their own part of the program; until then the entries stay disabled.
        action->setEnabled(command_available(entry.id));
        // The id and date are copied into the lambda, so each action sends its own date as ISO
        // text (yyyy-MM-dd).
        const int id = entry.id;
        connect(action, &QAction::triggered, this,
                [this, id, date] { emit commandRequested(id, date.toString(Qt::ISODate)); });
    }

    const QString joined = references(day);
    // Splitting an empty string would give one empty reference, hence the check.
    const QStringList refs = joined.isEmpty() ? QStringList() : joined.split(QLatin1Char(' '));
    if (!refs.isEmpty()) {
        QMenu* go = menu->addMenu(lang(QStringLiteral("mn_goto")));
        go->setObjectName(QStringLiteral("mn_goto"));
        for (const QString& reference : refs) {
            QString name;
            try {
                // Each reference's name is read separately; a failure is swallowed and leaves that
                // entry without a name.
                name = calendar_reference_name(open_database(), reference);
            } catch (const std::exception&) {
                // A reference whose record cannot be read gives an entry without a name.
            }
            QAction* action = add_command(go, cmd::GoToItem, name);
            action->setProperty("reference", reference);
            // The reference itself, not its name, goes with the signal; it is also kept on the
            // action as a property.
            connect(action, &QAction::triggered, this, [this, reference] { emit goToRequested(reference); });
        }
    }
    return menu;
}

bool MonthCalendar::eventFilter(QObject* watched, QEvent* event)
{
    // The menu key and Shift+F10 reach the grid itself, not its viewport: the day's menu opens on
    // the day the keyboard is on.
    if (watched == grid() && event->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
        // Without a current cell the event is still consumed and no menu opens.
        const QModelIndex current = grid()->currentIndex();
        if (current.isValid())
            showDayMenu(grid()->visualRect(current).center());
        return true;
    }
    if (watched == grid()->viewport()) {
        if (event->type() == QEvent::ContextMenu) {
            auto* context = static_cast<QContextMenuEvent*>(event);
            // A right-click anywhere in the viewport is handled here; showDayMenu drops positions
            // that are not on a real day.
            showDayMenu(context->pos());
            return true;
        }
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            showDayTooltip(help->pos(), help->globalPos());
            return true;
        }
        // Watched only while a tooltip is up; staying on the same day, or moving to another day
        // with items, keeps it.
        if (event->type() == QEvent::MouseMove && tooltipDay_ != 0) {
            // Moving to a day without items removes the tooltip.
            const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
            if (dayAt(pos) != tooltipDay_ && !hasTooltip(dayAt(pos))) {
                QToolTip::hideText();
                tooltipDay_ = 0;
            }
        }
    }
    // Anything not handled here goes on to the grid's own filter, which deals with keys and label
    // clicks.
    return MonthGrid::eventFilter(watched, event);
}

void MonthCalendar::showDayMenu(const QPoint& viewportPos)
{
    const int day = dayAt(viewportPos);
    // Filler cells and positions outside the cells give day 0, and no menu.
    if (day == 0)
        return;
    QMenu* menu = buildDayMenu(day, this);
    if (!menu)
        return;
    // The popup does not block; the menu deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(grid()->viewport()->mapToGlobal(viewportPos));
}

void MonthCalendar::showDayTooltip(const QPoint& viewportPos, const QPoint& globalPos)
{
    const int day = dayAt(viewportPos);
    // A day with nothing to show hides any tooltip and forgets the day, so mouse moves stop
    // checking.
    if (day == 0 || !hasTooltip(day)) {
        QToolTip::hideText();
        tooltipDay_ = 0;
        return;
    }
    // Remembering the day lets mouse moves hide the tooltip once the pointer reaches a day without
    // items.
    tooltipDay_ = day;
    const QString title =
        formateaza_data(QDate(displayedYear(), displayedMonth(), day), QStringLiteral("dd mmmm"));
    QString lines;
    for (const QString& line : tooltipLines(day))
        lines += QStringLiteral("<br>") + line.toHtmlEscaped();
    QToolTip::showText(globalPos,
                       QStringLiteral("<b>") + title.toHtmlEscaped() + QStringLiteral("</b>") + lines,
                       grid()->viewport());
}

} // namespace pinvara
