/*
 * Edits one event record: name, start date, an optional repeat rule with an interval, an alert
 * choice, an optional end date and a description. The constructor builds the form on today's date,
 * and loadEvent fills it from the database. Each control change runs applyRule or refreshSummary,
 * which rewrites the summary and enables the save button only while a required interval is valid.
 * save() checks the dates and the rule ranges, then writes through storeRecord and emits saved
 * with the record's id.
 */
#include "ui/editors/event_editor.h"

#include "core/clock.h"
#include "core/language.h"
#include "core/log.h"
#include "engine/editor_values.h"
#include "engine/events.h"
#include "records/rule_ranges.h"
#include "store/connection.h"
#include "ui/editors/date_lists.h"
#include "ui/main/message_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace pinvara {

namespace {

// The rule list's index is the stored rule number passed to event_kind_from_stored and read back
// through stored_event_kind; indexes 3 to 5 take an interval.
const char* const kRuleKeys[] = {"al_sapt", "al_lunar", "al_anual", "al_nr_zile", "al_nr_sapt", "al_nr_luni"};
// Eight alert choices; the list index is stored as alarma, which loadEvent clamps to 0..7 to
// match.
const char* const kAlarmKeys[] = {"rep_zi_ev",        "rep_1_zi_inainte", "rep_2_zi_inainte",
                                  "rep_3_zi_inainte", "rep_4_zi_inainte", "rep_5_zi_inainte",
                                  "rep_6_zi_inainte", "rep_7_zi_inainte"};
// The unit beside the interval of rules 3, 4 and 5.
const char* const kUnitKeys[] = {"zile", "saptamani", "luni_calendaristice"};

// The end date of an event without one.
const QDate kNoEndDate(1980, 1, 1);

// Rules 3, 4 and 5 map to kUnitKeys[rule - 3], that is 0 to 2.
bool rule_has_interval(int rule)
{
    return rule >= 3 && rule <= 5;
}

} // namespace

EventEditor::EventEditor(QWidget* parent) : EditorDialog(parent)
{
    setObjectName(QStringLiteral("frm_evcomplex"));
    setWindowTitle(lang(QStringLiteral("eveniment_nou")));

    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("nameBox"));
    date_ = new DateLists(QStringLiteral("date"), true, this);
    auto* pick = new QToolButton(this);
    pick->setObjectName(QStringLiteral("pickDateButton"));
    pick->setAccessibleName(lang(QStringLiteral("hide_show_calendar")));
    pick->setToolTip(pick->accessibleName());
    pick->setIcon(QIcon::fromTheme(QStringLiteral("x-office-calendar")));
    pick->setText(QStringLiteral("..."));
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(date_);
    dateRow->addWidget(pick);

    repeats_ = new QCheckBox(lang(QStringLiteral("se_repeta")), this);
    repeats_->setObjectName(QStringLiteral("repeatBox"));
    rule_ = new QComboBox(this);
    rule_->setObjectName(QStringLiteral("ruleList"));
    for (const char* key : kRuleKeys)
        rule_->addItem(lang(QString::fromLatin1(key)));
    interval_ = new QLineEdit(QStringLiteral("0"), this);
    interval_->setObjectName(QStringLiteral("intervalBox"));
    interval_->setAccessibleName(lang(QStringLiteral("acc_interval")));
    unit_ = new QLabel(this);
    unit_->setObjectName(QStringLiteral("intervalUnit"));
    auto* ruleCaption = new QLabel(lang(QStringLiteral("lb_ev_rocur")), this);
    ruleCaption->setObjectName(QStringLiteral("lb_ev_rocur"));
    ruleCaption->setBuddy(rule_);
    auto* ruleRow = new QHBoxLayout;
    ruleRow->addWidget(repeats_);
    ruleRow->addWidget(ruleCaption);
    ruleRow->addWidget(rule_);
    ruleRow->addWidget(interval_);
    ruleRow->addWidget(unit_);
    ruleRow->addStretch();

    alarm_ = new QComboBox(this);
    alarm_->setObjectName(QStringLiteral("alarmList"));
    for (const char* key : kAlarmKeys)
        alarm_->addItem(lang(QString::fromLatin1(key)));

    until_ = new QCheckBox(lang(QStringLiteral("ev_panala")), this);
    until_->setObjectName(QStringLiteral("untilBox"));
    untilDate_ = new DateLists(QStringLiteral("until"), true, this);
    auto* untilRow = new QHBoxLayout;
    untilRow->addWidget(until_);
    untilRow->addWidget(untilDate_);

    description_ = new QPlainTextEdit(this);
    description_->setObjectName(QStringLiteral("descriptionBox"));
    // Tab moves the focus on instead of typing a tab character.
    description_->setTabChangesFocus(true);
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("summaryLabel"));
    summary_->setWordWrap(true);
    summary_->setFrameShape(QFrame::StyledPanel);
    summary_->setMinimumHeight(48);

    saveButton_ = new QPushButton(lang(QStringLiteral("bt_adauga")), this);
    saveButton_->setObjectName(QStringLiteral("saveButton"));
    auto* cancel = new QPushButton(lang(QStringLiteral("bt_anuleaza")), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton_);
    buttons->addWidget(cancel);

    auto* form = new QFormLayout;
    form->addRow(lang(QStringLiteral("nume_titlu")), name_);
    form->addRow(lang(QStringLiteral("dataeveniment")), dateRow);
    form->addRow(ruleRow);
    form->addRow(lang(QStringLiteral("alarma")), alarm_);
    form->addRow(untilRow);
    form->addRow(lang(QStringLiteral("descriere")), description_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(summary_);
    layout->addLayout(buttons);

    // The span is set before setDate, because setDate leaves the year list alone for a year
    // outside the span.
    const QDate today = appClock().today();
    setYearSpanFor({});
    date_->setDate(today);
    untilDate_->setDate(today);

    connect(name_, &QLineEdit::textChanged, this, &EventEditor::refreshSummary);
    connect(date_, &DateLists::changed, this, &EventEditor::refreshSummary);
    connect(untilDate_, &DateLists::changed, this, &EventEditor::refreshSummary);
    // The check boxes and the rule list go through applyRule, which updates the enabled controls
    // and then calls refreshSummary.
    connect(repeats_, &QCheckBox::toggled, this, &EventEditor::applyRule);
    connect(rule_, &QComboBox::currentIndexChanged, this, &EventEditor::applyRule);
    connect(interval_, &QLineEdit::textChanged, this, &EventEditor::refreshSummary);
    connect(alarm_, &QComboBox::currentIndexChanged, this, &EventEditor::refreshSummary);
    connect(until_, &QCheckBox::toggled, this, &EventEditor::applyRule);
    connect(pick, &QToolButton::clicked, this,
            [this] { showDatePicker(QLatin1Char('E'), [this](const QDate& date) { presetDate(date); }); });
    connect(saveButton_, &QPushButton::clicked, this, [this] {
        // On false the window stays open with everything the user entered.
        if (save())
            acceptSaved();
    });
    connect(cancel, &QPushButton::clicked, this, &EventEditor::reject);

    setInitialFocus(name_);
    setSaveButton(saveButton_);
    // applyRule sets the first enabled state and summary before watching starts, so building the
    // window does not mark it edited.
    applyRule();
    watchForChanges();
}

void EventEditor::setYearSpanFor(const QList<int>& storedYears)
{
    // Both date rows share one span, so the end date is picked from the same years as the start
    // date.
    const YearSpan span = editor_year_span(storedYears, appClock().today().year());
    date_->setYearSpan(span);
    untilDate_->setYearSpan(span);
}

bool EventEditor::loadEvent(qint64 id)
{
    bool found = false;
    const Event event = read_event(open_database(), id, &found);
    // A missing row is logged and the editor is left unchanged; the caller gets false.
    if (!found) {
        log(log_line(QStringLiteral("============= eroare fii pe faza =============")));
        return false;
    }
    id_ = id;
    setWindowTitle(event.denumire);
    saveButton_->setText(lang(QStringLiteral("bt_salveaza")));
    // The span covers the stored start and end years before either date is set, so an event years
    // away still selects its year.
    QList<int> years{event.data.year()};
    if (event.are_sf)
        years << event.data_sf.year();
    setYearSpanFor(years);

    name_->setText(event.denumire);
    date_->setDate(event.data);
    alarm_->setCurrentIndex(std::clamp(event.alarma, 0, 7));
    // A stored "-" means an empty description, the same value eventFromControls writes for a blank
    // box.
    description_->setPlainText(event.descriere == QLatin1String("-") ? QString() : event.descriere);
    repeats_->setChecked(event_kind_repeats(event.tip));
    // For an event that does not repeat, the rule list keeps its current index.
    if (event_kind_repeats(event.tip))
        rule_->setCurrentIndex(stored_event_kind(event.tip));
    interval_->setText(QString::number(event.repetare));
    until_->setChecked(event.are_sf);
    if (event.are_sf)
        untilDate_->setDate(event.data_sf);
    applyRule();
    // setPlainText above fires the description's textChanged, which the constructor's watch counts
    // as an edit; clearing the flag here undoes that.
    setEdited(false);
    return true;
}

void EventEditor::presetDate(const QDate& date)
{
    if (!date.isValid())
        return;
    // A date outside the span replaces the span of both rows with one rebuilt from that year
    // alone.
    if (!date_->yearSpan().contains(date.year()))
        setYearSpanFor({date.year()});
    date_->setDate(date);
}

void EventEditor::applyRule()
{
    const bool repeats = repeats_->isChecked();
    rule_->setEnabled(repeats);
    const int rule = rule_->currentIndex();
    const bool withInterval = repeats && rule_has_interval(rule);
    interval_->setEnabled(withInterval);
    unit_->setEnabled(withInterval);
    // For rules 3 to 5 the unit text stays shown, only disabled, even when repeating is off. Rule
    // 4, for example, shows kUnitKeys[1] and a trailing space.
    unit_->setText(rule_has_interval(rule) ? lang(QString::fromLatin1(kUnitKeys[rule - 3])) + QLatin1Char(' ')
                                           : QString());
    untilDate_->setEnabled(until_->isChecked());
    refreshSummary();
}

Event EventEditor::eventFromControls() const
{
    Event event;
    event.id = id_;
    event.denumire = name_->text().trimmed();
    event.data = date_->date();
    const bool repeats = repeats_->isChecked();
    const int rule = rule_->currentIndex();
    event.tip = repeats ? event_kind_from_stored(rule) : EventKind::kOnce;
    // The interval stays 0 unless the event repeats under a rule that takes one; then
    // valid_event_interval fills it from the box.
    int interval = 0;
    if (repeats && rule_has_interval(rule))
        valid_event_interval(interval_->text(), &interval);
    event.repetare = interval;
    const QString description = description_->toPlainText();
    // A blank or whitespace-only description is stored as "-"; any other text is kept untrimmed.
    event.descriere = description.trimmed().isEmpty() ? QStringLiteral("-") : description;
    event.alarma = alarm_->currentIndex();
    event.are_sf = until_->isChecked();
    // The end date is built from the lists' zero-based indexes and the span's first year; with no
    // end date, kNoEndDate is stored.
    event.data_sf = event.are_sf ? until_date_from_lists(untilDate_->yearSpan().first, untilDate_->day() - 1,
                                                         untilDate_->month() - 1,
                                                         untilDate_->year() - untilDate_->yearSpan().first)
                                 : kNoEndDate;
    return event;
}

QString EventEditor::summaryText() const
{
    return summary_->text();
}

void EventEditor::refreshSummary()
{
    // An invalid required interval replaces the summary with a warning and disables the save
    // button. save() checks that button, so no save goes through.
    const bool needsInterval = repeats_->isChecked() && rule_has_interval(rule_->currentIndex());
    if (needsInterval && !valid_event_interval(interval_->text())) {
        summary_->setText(lang(QStringLiteral("war_intro_nr_zile")));
        saveButton_->setEnabled(false);
        return;
    }
    saveButton_->setEnabled(true);
    const Event event = eventFromControls();
    EventSummaryInput input;
    input.name = name_->text();
    input.date = event.data;
    input.repeats = repeats_->isChecked();
    input.tip = event.tip;
    input.repetare = event.repetare;
    input.hasEnd = event.are_sf;
    input.end = event.data_sf;
    input.noticeText = alarm_->currentText();
    // A day the month lacks, such as 31 in February, shows a warning instead of the summary once a
    // name is typed; with an empty name the summary is built anyway.
    summary_->setText(event.data.isValid() || input.name.trimmed().isEmpty()
                          ? event_summary(input)
                          : lang(QStringLiteral("data_aiurea")));
}

bool EventEditor::save()
{
    // Covers direct calls as well as clicks: the button is disabled only while a required interval
    // is invalid.
    if (!saveButton_->isEnabled())
        return false;
    Event event = eventFromControls();
    if (!event.data.isValid()) {
        MessageBox::information(this, lang(QStringLiteral("data_aiurea")));
        return false;
    }
    if (event.are_sf) {
        // A day the month does not have is refused rather than moved into the next month.
        if (!untilDate_->date().isValid()) {
            MessageBox::information(this, lang(QStringLiteral("data_aiurea")));
            return false;
        }
        // For example, a start on 10 March with an end on 5 March is refused; an end on the start
        // day passes.
        if (event.data_sf < event.data) {
            MessageBox::information(this, lang(QStringLiteral("msg_data_until_mica")));
            return false;
        }
    }
    // Empties the interval box to "0" for rules without an interval; the event already carries 0
    // from eventFromControls.
    if (!event_kind_repeats(event.tip) || !rule_has_interval(stored_event_kind(event.tip)))
        interval_->setText(QStringLiteral("0"));
    // A non-empty result means some field is out of range; the user sees one general message for
    // any such field.
    if (!event_field_out_of_range(event).isEmpty()) {
        MessageBox::information(this, lang(QStringLiteral("err_regula_in_afara")));
        return false;
    }
    // With id_ 0 the event is inserted and id_ takes the new id, so saved reports it and a later
    // save updates the same row.
    if (!storeRecord(QStringLiteral("Eroare la salvarea evenimentului"), id_, event, insert_event,
                     update_event))
        return false;
    emit saved(id_);
    return true;
}

} // namespace pinvara
