/*
 * Builds and runs the dialog that creates or edits one holiday row, stored as a fixed day, a rule
 * or a list of dates with one date per year. The constructor lays out three sections, each opened
 * by one of three exclusive kind buttons. Every kind change, year-option change and change in the
 * first and fourth rule lists runs applyKind, which enables only the controls the chosen kind and
 * rule use. loadHoliday copies a stored row into the controls and into loaded_, and
 * holidayFromControls starts from loaded_, so fields the chosen kind does not own come back
 * unchanged. save checks the inputs, builds the row that way, checks its ranges, writes it through
 * storeRecord and emits saved.
 */
#include "ui/editors/holiday_editor.h"

#include "core/clock.h"
#include "core/language.h"
#include "core/log.h"
#include "engine/dates.h"
#include "engine/holidays.h"
#include "records/holiday_kind.h"
#include "records/rule_ranges.h"
#include "store/connection.h"
#include "ui/editors/date_lists.h"
#include "ui/main/message_box.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace pinvara {

namespace {

// The first rule list: first, second, third, fourth, last, n-th.
const int kT1Values[] = {1, 2, 3, 4, 5, 0};

// Maps a stored first-rule value back to its combo position by searching kT1Values; for example t1
// = 0 (n-th) gives index 5 and t1 = 5 (last) gives index 4.
int t1_index(int t1)
{
    for (int i = 0; i < 6; ++i) {
        if (kT1Values[i] == t1)
            return i;
    }
    // A value that is not in the table falls back to the first entry rather than to an invalid
    // index.
    return 0;
}

// A day and month kept in the year 2000, unless the stored date already names the same day and
// month: then it stays as it was, so opening and saving changes nothing.
QDate day_and_month(const DateLists& lists, const QDate& stored)
{
    // For example, a stored 25 Dec 2003 with the lists on 25 December is returned as it is, while
    // lists on 26 December give 26 Dec 2000; an invalid stored date always takes the year-2000
    // path.
    if (stored.isValid() && stored.day() == lists.day() && stored.month() == lists.month())
        return stored;
    return lists.date(2000);
}

} // namespace

HolidayEditor::HolidayEditor(QWidget* parent) : EditorDialog(parent)
{
    setObjectName(QStringLiteral("frm_detalii_sarbatoare"));
    setWindowTitle(lang(QStringLiteral("detalii_sarbatoare_form")));

    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("nameBox"));
    kindFixed_ = new QRadioButton(lang(QStringLiteral("sarbform_op1")), this);
    kindFixed_->setObjectName(QStringLiteral("kindFixed"));
    kindRule_ = new QRadioButton(lang(QStringLiteral("sarbform_op2")), this);
    kindRule_->setObjectName(QStringLiteral("kindRule"));
    kindList_ = new QRadioButton(lang(QStringLiteral("sarbform_op3")), this);
    kindList_->setObjectName(QStringLiteral("kindList"));
    // A new holiday starts as a fixed day; if no kind were checked, holidayFromControls would
    // treat the row as a date list.
    kindFixed_->setChecked(true);
    // The three options sit in different sections of the window; the group keeps them exclusive.
    auto* kinds = new QButtonGroup(this);
    for (QRadioButton* kind : {kindFixed_, kindRule_, kindList_})
        kinds->addButton(kind);

    fixed_ = new DateLists(QStringLiteral("fixed"), false, this);
    // Opens a calendar through showDatePicker; a chosen date goes through presetFixedDate, which
    // also switches the kind to fixed.
    auto* pick = new QToolButton(this);
    pick->setObjectName(QStringLiteral("pickDateButton"));
    pick->setAccessibleName(lang(QStringLiteral("hide_show_calendar")));
    pick->setToolTip(pick->accessibleName());
    pick->setText(QStringLiteral("..."));
    auto* fixedRow = new QHBoxLayout;
    fixedRow->addWidget(kindFixed_);
    fixedRow->addWidget(fixed_);
    fixedRow->addWidget(pick);

    // The rule.
    t1_ = new QComboBox(this);
    t1_->setObjectName(QStringLiteral("t1List"));
    t1_->setAccessibleName(lang(QStringLiteral("acc_sarb_care")));
    // Six entries in the same order as kT1Values, so combo index i stores kT1Values[i]; the sixth
    // entry (value 0) is the n-th choice, the only one that enables nth_.
    for (int i = 1; i <= 6; ++i)
        t1_->addItem(lang(QStringLiteral("sarbform_t1_") + QString::number(i)));
    // Holds the number of an n-th rule; it is read only when the first list is on its n-th entry,
    // and save checks it with valid_nth against the chosen day and relation.
    nth_ = new QLineEdit(QStringLiteral("1"), this);
    nth_->setObjectName(QStringLiteral("nthBox"));
    nth_->setMaximumWidth(60);
    t2_ = new QComboBox(this);
    t2_->setObjectName(QStringLiteral("t2List"));
    t2_->setAccessibleName(lang(QStringLiteral("acc_sarb_zi")));
    // Indexes 0 to 6 hold weekdays 1 to 7 and indexes 7 to 9 three further choices, so the stored
    // t2 is always the index plus one, from 1 to 10.
    for (int weekday = 1; weekday <= 7; ++weekday)
        t2_->addItem(nume_zi(weekday));
    for (int i = 8; i <= 10; ++i)
        t2_->addItem(lang(QStringLiteral("sarbform_t2_") + QString::number(i)));
    t3_ = new QComboBox(this);
    t3_->setObjectName(QStringLiteral("t3List"));
    t3_->setAccessibleName(lang(QStringLiteral("acc_sarb_relatie")));
    for (int i = 1; i <= 3; ++i)
        t3_->addItem(lang(QStringLiteral("sarbform_t3_") + QString::number(i)));
    t4_ = new QComboBox(this);
    t4_->setObjectName(QStringLiteral("t4List"));
    t4_->setAccessibleName(lang(QStringLiteral("acc_sarb_reper")));
    // Indexes 0 to 11 are the months, so a stored t4 from 1 to 12 is the month number itself.
    for (int m = 1; m <= 12; ++m)
        t4_->addItem(nume_luna(m));
    // Anchors 13 to 16: another holiday, a fixed date and the two Easter Sundays the rules know.
    for (int i = kAnchorHoliday; i <= kAnchorOrthodoxEaster; ++i)
        t4_->addItem(lang(QStringLiteral("sarbform_t4_") + QString::number(i)));
    // Filled by fillAnchorHolidays with each other holiday's name and its id as item data; enabled
    // only when the rule's anchor is another holiday.
    anchorHoliday_ = new QComboBox(this);
    anchorHoliday_->setObjectName(QStringLiteral("anchorHolidayList"));
    anchorHoliday_->setAccessibleName(lang(QStringLiteral("acc_sarb_de_reper")));
    // Used only when the anchor is a fixed date; only its day and month are kept, through
    // day_and_month.
    anchorDate_ = new DateLists(QStringLiteral("anchor"), false, this);
    auto* ruleRow = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{
             t1_, new QLabel(lang(QStringLiteral("sarbform_a-x-a")), this), nth_, t2_, t3_, t4_})
        ruleRow->addWidget(w);
    auto* anchorRow = new QHBoxLayout;
    anchorRow->addWidget(anchorHoliday_);
    anchorRow->addWidget(anchorDate_);

    // With every year the stored t5 is 0; with every n years t5 is the chosen n and extra_t5 the
    // start year.
    everyYear_ = new QRadioButton(lang(QStringLiteral("sarbform_op_an1")), this);
    everyYear_->setObjectName(QStringLiteral("everyYear"));
    everyYear_->setChecked(true);
    everyNYears_ = new QRadioButton(lang(QStringLiteral("sarbform_op_an2")), this);
    everyNYears_->setObjectName(QStringLiteral("everyNYears"));
    auto* yearOptions = new QButtonGroup(this);
    yearOptions->addButton(everyYear_);
    yearOptions->addButton(everyNYears_);
    n_ = new QComboBox(this);
    n_->setObjectName(QStringLiteral("nYearsList"));
    n_->setAccessibleName(lang(QStringLiteral("acc_sarb_ani")));
    // Entries 2 to 11, so index i stores n = i + 2; for example index 3 is every 5 years, and
    // loadHoliday maps back with t5 - 2.
    for (int n = 2; n <= 11; ++n)
        n_->addItem(QString::number(n));
    // Prefilled with the current year from appClock, so a new every-n-years rule starts this year
    // unless changed.
    startYear_ = new QLineEdit(QString::number(appClock().today().year()), this);
    startYear_->setObjectName(QStringLiteral("startYearBox"));
    auto* yearsRow = new QHBoxLayout;
    yearsRow->addWidget(everyYear_);
    yearsRow->addWidget(everyNYears_);
    yearsRow->addWidget(n_);
    yearsRow->addWidget(new QLabel(lang(QStringLiteral("sarbform_lb_incepand_cu")), this));
    yearsRow->addWidget(startYear_);

    ruleBox_ = new QGroupBox(lang(QStringLiteral("sarbform_lab_titlu2")), this);
    ruleBox_->setObjectName(QStringLiteral("ruleBox"));
    auto* ruleLayout = new QVBoxLayout(ruleBox_);
    ruleLayout->addWidget(kindRule_);
    ruleLayout->addLayout(ruleRow);
    ruleLayout->addLayout(anchorRow);
    ruleLayout->addLayout(yearsRow);

    // The list of dates, one per year.
    listBox_ = new QGroupBox(this);
    auto* listLayout = new QVBoxLayout(listBox_);
    // Each item carries its date's year as user data, which removeListedDate uses to take the date
    // out of dates_.
    listed_ = new QListWidget(this);
    listed_->setObjectName(QStringLiteral("datesList"));
    listed_->setAccessibleName(lang(QStringLiteral("acc_date_sarbatoare")));
    listDate_ = new DateLists(QStringLiteral("listDate"), true, this);
    auto* add = new QPushButton(lang(QStringLiteral("sarbform_cmd_adauga_data")), this);
    add->setObjectName(QStringLiteral("addDateButton"));
    auto* remove = new QPushButton(lang(QStringLiteral("sarbform_cmd_sterge_data")), this);
    remove->setObjectName(QStringLiteral("removeDateButton"));
    auto* clear = new QPushButton(lang(QStringLiteral("sarbform_bt_gol_list")), this);
    clear->setObjectName(QStringLiteral("clearDatesButton"));
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(listDate_);
    listButtons->addWidget(add);
    listButtons->addWidget(remove);
    listButtons->addWidget(clear);
    listLayout->addWidget(kindList_);
    listLayout->addWidget(listed_);
    listLayout->addLayout(listButtons);

    auto* advanced = new QPushButton(lang(QStringLiteral("sarbform_bt_advanced")), this);
    advanced->setObjectName(QStringLiteral("advancedButton"));
    advanced->setCheckable(true);
    saveButton_ = new QPushButton(lang(QStringLiteral("bt_adauga_sarb")), this);
    saveButton_->setObjectName(QStringLiteral("saveButton"));
    auto* cancel = new QPushButton(lang(QStringLiteral("bt_anuleaza")), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(advanced);
    buttons->addStretch();
    buttons->addWidget(saveButton_);
    buttons->addWidget(cancel);

    auto* basics = new QGroupBox(lang(QStringLiteral("sarbform_lab_titlu1")), this);
    auto* form = new QFormLayout(basics);
    form->addRow(lang(QStringLiteral("sarb_nume")), name_);
    form->addRow(lang(QStringLiteral("sarb_data")), fixedRow);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(basics);
    layout->addWidget(ruleBox_);
    layout->addWidget(listBox_);
    layout->addLayout(buttons);
    // The rule and the list stay out of the way until asked for; a loaded rule or list shows them.
    ruleBox_->setVisible(false);
    listBox_->setVisible(false);
    // Unchecking never hides the sections while a rule or list kind is chosen, since they hold
    // that holiday's data; adjustSize then refits the window.
    connect(advanced, &QPushButton::toggled, this, [this](bool on) {
        ruleBox_->setVisible(on || !kindFixed_->isChecked());
        listBox_->setVisible(on || !kindFixed_->isChecked());
        adjustSize();
    });

    // With an empty year list the span depends only on the current year; loadHoliday recomputes it
    // from the years already stored.
    listDate_->setYearSpan(editor_year_span({}, appClock().today().year()));
    listDate_->setDate(appClock().today());
    fixed_->setDate(appClock().today());
    // Filled while id_ is still 0, so no holiday is left out; loadHoliday fills it again once id_
    // is known.
    fillAnchorHolidays();

    // The year options are wired as well, because they decide whether n_ and startYear_ are
    // enabled.
    for (QRadioButton* kind : {kindFixed_, kindRule_, kindList_, everyYear_, everyNYears_})
        connect(kind, &QRadioButton::toggled, this, &HolidayEditor::applyKind);
    connect(t1_, &QComboBox::currentIndexChanged, this, &HolidayEditor::applyKind);
    connect(t4_, &QComboBox::currentIndexChanged, this, &HolidayEditor::applyKind);
    connect(name_, &QLineEdit::textChanged, this, &HolidayEditor::updateSaveButton);
    connect(add, &QPushButton::clicked, this, &HolidayEditor::addListedDate);
    connect(remove, &QPushButton::clicked, this, &HolidayEditor::removeListedDate);
    connect(clear, &QPushButton::clicked, this, &HolidayEditor::clearListedDates);
    connect(pick, &QToolButton::clicked, this, [this] {
        showDatePicker(QLatin1Char('S'), [this](const QDate& date) { presetFixedDate(date); });
    });
    // The dialog closes through acceptSaved only when save succeeds; a refused save keeps it open
    // with the input as typed.
    connect(saveButton_, &QPushButton::clicked, this, [this] {
        if (save())
            acceptSaved();
    });
    connect(cancel, &QPushButton::clicked, this, &HolidayEditor::reject);

    setInitialFocus(name_);
    setSaveButton(saveButton_);
    // Run once directly so the enabled state matches the default kind before any signal has fired.
    applyKind();
    updateSaveButton();
    watchForChanges();
}

// Rebuilds the anchor list from every stored holiday except this one; a database error is only
// logged and leaves the list empty, so the dialog still opens.
void HolidayEditor::fillAnchorHolidays()
{
    anchorHoliday_->clear();
    try {
        for (const Holiday& holiday : read_holidays(open_database())) {
            // A holiday cannot be its own anchor.
            if (holiday.id != id_)
                anchorHoliday_->addItem(holiday.denumire, holiday.id);
        }
    } catch (const std::exception& error) {
        log(log_line(QStringLiteral("Eroare la citirea sarbatorilor: ") + QString::fromUtf8(error.what())));
    }
}

// On a missing row the controls are left as they were and false is returned. Otherwise id_ is set
// before fillAnchorHolidays so this holiday is left out of its own anchors, then each stored field
// is copied to its control; a stored value outside a control's range leaves that control's current
// choice.
bool HolidayEditor::loadHoliday(qint64 id)
{
    bool found = false;
    const Holiday holiday = read_holiday(open_database(), id, &found);
    if (!found) {
        log(log_line(QStringLiteral("============= eroare fii pe faza =============")));
        return false;
    }
    id_ = id;
    loaded_ = holiday;
    // An existing holiday gets a save label in place of the add label shown for a new one.
    saveButton_->setText(lang(QStringLiteral("bt_salveaza")));
    fillAnchorHolidays();

    name_->setText(holiday.denumire);
    const HolidayKind kind = holiday_kind(holiday);
    // All three are set so the kind matches the stored row whichever button was checked before.
    kindFixed_->setChecked(kind == HolidayKind::kFixedDay);
    kindRule_->setChecked(kind == HolidayKind::kRule);
    kindList_->setChecked(kind == HolidayKind::kDateList);
    // An invalid stored date leaves the fixed picker on today.
    if (holiday.data.isValid())
        fixed_->setDate(holiday.data);
    t1_->setCurrentIndex(t1_index(holiday.t1));
    nth_->setText(QString::number(holiday.extra_t1));
    // A stored t2 of 1 to 10 maps to index t2 - 1, so 3 selects the third weekday entry; other
    // values keep the previous choice.
    if (holiday.t2 >= 1 && holiday.t2 <= t2_->count())
        t2_->setCurrentIndex(holiday.t2 - 1);
    if (holiday.t3 >= 1 && holiday.t3 <= 3)
        t3_->setCurrentIndex(holiday.t3 - 1);
    if (holiday.t4 >= 1 && holiday.t4 <= t4_->count())
        t4_->setCurrentIndex(holiday.t4 - 1);
    // findData gives -1 when the stored anchor id is not in the list, for example when it is this
    // holiday's own id; the current choice then stays.
    const int anchor = anchorHoliday_->findData(holiday.extra_t4_id);
    if (anchor >= 0)
        anchorHoliday_->setCurrentIndex(anchor);
    if (holiday.extra_t4_data.isValid())
        anchorDate_->setDate(holiday.extra_t4_data);
    // Any nonzero t5 checks every n years, but only 2 to 11 can be shown in n_; the start year is
    // copied only when t5 is nonzero.
    everyNYears_->setChecked(holiday.t5 != 0);
    everyYear_->setChecked(holiday.t5 == 0);
    if (holiday.t5 >= 2 && holiday.t5 <= 11)
        n_->setCurrentIndex(holiday.t5 - 2);
    if (holiday.t5 != 0)
        startYear_->setText(QString::number(holiday.extra_t5));
    // dates_ is parsed from the random text, and the list picker's year span is recomputed from
    // its years and the current year.
    dates_ = HolidayDateTable::fromRandom(holiday.random);
    listDate_->setYearSpan(editor_year_span(dates_.years(), appClock().today().year()));
    refreshDateList();
    ruleBox_->setVisible(kind != HolidayKind::kFixedDay);
    listBox_->setVisible(kind != HolidayKind::kFixedDay);
    // Called directly because setChecked emits toggled only when a button's state actually
    // changes, so the signals above may not have run it.
    applyKind();
    setEdited(false);
    return true;
}

// Ignores an invalid date; otherwise checking the fixed kind runs applyKind through toggled, and
// the date goes into the fixed picker.
void HolidayEditor::presetFixedDate(const QDate& date)
{
    if (!date.isValid())
        return;
    kindFixed_->setChecked(true);
    fixed_->setDate(date);
}

// A control is enabled only when its kind is chosen and, within a rule, only when the rule uses
// it: nth_ for the n-th entry (value 0), the anchor holiday for t4 = kAnchorHoliday, the anchor
// date for t4 = kAnchorFixedDate, n_ and the start year for every n years.
void HolidayEditor::applyKind()
{
    const bool rule = kindRule_->isChecked();
    fixed_->setEnabled(kindFixed_->isChecked());
    for (QWidget* w : std::initializer_list<QWidget*>{t1_, t2_, t3_, t4_, everyYear_, everyNYears_})
        w->setEnabled(rule);
    nth_->setEnabled(rule && kT1Values[t1_->currentIndex()] == 0);
    anchorHoliday_->setEnabled(rule && t4_->currentIndex() + 1 == kAnchorHoliday);
    anchorDate_->setEnabled(rule && t4_->currentIndex() + 1 == kAnchorFixedDate);
    n_->setEnabled(rule && everyNYears_->isChecked());
    startYear_->setEnabled(rule && everyNYears_->isChecked());
    const bool list = kindList_->isChecked();
    // Every descendant of the list box except its kind button follows the list choice, so the list
    // kind can still be picked while the rest is disabled.
    for (QWidget* w : listBox_->findChildren<QWidget*>()) {
        if (w != kindList_)
            w->setEnabled(list);
    }
}

void HolidayEditor::updateSaveButton()
{
    // Only a blank or whitespace-only name disables saving; save repeats the check because it can
    // be called directly.
    saveButton_->setEnabled(!name_->text().trimmed().isEmpty());
}

// Rebuilds the whole widget from dates_ each time instead of editing single items, so the widget
// and the table always show the same dates.
void HolidayEditor::refreshDateList()
{
    listed_->clear();
    for (const QDate& date : dates_.dates()) {
        auto* item = new QListWidgetItem(formateaza_data(date, QStringLiteral("dd mmmm yyyy")), listed_);
        item->setData(Qt::UserRole, date.year());
    }
}

void HolidayEditor::addListedDate()
{
    // An invalid picker date shows a message and changes nothing; a valid one is passed to
    // dates_.add, which decides what happens when its year is already listed.
    const QDate date = listDate_->date();
    if (!date.isValid()) {
        MessageBox::information(this, lang(QStringLiteral("data_aiurea")));
        return;
    }
    dates_.add(date);
    refreshDateList();
    setEdited(true);
}

void HolidayEditor::removeListedDate()
{
    QListWidgetItem* item = listed_->currentItem();
    if (!item)
        return;
    // Removal is by year, read back from the item's user data rather than from its displayed text.
    dates_.removeYear(item->data(Qt::UserRole).toInt());
    refreshDateList();
    setEdited(true);
}

void HolidayEditor::clearListedDates()
{
    dates_.clear();
    refreshDateList();
    setEdited(true);
}

// Starts from loaded_ so fields the controls do not show are carried over, then sets the id,
// trimmed name and kind; with neither fixed nor rule checked the kind is the date list.
Holiday HolidayEditor::holidayFromControls() const
{
    Holiday h = loaded_;
    h.id = id_;
    h.denumire = name_->text().trimmed();
    const HolidayKind kind = kindFixed_->isChecked()  ? HolidayKind::kFixedDay
                             : kindRule_->isChecked() ? HolidayKind::kRule
                                                      : HolidayKind::kDateList;
    h.tip = stored_holiday_kind(kind);
    // For a list the text is its dates; a fixed day or a rule keeps its text (a greeting such as
    // "Happy New Year!"), except the dates of a list it was turned from.
    if (kind == HolidayKind::kDateList)
        h.random = dates_.toRandom();
    else if (holiday_kind(loaded_) == HolidayKind::kDateList || loaded_.random.isNull())
        h.random = QStringLiteral("-");
    // The fixed date is written only for the fixed kind; the rule and list kinds keep the loaded
    // date.
    if (kind == HolidayKind::kFixedDay)
        h.data = day_and_month(*fixed_, loaded_.data);
    // The rule's fields are written for a rule only: a fixed day or a list keeps what it had, so
    // opening and saving such a holiday changes nothing.
    if (kind != HolidayKind::kRule)
        return h;
    // Each combo index maps back to its stored value: t1 through kT1Values, t2 to t4 as index plus
    // one, t5 as the n_ index plus two; for example the last t1 entry stores 0 and n_ index 0
    // stores every 2 years.
    h.t1 = kT1Values[t1_->currentIndex()];
    h.t2 = t2_->currentIndex() + 1;
    h.t3 = t3_->currentIndex() + 1;
    h.t4 = t4_->currentIndex() + 1;
    h.t5 = everyNYears_->isChecked() ? n_->currentIndex() + 2 : 0;
    // extra_t5 and extra_t1 are written only when the rule uses them, otherwise the loaded values
    // stay; text that is not a number becomes 0 through toInt.
    if (h.t5 != 0)
        h.extra_t5 = startYear_->text().trimmed().toInt();
    if (h.t1 == 0)
        h.extra_t1 = nth_->text().trimmed().toInt();
    // The anchor id is written only for a holiday anchor with an entry selected.
    if (h.t4 == kAnchorHoliday && anchorHoliday_->currentIndex() >= 0)
        h.extra_t4_id = anchorHoliday_->currentData().toLongLong();
    // The anchor date is written whenever the picker holds a valid day and month, whichever anchor
    // t4 names.
    if (anchorDate_->date(2000).isValid())
        h.extra_t4_data = day_and_month(*anchorDate_, loaded_.extra_t4_data);
    return h;
}

// Checks run in order and the first failure shows its message and returns false: the fixed date,
// then for a rule the start year and the n-th number, then the ranges of the built row. An empty
// name returns false with no message.
bool HolidayEditor::save()
{
    if (name_->text().trimmed().isEmpty())
        return false;
    if (kindFixed_->isChecked() && !fixed_->date(2000).isValid()) {
        MessageBox::information(this, lang(QStringLiteral("data_aiurea")));
        return false;
    }
    if (kindRule_->isChecked()) {
        if (everyNYears_->isChecked() && !valid_start_year(startYear_->text())) {
            MessageBox::information(this, lang(QStringLiteral("msg_an_invalid_sarb")));
            return false;
        }
        // An n-th rule outside its range could never be reached.
        bool numeric = false;
        // toInt with a flag tells text that is not a number from a real 0, which plain toInt would
        // return for both.
        const int n = nth_->text().trimmed().toInt(&numeric);
        if (kT1Values[t1_->currentIndex()] == 0 &&
            (!numeric || !valid_nth(t2_->currentIndex() + 1, t3_->currentIndex() + 1, n))) {
            MessageBox::information(this, lang(QStringLiteral("msg_nr_a_x_a_invalid")));
            return false;
        }
    }
    const Holiday holiday = holidayFromControls();
    // Any non-empty result from holiday_field_out_of_range refuses the row.
    if (!holiday_field_out_of_range(holiday).isEmpty()) {
        MessageBox::information(this, lang(QStringLiteral("err_regula_in_afara")));
        return false;
    }
    if (!storeRecord(QStringLiteral("Eroare la salvarea sarbatorii"), id_, holiday, insert_holiday,
                     update_holiday))
        return false;
    // loaded_ becomes the written row, so a later save in the same dialog starts from what is now
    // stored.
    loaded_ = holiday;
    emit saved(id_);
    return true;
}

} // namespace pinvara
