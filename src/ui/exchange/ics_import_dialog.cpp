/*
 * Builds the read-only preview of an iCalendar import plan. The constructor turns each plan row
 * into a five-cell table line through kindText, rhythmText and ics_row_notes, and puts a summary
 * of the row and skipped counts above the table. Import is enabled only when the plan has rows.
 * ask() shows the dialog modally, unless a test stored an answer with setNextAnswer; that answer
 * then gets the built dialog once and is cleared. Nothing here writes data; the caller acts on
 * ask()'s result.
 */
#include "ics_import_dialog.h"

#include "core/language.h"
#include "engine/dates.h"
#include "engine/event_rhythm.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

namespace pinvara {

namespace {

// Any kind not listed here, kEvent included, reads as an event.
QString kindText(CalendarItemKind kind)
{
    switch (kind) {
    case CalendarItemKind::kHoliday:
        return lang("ics_tip_sarbatoare");
    case CalendarItemKind::kTask:
        return lang("ics_tip_sarcina");
    case CalendarItemKind::kNote:
        return lang("ics_tip_nota");
    case CalendarItemKind::kBirthday:
        return lang("ics_tip_zi_nastere");
    default:
        return lang("ics_tip_eveniment");
    }
}

QString rhythmText(const IcsImportRow& row)
{
    if (row.kind != CalendarItemKind::kEvent)
        return {};
    QString text = event_rhythm_short(row.event);
    if (row.event.are_sf && event_kind_repeats(row.event.tip))
        text += QStringLiteral(" → ") + formateaza_data(row.event.data_sf, QStringLiteral("dd.mm.yyyy"));
    return text;
}

// A function-local static holding a one-shot test answer; while it is empty, ask() shows the
// dialog.
std::function<bool(IcsImportDialog&)>& nextAnswer()
{
    static std::function<bool(IcsImportDialog&)> answer;
    return answer;
}

} // namespace

void IcsImportDialog::setNextAnswer(std::function<bool(IcsImportDialog&)> answer)
{
    nextAnswer() = std::move(answer);
}

bool IcsImportDialog::ask()
{
    // std::exchange empties the stored answer before calling it, so it serves exactly one dialog
    // and later dialogs are shown normally.
    if (auto answer = std::exchange(nextAnswer(), {}))
        return answer(*this);
    return exec() == QDialog::Accepted;
}

// Each note is a language key with a value filled into it. The sentences are joined by single
// spaces, and a row without notes gives an empty string.
QString ics_row_notes(const IcsImportRow& row)
{
    QStringList texts;
    for (const IcsText& note : row.notes)
        texts.append(lang_with_value(note.key, note.value));
    return texts.join(QLatin1Char(' '));
}

IcsImportDialog::IcsImportDialog(const IcsImportPlan& plan, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_import_ics"));
    setWindowTitle(lang("ics_titlu_import"));
    auto* layout = new QVBoxLayout(this);
    // The skipped count is added only when some items were skipped, e.g. 12 rows and 3 skipped
    // give both sentences, while 12 and 0 give only the first.
    QString summary = lang_with_value("ics_previzualizare", QString::number(plan.rows.size()));
    if (!plan.skipped.isEmpty())
        summary += QLatin1Char(' ') + lang_with_value("ics_sarite", QString::number(plan.skipped.size()));
    auto* status = new QLabel(summary, this);
    status->setObjectName(QStringLiteral("lb_ics_status"));
    status->setWordWrap(true);
    layout->addWidget(status);

    // The row count equals plan.rows, and the columns follow the Column enum, so the header labels
    // below must keep the order Kind, Name, Date, Rhythm, Note.
    grid_ = new QTableWidget(int(plan.rows.size()), ColumnCount, this);
    grid_->setObjectName(QStringLiteral("gr_ics"));
    grid_->setAccessibleName(lang("acc_ics_elemente"));
    grid_->setHorizontalHeaderLabels({lang("ics_col_tip"), lang("ics_col_nume"), lang("ics_col_data"),
                                      lang("ics_col_ritm"), lang("ics_col_nota")});
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    for (int i = 0; i < plan.rows.size(); ++i) {
        const IcsImportRow& row = plan.rows[i];
        // An invalid date leaves the Date cell empty instead of formatting it.
        const QDate date = row.date();
        const QString cells[ColumnCount] = {
            kindText(row.kind), row.name(),
            date.isValid() ? formateaza_data(date, QStringLiteral("dd.mm.yyyy")) : QString(), rhythmText(row),
            ics_row_notes(row)};
        for (int column = 0; column < ColumnCount; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            // The tooltip repeats the text so that a truncated cell can still be read.
            item->setToolTip(cells[column]);
            grid_->setItem(i, column, item);
        }
    }
    grid_->resizeColumnsToContents();
    layout->addWidget(grid_);

    auto* buttons = new QDialogButtonBox(this);
    // Import is disabled for an empty plan, so accepting with nothing to add cannot happen.
    QPushButton* import = buttons->addButton(lang("ics_buton_import"), QDialogButtonBox::AcceptRole);
    import->setObjectName(QStringLiteral("btn_import"));
    import->setEnabled(!plan.rows.isEmpty());
    import->setDefault(true);
    QPushButton* cancel = buttons->addButton(lang("bt_anuleaza"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btn_cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(860, 480);
}

} // namespace pinvara
