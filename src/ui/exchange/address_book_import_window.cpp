/*
 * Shows the entries of an address-book source in an editable grid, lets the user tick rows and
 * pick a group and a reminder for each, then imports the ticked rows as contacts. load() must run
 * after construction: it reads the source on a worker thread, keeps the skipped count and passes
 * the entries to fill(), which builds each row with its defaults. Edits of the birth-date column
 * pass through checkBirthDate, which keeps kAcceptedRole as the last good text. tickedRows() turns
 * the grid back into import rows, and importTicked() confirms, imports with a progress window and
 * closes the dialog on success.
 */
#include "address_book_import_window.h"

#include "background_work.h"

#include "core/language.h"
#include "core/log.h"
#include "core/settings.h"
#include "exchange/address_book_source.h"
#include "records/contact_group.h"
#include "store/connection.h"
#include "ui/main/message_box.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pinvara {

namespace {

// setEditorData reads it to preselect the drop-down, and tickedRows reads it for the import;
// fill() starts both columns at 0.
constexpr int kValueRole = Qt::UserRole;        // group id or reminder days
// checkBirthDate puts this text back when an edit does not parse; fill() seeds it with the text
// shown at load.
constexpr int kAcceptedRole = Qt::UserRole + 1; // the last birth-date text that was a date

// One entry of a drop-down: the text shown in the cell and the value stored under kValueRole.
struct Choice {
    QString text;
    qint64 value;
};

// The first choice "-" with value 0 stands for no group and is always there; each group read from
// the database follows with its id. For example, one group "Family" with id 3 gives
// {"-",0},{"Family",3}.
QList<Choice> groupChoices()
{
    QList<Choice> choices{{QStringLiteral("-"), 0}};
    try {
        for (const ContactGroup& group : read_contact_groups(open_database()))
            choices.append({group.tx, group.id});
    } catch (const std::exception& error) {
        // The rows can still be imported without a group.
        log(log_line(QStringLiteral("Eroare la citirea grupurilor: ") + QString::fromUtf8(error.what())));
    }
    return choices;
}

// Eight choices whose values are 0 to 7 days, in the same order as the keys, so a choice's index
// equals its days; value 0 is the text fill() shows by default.
QList<Choice> reminderChoices()
{
    static const char* const keys[] = {"rep_zi_ev",        "rep_1_zi_inainte", "rep_2_zi_inainte",
                                       "rep_3_zi_inainte", "rep_4_zi_inainte", "rep_5_zi_inainte",
                                       "rep_6_zi_inainte", "rep_7_zi_inainte"};
    QList<Choice> choices;
    // The bound 7 matches the eight keys above; changing one means changing the other.
    for (int days = 0; days <= 7; ++days)
        choices.append({lang(QString::fromLatin1(keys[days])), days});
    return choices;
}

// The group and reminder cells: a drop-down list laid over the cell, closed once a value is chosen.
class ChoiceDelegate : public QStyledItemDelegate {
public:
    ChoiceDelegate(QList<Choice> choices, QObject* parent)
        : QStyledItemDelegate(parent), choices_(std::move(choices))
    {
    }

    // Each edit gets a new combo box filled from choices_, with each choice's value as the item
    // data.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* box = new QComboBox(parent);
        box->setObjectName(QStringLiteral("cb_choice"));
        for (const Choice& c : choices_)
            box->addItem(c.text, c.value);
        // Picking an item commits and closes at once, so one choice writes the cell. The
        // const_cast is needed because createEditor is const, while commitData and closeEditor are
        // signals emitted on the delegate.
        connect(box, &QComboBox::activated, this, [this, box] {
            auto* self = const_cast<ChoiceDelegate*>(this);
            emit self->commitData(box);
            emit self->closeEditor(box);
        });
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        // findData gives -1 when the cell's value is not among the choices; std::max then selects
        // the first item.
        box->setCurrentIndex(std::max(0, box->findData(index.data(kValueRole))));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        // The value goes where tickedRows reads it; the text is what the grid shows.
        model->setData(index, box->currentData(), kValueRole);
        model->setData(index, box->currentText(), Qt::DisplayRole);
    }

private:
    QList<Choice> choices_;
};

// A cell without an item reads as an empty string instead of dereferencing null.
QString textOf(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return address_book_value(item ? item->text() : QString());
}

} // namespace

// Builds the empty grid, its headers, delegates and buttons; rows appear only after load().
frm_import_outlook::frm_import_outlook(AddressBookSource& source, QWidget* parent)
    : QDialog(parent), source_(source)
{
    setObjectName(QStringLiteral("frm_import_outlook"));
    setWindowTitle(lang("titlu_import_outlook"));
    resize(900, 500);

    grid_ = new QTableWidget(0, ColumnCount, this);
    grid_->setObjectName(QStringLiteral("gr_outlook"));
    grid_->setAccessibleName(lang(QStringLiteral("acc_contacte_agenda")));
    // One caption and one key per Column value, in enum order; the empty first caption leaves the
    // tick column unlabelled.
    const char* captions[] = {"",
                              "titlu_out_nume",
                              "titlu_out_mail",
                              "titlu_out_datan",
                              "titlu_out_adresa",
                              "titlu_out_fix",
                              "titlu_out_mobil",
                              "titlu_out_servici",
                              "titlu_out_detalii",
                              "titlu_out_grup",
                              "titlu_out_alarma"};
    const char* keys[] = {"ck",    "nume",    "mail",    "dn",   "adresa", "telefon",
                          "mobil", "servici", "detalii", "tipc", "alarma"};
    for (int c = 0; c < ColumnCount; ++c) {
        auto* header =
            new QTableWidgetItem(*captions[c] ? lang(QString::fromLatin1(captions[c])) : QString());
        // Each column's key is stored in its header item under Qt::UserRole.
        header->setData(Qt::UserRole, QString::fromLatin1(keys[c]));
        grid_->setHorizontalHeaderItem(c, header);
    }
    // The delegates are owned by the grid. The groups are read once, here, so a group added while
    // the dialog is open does not appear in its list.
    grid_->setItemDelegateForColumn(Tipc, new ChoiceDelegate(groupChoices(), grid_));
    grid_->setItemDelegateForColumn(Alarma, new ChoiceDelegate(reminderChoices(), grid_));
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::SelectedClicked);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setSectionResizeMode(Ck, QHeaderView::ResizeToContents);
    // cellChanged also fires for changes made in code, which is why fill() and checkBirthDate
    // block the grid's signals.
    connect(grid_, &QTableWidget::cellChanged, this, &frm_import_outlook::checkBirthDate);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("lb_status"));
    auto* all = new QPushButton(lang("bt_sel_tot"), this);
    all->setObjectName(QStringLiteral("bt_sel_tot"));
    auto* none = new QPushButton(lang("bt_sel_nimic"), this);
    none->setObjectName(QStringLiteral("bt_sel_nimic"));
    importButton_ = new QPushButton(lang("bt_import_cont"), this);
    importButton_->setObjectName(QStringLiteral("bt_import_cont"));
    auto* close = new QPushButton(lang("bt_inchide"), this);
    close->setObjectName(QStringLiteral("bt_inchide"));
    // Enter confirms a cell being edited; it must not press a button of the dialog as well.
    for (QPushButton* button : {all, none, importButton_, close})
        button->setAutoDefault(false);
    connect(all, &QPushButton::clicked, this, [this] { setAllTicks(true); });
    connect(none, &QPushButton::clicked, this, [this] { setAllTicks(false); });
    connect(importButton_, &QPushButton::clicked, this, &frm_import_outlook::importTicked);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(all);
    buttons->addWidget(none);
    buttons->addWidget(status_, 1);
    buttons->addWidget(importButton_);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    layout->addLayout(buttons);
}

// On an empty source, the import button is disabled and the message goes to the parent when there
// is one. The dialog then returns false.
bool frm_import_outlook::load()
{
    status_->setText(lang("lb_deschid_agenda"));
    AddressBookRead read;
    // The files are read off the window's thread; the counts reach the label through the event loop.
    QPointer<QLabel> label = status_;
    // run_contact_work returns only when the read has ended, so `read`, captured by reference, is
    // complete afterwards. The callback runs on the worker thread; invokeMethod with the label as
    // context posts the update to the label's thread.
    run_contact_work(this, lang("lb_deschid_agenda"), [&] {
        read = source_.read([label](int done, int total) {
            QMetaObject::invokeMethod(label, [label, done, total] {
                // The label may already be destroyed when a queued update runs.
                if (label)
                    label->setText(lang("citesc_inreg") + QString::number(done) + '/' +
                                   QString::number(total));
            });
        });
    });
    // Delivers count updates still queued before the grid is filled.
    QCoreApplication::processEvents();
    skipped_ = read.skipped;
    if (read.entries.isEmpty()) {
        importButton_->setEnabled(false);
        MessageBox::critical(parentWidget() ? parentWidget() : this, lang("err_agenda_outlook_goala"));
        return false;
    }
    fill(read.entries);
    return true;
}

// Signals are blocked so that building rows does not run checkBirthDate. values follows the enum
// order from Nume to Detalii, and values[c - Nume] relies on it: for example c = Mail (2) gives
// values[1], the mail.
void frm_import_outlook::fill(const QList<AddressBookEntry>& entries)
{
    const QSignalBlocker quiet(grid_);
    grid_->setRowCount(int(entries.size()));
    const QString reminder = lang("rep_zi_ev");
    for (int row = 0; row < entries.size(); ++row) {
        const AddressBookEntry& e = entries[row];
        auto* tick = new QTableWidgetItem;
        tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        tick->setCheckState(Qt::Unchecked);
        grid_->setItem(row, Ck, tick);
        const QString birth = address_book_birthday_text(e.birthday, e.birthYear);
        const QString values[] = {e.nume, e.mail, birth, e.adresa, e.telefon, e.mobil, e.servici, e.detalii};
        for (int c = Nume; c <= Detalii; ++c)
            grid_->setItem(row, c, new QTableWidgetItem(values[c - Nume]));
        // A bad first edit goes back to the birth text shown at load.
        grid_->item(row, Dn)->setData(kAcceptedRole, birth);
        auto* group = new QTableWidgetItem(QStringLiteral("-"));
        group->setData(kValueRole, qint64(0));
        grid_->setItem(row, Tipc, group);
        auto* alarm = new QTableWidgetItem(reminder);
        alarm->setData(kValueRole, qint64(0));
        grid_->setItem(row, Alarma, alarm);
    }
    grid_->resizeColumnsToContents();
}

// A birth date edited into something that is no date goes back to what it was.
void frm_import_outlook::checkBirthDate(int row, int column)
{
    // Only birth-date edits are checked.
    if (column != Dn)
        return;
    QTableWidgetItem* item = grid_->item(row, column);
    const QString text = item->text().trimmed();
    QDate dayMonth;
    int year = 0;
    // The setText calls below would raise cellChanged again and re-enter this method without the
    // blocker.
    const QSignalBlocker quiet(grid_);
    // An empty cell becomes "-", which is then accepted.
    if (text.isEmpty() || text == QLatin1String("-")) {
        item->setText(QStringLiteral("-"));
    } else if (parse_address_book_birthday(text, &dayMonth, &year)) {
        // A date that parses is rewritten in the form fill() shows.
        item->setText(address_book_birthday_text(dayMonth, year));
    } else {
        // The return skips the update below, so the accepted text stays the same.
        item->setText(item->data(kAcceptedRole).toString());
        return;
    }
    item->setData(kAcceptedRole, item->text());
}

void frm_import_outlook::setAllTicks(bool ticked)
{
    // fill() created a tick item in every row, so none is null; cellChanged fires for the tick
    // column, and checkBirthDate ignores it.
    for (int row = 0; row < grid_->rowCount(); ++row)
        grid_->item(row, Ck)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

// Reads the grid as it stands, with the user's edits; the group and the days come from kValueRole,
// not from the shown text.
QList<AddressBookImportRow> frm_import_outlook::tickedRows() const
{
    QList<AddressBookImportRow> rows;
    for (int row = 0; row < grid_->rowCount(); ++row) {
        if (grid_->item(row, Ck)->checkState() != Qt::Checked)
            continue;
        AddressBookImportRow r;
        r.entry.nume = textOf(grid_, row, Nume);
        r.entry.mail = textOf(grid_, row, Mail);
        parse_address_book_birthday(textOf(grid_, row, Dn), &r.entry.birthday, &r.entry.birthYear);
        r.entry.adresa = textOf(grid_, row, Adresa);
        r.entry.telefon = textOf(grid_, row, Telefon);
        r.entry.mobil = textOf(grid_, row, Mobil);
        r.entry.servici = textOf(grid_, row, Servici);
        r.entry.detalii = textOf(grid_, row, Detalii);
        r.group = grid_->item(row, Tipc)->data(kValueRole).toLongLong();
        r.reminderDays = grid_->item(row, Alarma)->data(kValueRole).toInt();
        rows.append(r);
    }
    return rows;
}

// With nothing ticked it returns silently; otherwise it asks for confirmation with the number of
// rows.
void frm_import_outlook::importTicked()
{
    const QList<AddressBookImportRow> rows = tickedRows();
    if (rows.isEmpty())
        return;
    if (MessageBox::show(this, lang_with_value("importi_x_inreg", QString::number(rows.size())),
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::Question) != QMessageBox::Yes)
        return;
    // Not modal: a modal progress window would run the event loop (and the timers that read the
    // database) in the middle of the import's transaction. It is painted directly instead.
    QProgressDialog progress(QString(), QString(), 0, int(rows.size()), this);
    progress.setObjectName(QStringLiteral("import_progress"));
    // Without a cancel button: the callback below has no way to stop the import.
    progress.setCancelButton(nullptr);
    // A minimum duration of 0 shows the window at once, not after the usual delay.
    progress.setMinimumDuration(0);
    progress.show();
    // Lets the window paint before the import holds the thread; user input is left out so no click
    // lands mid-import.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Each imported contact gets this note, or "-" when the setting is off.
    const QString notes = settings().det_import_outlook ? lang("importat_din_outlook") : QStringLiteral("-");
    int added = 0;
    try {
        // One transaction: a failure part way leaves the contacts as they were.
        added = import_address_book_rows(open_database(), rows, notes, [&](int done, int total) {
            // Updates only on multiples of 100 and on the last row: with 250 rows, at 100, 200 and
            // 250.
            if (done % 100 != 0 && done != total)
                return;
            progress.setLabelText(QStringLiteral("Import ") + QString::number(done) + '/' +
                                  QString::number(total));
            progress.setValue(done);
            progress.repaint();
        });
    } catch (const std::exception& error) {
        // The progress window closes before the error message, so the message is not covered.
        progress.close();
        log(log_line(QStringLiteral("Eroare la importul contactelor: ") + QString::fromUtf8(error.what())));
        // The grid stays, with its ticks and edits, for another try.
        MessageBox::critical(this,
                             lang_with_value("err_import_baza_de_date", QString::fromUtf8(error.what())));
        return;
    }
    progress.close();
    QString text = lang_with_value("x_inreg_au_fost_importate", QString::number(added));
    // The skipped count from load() is reported only when the source skipped something.
    if (skipped_ > 0)
        text += QStringLiteral("\n") + lang_with_value("msg_import_sarite", QString::number(skipped_));
    MessageBox::information(this, text);
    // accept() closes the dialog with the Accepted result.
    accept();
}

} // namespace pinvara
