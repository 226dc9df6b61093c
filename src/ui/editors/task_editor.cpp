/*
 * A dialog that edits one task, new or loaded by id: its text, the list it goes to (a new name or
 * one read from the database), whether and how it recurs, and its reminder. The constructor builds
 * the controls, reads the list names and connects most controls to updateState, which enables the
 * dependent controls and allows saving only with both a text and a list. A change of rhythm
 * refills the detail combo through fillDetails; detailForEngine and chosenDay turn its index into
 * what the engine takes. taskFromControls builds the row, save writes it, and saveAndAdd then
 * starts a fresh task in the same list.
 */
#include "ui/editors/task_editor.h"

#include "core/clock.h"
#include "core/language.h"
#include "core/log.h"
#include "engine/dates.h"
#include "engine/editor_values.h"
#include "engine/tasks.h"
#include "store/connection.h"
#include "ui/main/message_box.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pinvara {

namespace {

// The order is the rhythm combo's indexes 0 to 3, which fillDetails, detailForEngine, chosenDay
// and loadTask switch on; a task's tip_repetare is that index plus one.
const char* const kRhythmKeys[] = {"todo_zilnic", "todo_saptamanal", "todo_lunar", "todo_anual"};

// The hours of the daily rhythm, in the 12- or 24-hour style of the system's time format.
QString hour_label(int hour)
{
    // A short time format containing an 'a' (Qt's AM/PM marker) means a 12-hour clock: hour 15
    // then reads "3 PM", otherwise "15".
    const bool twelveHours =
        QLocale::system().timeFormat(QLocale::ShortFormat).contains(QLatin1Char('a'), Qt::CaseInsensitive);
    return QTime(hour, 0).toString(twelveHours ? QStringLiteral("h AP") : QStringLiteral("H"));
}

QDateTime present_moment()
{
    const QDateTime now = appClock().now();
    // The clock's present time with the milliseconds dropped: 10:05:07.431 becomes 10:05:07.
    return QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
}

} // namespace

TaskEditor::TaskEditor(QWidget* parent) : EditorDialog(parent)
{
    setObjectName(QStringLiteral("frm_todo"));
    setWindowTitle(lang(QStringLiteral("task_details")));

    text_ = new QLineEdit(this);
    text_->setObjectName(QStringLiteral("taskBox"));

    auto* listFrame = new QGroupBox(lang(QStringLiteral("todo_ataseaza_task_la")), this);
    newList_ = new QRadioButton(lang(QStringLiteral("todo_ataseaza_lista_noua")), listFrame);
    newList_->setObjectName(QStringLiteral("newListOption"));
    existingList_ = new QRadioButton(lang(QStringLiteral("todo_ataseaza_lista_existena")), listFrame);
    existingList_->setObjectName(QStringLiteral("existingListOption"));
    listName_ = new QLineEdit(listFrame);
    listName_->setObjectName(QStringLiteral("listNameBox"));
    lists_ = new QComboBox(listFrame);
    lists_->setObjectName(QStringLiteral("existingLists"));
    auto* listLayout = new QFormLayout(listFrame);
    listLayout->addRow(newList_);
    listLayout->addRow(lang(QStringLiteral("todo_lb_numele_listei")), listName_);
    listLayout->addRow(existingList_);
    listLayout->addRow(lang(QStringLiteral("todo_lb_alege_lista")), lists_);

    recurring_ = new QCheckBox(lang(QStringLiteral("todo_ck_task_recurrent")), this);
    recurring_->setObjectName(QStringLiteral("recurringBox"));
    recurring_->setToolTip(lang(QStringLiteral("todo_tooltip_recurr")));
    rhythm_ = new QComboBox(this);
    rhythm_->setObjectName(QStringLiteral("rhythmList"));
    // The combo has no label of its own, so screen readers get the recurring checkbox's text.
    rhythm_->setAccessibleName(recurring_->text());
    for (const char* key : kRhythmKeys)
        rhythm_->addItem(lang(QString::fromLatin1(key)));
    detail_ = new QComboBox(this);
    detail_->setObjectName(QStringLiteral("detailList"));
    detail_->setAccessibleName(lang(QStringLiteral("acc_ziua_ritmului")));
    auto* rhythmRow = new QHBoxLayout;
    rhythmRow->addWidget(recurring_);
    rhythmRow->addWidget(rhythm_);
    rhythmRow->addWidget(detail_);
    rhythmRow->addStretch();

    alert_ = new QCheckBox(lang(QStringLiteral("todo_alert_ck")), this);
    alert_->setObjectName(QStringLiteral("alertBox"));
    alertUntilDone_ = new QRadioButton(lang(QStringLiteral("todo_op_n_start")), this);
    alertUntilDone_->setObjectName(QStringLiteral("alertFirstOption"));
    alertUntilStarted_ = new QRadioButton(lang(QStringLiteral("todo_op_n_finished")), this);
    alertUntilStarted_->setObjectName(QStringLiteral("alertSecondOption"));
    // Without a loaded task, the reminder defaults to the first option; loadTask sets it from the
    // row.
    alertUntilDone_->setChecked(true);
    // Radio buttons without a group exclude every radio button below the same parent, including
    // the list options; each pair gets a group of its own.
    auto* alertOptions = new QButtonGroup(this);
    alertOptions->addButton(alertUntilDone_);
    alertOptions->addButton(alertUntilStarted_);
    auto* listOptions = new QButtonGroup(this);
    listOptions->addButton(newList_);
    listOptions->addButton(existingList_);
    auto* alertRow = new QHBoxLayout;
    alertRow->addWidget(alert_);
    alertRow->addWidget(alertUntilDone_);
    alertRow->addWidget(alertUntilStarted_);
    alertRow->addStretch();

    saveButton_ = new QPushButton(lang(QStringLiteral("bt_salveaza")), this);
    saveButton_->setObjectName(QStringLiteral("saveButton"));
    saveAndAddButton_ = new QPushButton(lang(QStringLiteral("bt_salveaza_si_adauga")), this);
    saveAndAddButton_->setObjectName(QStringLiteral("saveAndAddButton"));
    auto* cancel = new QPushButton(lang(QStringLiteral("bt_anuleaza")), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton_);
    buttons->addWidget(saveAndAddButton_);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    auto* textRow = new QFormLayout;
    textRow->addRow(lang(QStringLiteral("todo_nume_task")), text_);
    layout->addLayout(textRow);
    layout->addWidget(listFrame);
    layout->addLayout(rhythmRow);
    layout->addLayout(alertRow);
    layout->addLayout(buttons);

    try {
        // A failed read is only logged: the combo stays empty, so the dialog opens with a new list
        // chosen and the existing-list option disabled.
        lists_->addItems(read_task_list_names(open_database()));
    } catch (const std::exception& error) {
        log(log_line(QStringLiteral("Eroare la citirea listelor: ") + QString::fromUtf8(error.what())));
    }
    // A first task starts a new list; later ones go to an existing list unless asked otherwise.
    (lists_->count() > 0 ? existingList_ : newList_)->setChecked(true);
    existingList_->setEnabled(lists_->count() > 0);
    // The rhythm combo is at index 0 here, so the detail combo starts with the hours.
    fillDetails();

    // The detail list is replaced first so that updateState sees the entries of the new rhythm.
    connect(rhythm_, &QComboBox::currentIndexChanged, this, [this] {
        fillDetails();
        updateState();
    });
    for (QAbstractButton* button :
         std::initializer_list<QAbstractButton*>{newList_, existingList_, recurring_, alert_})
        connect(button, &QAbstractButton::toggled, this, &TaskEditor::updateState);
    connect(text_, &QLineEdit::textChanged, this, &TaskEditor::updateState);
    connect(listName_, &QLineEdit::textChanged, this, &TaskEditor::updateState);
    // The dialog closes only when the write succeeded; on failure it stays open with its values.
    connect(saveButton_, &QPushButton::clicked, this, [this] {
        if (save())
            acceptSaved();
    });
    connect(saveAndAddButton_, &QPushButton::clicked, this, &TaskEditor::saveAndAdd);
    connect(cancel, &QPushButton::clicked, this, &TaskEditor::reject);

    setInitialFocus(text_);
    setSaveButton(saveButton_);
    updateState();
    watchForChanges();
}

void TaskEditor::fillDetails()
{
    // Each rhythm gives the combo its own entries and preselects today's, so the detail index
    // means something different per rhythm.
    detail_->clear();
    switch (rhythm_->currentIndex()) {
    case 0:
        for (int hour = 0; hour < 24; ++hour)
            detail_->addItem(hour_label(hour));
        detail_->setCurrentIndex(appClock().now().time().hour());
        break;
    case 1:
        for (int weekday = 1; weekday <= 7; ++weekday)
            detail_->addItem(nume_zi(weekday));
        // Qt's dayOfWeek counts Monday 1 to Sunday 7, so % 7 puts Sunday at index 0: a Wednesday
        // (3) selects index 3, a Sunday (7) selects 0.
        detail_->setCurrentIndex(appClock().today().dayOfWeek() % 7);
        break;
    case 2:
        for (int day = 1; day <= 31; ++day)
            detail_->addItem(QString::number(day));
        // 31 entries for every month; day 15 selects index 14.
        detail_->setCurrentIndex(appClock().today().day() - 1);
        break;
    default:
        // 366 entries, 0 to 365, built with day_of_leap_year, the same helper chosenDay uses to
        // turn the index back into a day.
        for (int index = 0; index <= 365; ++index)
            detail_->addItem(formateaza_data(day_of_leap_year(index), QStringLiteral("dd mmmm")));
        detail_->setCurrentIndex(leap_year_index(appClock().today()));
        break;
    }
}

void TaskEditor::updateState()
{
    listName_->setEnabled(newList_->isChecked());
    lists_->setEnabled(existingList_->isChecked());
    rhythm_->setEnabled(recurring_->isChecked());
    detail_->setEnabled(recurring_->isChecked());
    alertUntilDone_->setEnabled(alert_->isChecked());
    alertUntilStarted_->setEnabled(alert_->isChecked());
    // The same rule taskFromControls uses: a new list's name trimmed, an existing list's name as
    // shown.
    const QString list = newList_->isChecked() ? listName_->text().trimmed() : lists_->currentText();
    // A task without text or without a list would show as an empty line of a nameless list.
    const bool complete = !text_->text().trimmed().isEmpty() && !list.isEmpty();
    saveButton_->setEnabled(complete);
    saveAndAddButton_->setEnabled(complete);
}

int TaskEditor::detailForEngine() const
{
    // Turns the detail index into the engine's number for the current rhythm.
    const int index = detail_->currentIndex();
    switch (rhythm_->currentIndex()) {
    case 0:
        return index; // the hour
    case 1:
        // Weekly: index 0 (Sunday) becomes 7, index 3 stays 3.
        return index == 0 ? 7 : index; // the list starts on Sunday, the engine counts from Monday
    case 2:
        // Monthly: index 4 becomes day 5.
        return index + 1;
    default:
        // Yearly: the day travels through chosenDay instead.
        return 0;
    }
}

QDate TaskEditor::chosenDay() const
{
    switch (rhythm_->currentIndex()) {
    case 2:
        // Only the day number matters here; January has 31 days, so every index 0 to 30 gives a
        // valid date, e.g. index 14 is 15 January 2000.
        return QDate(2000, 1, detail_->currentIndex() + 1);
    case 3:
        return day_of_leap_year(detail_->currentIndex());
    default:
        // Hourly and weekly rhythms have no day: an invalid QDate.
        return {};
    }
}

bool TaskEditor::loadTask(qint64 id)
{
    bool found = false;
    const Task task = read_task(open_database(), id, &found);
    if (!found) {
        log(log_line(QStringLiteral("============= eroare fii pe faza =============")));
        return false;
    }
    id_ = id;
    loaded_ = task;
    text_->setText(task.nume);
    // A list name not among those read (or a read that failed) is added so the combo can select
    // it.
    if (lists_->findText(task.nume_lista) < 0)
        lists_->addItem(task.nume_lista);
    lists_->setCurrentIndex(lists_->findText(task.nume_lista));
    // The existing-list option may have been disabled by an empty list combo; a loaded task always
    // has its list there now.
    existingList_->setEnabled(true);
    existingList_->setChecked(true);
    recurring_->setChecked(task.repetare);
    if (task.tip_repetare >= 1 && task.tip_repetare <= 4)
        rhythm_->setCurrentIndex(task.tip_repetare - 1);
    // Monthly and yearly tasks read this day; hourly and weekly ones read datainreg directly.
    const QDate day = task.zi_repetare.isValid() ? task.zi_repetare : task.datainreg.date();
    switch (rhythm_->currentIndex()) {
    case 0:
        detail_->setCurrentIndex(task.datainreg.time().hour());
        break;
    case 1:
        detail_->setCurrentIndex(task.datainreg.date().dayOfWeek() % 7);
        break;
    case 2:
        detail_->setCurrentIndex(day.day() - 1);
        break;
    default:
        detail_->setCurrentIndex(leap_year_index(day));
        break;
    }
    alert_->setChecked(task.alert_task != 0);
    (task.alert_task == 2 ? alertUntilStarted_ : alertUntilDone_)->setChecked(true);
    updateState();
    // Filling the controls counts as no edit.
    setEdited(false);
    return true;
}

Task TaskEditor::taskFromControls() const
{
    // An edited task starts from its stored row, so fields the dialog does not show keep their
    // values.
    Task task = id_ != 0 ? loaded_ : Task();
    task.id = id_;
    task.nume = text_->text().trimmed();
    task.nume_lista = newList_->isChecked() ? listName_->text().trimmed() : lists_->currentText();
    task.repetare = recurring_->isChecked();
    // A task that does not recur keeps the rhythm it had; the list's choice means nothing for it.
    if (task.repetare || id_ == 0)
        task.tip_repetare = rhythm_->currentIndex() + 1;
    // 0 is no reminder, 1 the first option, 2 the second, the values loadTask reads back.
    task.alert_task = !alert_->isChecked() ? 0 : alertUntilDone_->isChecked() ? 1 : 2;
    if (task.repetare) {
        task.datainreg =
            task_period_start(task.tip_repetare, detailForEngine(), chosenDay(), appClock().now());
        task.zi_repetare = chosenDay();
    } else if (id_ == 0) {
        // A new one-off task is recorded at the present moment, with no recurrence day.
        task.datainreg = present_moment();
        task.zi_repetare = QDate();
    }
    // An edited task that does not recur keeps the moment it was written.
    if (id_ == 0)
        task.status = kWaiting;
    return task;
}

bool TaskEditor::save()
{
    // The button is disabled when text or list is missing; saveAndAdd calls save directly, so this
    // check covers it too.
    if (!saveButton_->isEnabled())
        return false;
    const Task task = taskFromControls();
    // On failure the row stays unwritten, loaded_ keeps its old value and no saved signal goes
    // out.
    if (!storeRecord(QStringLiteral("Eroare la salvarea sarcinii"), id_, task, insert_task, update_task))
        return false;
    loaded_ = task;
    loaded_.id = id_;
    emit saved(id_);
    return true;
}

bool TaskEditor::saveAndAdd()
{
    // The list name is taken by the same rule as updateState, to preselect that list once the task
    // is written.
    const QString list = newList_->isChecked() ? listName_->text().trimmed() : lists_->currentText();
    if (!save())
        return false;
    // The next task goes to the same list, which now exists; the edited task is done with.
    id_ = 0;
    loaded_ = Task();
    if (lists_->findText(list) < 0)
        lists_->addItem(list);
    lists_->setCurrentIndex(lists_->findText(list));
    existingList_->setEnabled(true);
    existingList_->setChecked(true);
    // Clearing the text disables both save buttons through updateState until a new text is typed;
    // rhythm and reminder stay as they were.
    text_->clear();
    text_->setFocus();
    setEdited(false);
    return true;
}

} // namespace pinvara
