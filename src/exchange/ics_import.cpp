/*
 * Plans and applies the import of an iCalendar file in two steps. plan_ics_import checks the text,
 * cuts it into component spans, reads each head into an Item and hands the list to a Planner. The
 * Planner parses each component with libical on its own and turns it into IcsImportRow values:
 * events (possibly split into several rows), holidays, birthdays, tasks and notes, each carrying
 * the lines that are not modelled as extra text. A problem anywhere in that walk throws a Refusal,
 * which empties the plan and leaves only its error. apply_ics_import then writes the rows in one
 * transaction, records a UID identity for each row and links holiday anchors last.
 */
#include "ics_import.h"

#include "ical_handle.h"
#include "ics_components.h"
#include "ics_holiday_rule.h"
#include "ics_input_check.h"
#include "ics_rrule_in.h"

#include "core/clock.h"
#include "engine/editor_values.h"
#include "engine/event_recurrence.h"
#include "engine/holidays.h"
#include "records/calendar_identity.h"
#include "records/contact.h"
#include "records/holiday_kind.h"
#include "store/database.h"

#include <QCryptographicHash>
#include <QHash>
#include <QSet>
#include <QTimeZone>

#include <algorithm>
#include <map>
#include <set>

namespace pinvara {

namespace {

// A refusal of the whole file, thrown from deep inside the reading.
struct Refusal {
    // The message key and value that plan_ics_import places in the plan's error when it catches
    // the refusal.
    IcsText text;
};

// A null libical string becomes a null QString, so callers can test isEmpty in either case.
QString fromIcal(const char* text)
{
    return text ? QString::fromUtf8(text) : QString();
}

// Matches the X- name without regard to case and returns the first match, trimmed; the result is
// empty when no such property exists.
QString xValue(icalcomponent* c, const char* name)
{
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_X_PROPERTY)) {
        if (qstricmp(icalproperty_get_x_name(p), name) == 0)
            return fromIcal(icalproperty_get_x(p)).trimmed();
    }
    return {};
}

// The first category of a CATEGORIES line, read from the text: libical splits a value at escaped
// commas too, which would cut a list named "Travel, summer" in two.
QString firstCategory(const IcsComponentLines& lines)
{
    for (const QString& line : lines.properties) {
        if (ics_property_name(line) != QLatin1String("CATEGORIES"))
            continue;
        // Skips the parameters up to the first colon outside double quotes, so a quoted parameter
        // value holding a colon does not end them early.
        qsizetype i = 0;
        for (bool quoted = false; i < line.size(); ++i) {
            if (line[i] == QLatin1Char('"'))
                quoted = !quoted;
            else if (line[i] == QLatin1Char(':') && !quoted)
                break;
        }
        QString value;
        // Collects the value up to the first unescaped comma, undoing backslash escapes:
        // CATEGORIES:Travel\, summer,Work gives "Travel, summer".
        for (++i; i < line.size(); ++i) {
            const QChar ch = line[i];
            if (ch == QLatin1Char(','))
                break;
            if (ch == QLatin1Char('\\') && i + 1 < line.size()) {
                const QChar next = line[++i];
                // \n or \N becomes a line break; any other escaped character stands for itself.
                value += next == QLatin1Char('n') || next == QLatin1Char('N') ? QChar('\n') : next;
            } else {
                value += ch;
            }
        }
        return value.trimmed();
    }
    return {};
}

QString textOf(icalcomponent* c, icalproperty_kind kind)
{
    // Reads only the first property of that kind; the result is empty when there is none.
    icalproperty* p = icalcomponent_get_first_property(c, kind);
    return p ? fromIcal(icalvalue_get_text(icalproperty_get_value(p))) : QString();
}

// The day a time falls on where the user lives: a UTC time moves to the local day, a time of a
// named zone or a floating one keeps the day written.
QDate localDate(const icaltimetype& t)
{
    if (icaltime_is_null_time(t))
        return {};
    const QDate date(t.year, t.month, t.day);
    // A date, or a time of a named or floating zone, keeps its written day. A UTC
    // 2024-03-01T23:30Z read where local time is ahead of UTC becomes 2 March.
    if (t.is_date || !icaltime_is_utc(t))
        return date;
    return QDateTime(date, QTime(t.hour, t.minute, t.second), QTimeZone::utc()).toLocalTime().date();
}

// A date alone becomes midnight, and a UTC time is converted to local time. Any other time is
// taken as written, as a local time with its zone ignored.
QDateTime localDateTime(const icaltimetype& t)
{
    if (icaltime_is_null_time(t))
        return {};
    const QDate date(t.year, t.month, t.day);
    if (t.is_date)
        return QDateTime(date, QTime(0, 0));
    const QDateTime written(date, QTime(t.hour, t.minute, t.second));
    if (icaltime_is_utc(t))
        return QDateTime(date, QTime(t.hour, t.minute, t.second), QTimeZone::utc()).toLocalTime();
    return written;
}

QString isoDate(const QDate& date)
{
    return date.toString(Qt::ISODate);
}

// When zone is given, it also reports the TZID parameter, or an empty string when the time has
// none. A missing property yields libical's null time, which the localDate and localDateTime
// helpers turn into invalid values.
icaltimetype timeProperty(icalcomponent* c, icalproperty_kind kind, QString* zone = nullptr)
{
    icalproperty* p = icalcomponent_get_first_property(c, kind);
    if (!p)
        return icaltime_null_time();
    if (zone) {
        icalparameter* tz = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER);
        *zone = tz ? fromIcal(icalparameter_get_tzid(tz)) : QString();
    }
    return icalvalue_get_datetime(icalproperty_get_value(p));
}

// What Pinvara models of each component: everything else is kept as written.
const QSet<QString>& modelled(const QString& component)
{
    // The properties read into rows; extraOf keeps every other line. X-LIC-ERROR is listed so that
    // libical's own error lines are dropped rather than kept as extra. A component other than
    // VTODO or VJOURNAL gets the event set.
    static const QSet<QString> common{"UID",   "DTSTAMP",       "DTSTART",        "SUMMARY",
                                      "RRULE", "RECURRENCE-ID", "X-PINVARA-KIND", "X-LIC-ERROR"};
    static const QSet<QString> event = common + QSet<QString>{"DTEND",
                                                              "DURATION",
                                                              "DESCRIPTION",
                                                              "EXDATE",
                                                              "RDATE",
                                                              "X-PINVARA-RULE",
                                                              "X-PINVARA-ANCHOR",
                                                              "X-PINVARA-NAME",
                                                              "X-PINVARA-BIRTH-YEAR"};
    static const QSet<QString> task =
        common + QSet<QString>{"STATUS",     "PERCENT-COMPLETE", "COMPLETED",
                               "CATEGORIES", "X-PINVARA-STATUS", "X-PINVARA-ALERT"};
    static const QSet<QString> journal = common + QSet<QString>{"DESCRIPTION"};
    if (component == QLatin1String("VTODO"))
        return task;
    if (component == QLatin1String("VJOURNAL"))
        return journal;
    return event;
}

// A libical error about a property Pinvara reads would change what is imported: refused. An
// unknown property's error is no loss, since the raw line is kept.
void refuseDamagedValues(icalcomponent* c, const QString& kind)
{
    // The property's name is taken from between " in " and " property" in each error text, and a
    // text without both is passed over. An error that names X-LIC-ERROR itself is not refused.
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_XLICERROR_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_XLICERROR_PROPERTY)) {
        const QString text = fromIcal(icalproperty_get_xlicerror(p));
        const qsizetype in = text.indexOf(QLatin1String(" in "));
        const qsizetype property = text.indexOf(QLatin1String(" property"), in + 4);
        if (in < 0 || property < 0)
            continue;
        const QString name = text.mid(in + 4, property - in - 4).trimmed().toUpper();
        if (modelled(kind).contains(name) && name != QLatin1String("X-LIC-ERROR"))
            throw Refusal{{"ics_err_valoare", name + ": " + text}};
    }
}

// What the plan needs to know of a component before reading it in full.
struct Item {
    // Index into the spans vector, not a byte offset.
    std::size_t span = 0;
    // The component's UID, or derivedUid of its bytes when it has none. An override's planned row
    // later gets uid#yyyyMMdd.
    QString uid;
    QString name;
    bool holiday = false;
    // True only when RECURRENCE-ID parses to a time. recurrenceDate is that time's local day, and
    // recurrenceText is the same day as yyyyMMdd.
    bool isOverride = false;
    QDate recurrenceDate;
    QString recurrenceText;
    QDate start;
};

// The first VALARM that says "so many days before the start", as days of notice (-1: none).
struct Notice {
    int days = -1;
    int alarmIndex = -1; // which VALARM it was, so that the others are kept
};

Notice noticeOf(icalcomponent* c)
{
    // VALARMs are taken in order, and the first whose TRIGGER is a duration not after the start
    // (and not related to the end) wins. The index counts every VALARM, skipped ones included,
    // which is the same count extraOf keeps.
    int index = 0;
    for (icalcomponent* alarm = icalcomponent_get_first_component(c, ICAL_VALARM_COMPONENT); alarm;
         alarm = icalcomponent_get_next_component(c, ICAL_VALARM_COMPONENT), ++index) {
        icalproperty* p = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
        if (!p)
            continue;
        icalparameter* related = icalproperty_get_first_parameter(p, ICAL_RELATED_PARAMETER);
        if (related && icalparameter_get_related(related) == ICAL_RELATED_END)
            continue;
        const icaltriggertype trigger = icalproperty_get_trigger(p);
        if (!icaltime_is_null_time(trigger.time))
            continue; // an absolute time is no notice of ours
        const int seconds = icaldurationtype_as_int(trigger.duration);
        if (seconds > 0)
            continue;
        // Counted from the start of the day: 15 minutes before midnight is the day before.
        const qint64 before = -qint64(seconds);
        // Rounds up to whole days and caps the result at 1000. A trigger of -PT15M gives
        // (900+86399)/86400 = 1, -P1D gives 1, -P1DT1S gives 2, and a trigger of zero gives 0.
        return {int(std::min<qint64>((before + 86399) / 86400, 1000)), index};
    }
    return {};
}

// The extra of a component: its own lines that Pinvara does not model and every subcomponent but
// the VALARM read as the notice.
QString extraOf(const IcsComponentLines& raw, const QString& component, int alarmIndex)
{
    // Lines are ended with CRLF, and subcomponents are appended as cut from the file. An
    // alarmIndex of -1 drops no VALARM, since the counter never equals it.
    QString extra;
    const QSet<QString>& ours = modelled(component);
    for (const QString& line : raw.properties)
        if (!ours.contains(ics_property_name(line)))
            extra += line + QLatin1String("\r\n");
    int alarm = 0;
    for (qsizetype i = 0; i < raw.subcomponents.size(); ++i) {
        if (raw.subcomponentNames[i] == QLatin1String("VALARM") && alarm++ == alarmIndex)
            continue;
        extra += raw.subcomponents[i];
    }
    return extra;
}

// Every RRULE of the component, in file order; expand merges the dates of all of them.
std::vector<icalrecurrencetype> rulesOf(icalcomponent* c)
{
    std::vector<icalrecurrencetype> rules;
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_RRULE_PROPERTY))
        rules.push_back(icalproperty_get_rrule(p));
    return rules;
}

QString ruleText(const icalrecurrencetype& rule)
{
    return fromIcal(icalrecurrencetype_as_string(const_cast<icalrecurrencetype*>(&rule)));
}

// Rules no calendar of days can hold, and counts no import should walk: the file is refused.
void refuseUnboundedRule(const icalrecurrencetype& rule, const QString& name)
{
    // Second and minute frequencies, and a COUNT above kIcsMaxCount, refuse the whole file rather
    // than just this component.
    if (rule.freq == ICAL_SECONDLY_RECURRENCE || rule.freq == ICAL_MINUTELY_RECURRENCE)
        throw Refusal{{"ics_err_regula_fina", name}};
    if (rule.count > kIcsMaxCount)
        throw Refusal{{"ics_err_count", name}};
}

QList<QDate> datesOf(icalcomponent* c, icalproperty_kind kind)
{
    QList<QDate> dates;
    for (icalproperty* p = icalcomponent_get_first_property(c, kind); p;
         p = icalcomponent_get_next_property(c, kind)) {
        // An RDATE may carry a period instead of a time, in which case the period's start gives
        // the date. Dates that turn out invalid are dropped.
        const QDate date = kind == ICAL_RDATE_PROPERTY
                               ? localDate(icaltime_is_null_time(icalproperty_get_rdate(p).time)
                                               ? icalproperty_get_rdate(p).period.start
                                               : icalproperty_get_rdate(p).time)
                               : localDate(icalproperty_get_exdate(p));
        if (date.isValid())
            dates.append(date);
    }
    return dates;
}

// The dates of `rules` from `start`, without `excluded`, at most `cap` of them and none more than
// kIcsYearsAhead years after today. *complete says whether every date was reached.
QList<QDate> expand(const std::vector<icalrecurrencetype>& rules, const icaltimetype& start,
                    const std::set<QDate>& excluded, int cap, bool* complete, qint64* budget)
{
    const QDate horizon = appClock().today().addYears(kIcsYearsAhead);
    // A single rule is first offered to monthly_weekday_dates, asking for cap plus the number of
    // excluded dates, so that up to cap remain once those are removed. When it declines with
    // nullopt, libical's iteration below is used instead.
    if (rules.size() == 1)
        if (std::optional<QList<QDate>> direct = monthly_weekday_dates(
                rules[0], localDate(start), horizon, cap + int(excluded.size()), complete)) {
            QList<QDate> kept;
            for (const QDate& date : *direct)
                if (!excluded.count(date) && kept.size() < cap)
                    kept.append(date);
            return kept;
        }
    // A sorted set merges the dates of several rules and drops duplicates, so the cap applied at
    // the end keeps the earliest dates.
    std::set<QDate> dates;
    *complete = true;
    for (const icalrecurrencetype& rule : rules) {
        IcalRecurIteratorPtr it(icalrecur_iterator_new(rule, start));
        if (!it)
            continue;
        // Bounded twice: by the dates kept and by the steps taken, since a rule may step many times
        // between two dates (hourly, or a BYSETPOS that seldom matches).
        int steps = 0;
        for (icaltimetype t = icalrecur_iterator_next(it.get()); !icaltime_is_null_time(t);
             t = icalrecur_iterator_next(it.get())) {
            // The whole file shares one budget too: many components of long rules would otherwise
            // multiply the bound of one.
            if (--*budget < 0)
                throw Refusal{{"ics_err_prea_multe_date", QString::number(kIcsMaxFileSteps)}};
            // Reaching kIcsMaxIterations steps or cap kept dates ends this rule and marks the
            // result incomplete.
            if (++steps > kIcsMaxIterations || int(dates.size()) >= cap) {
                *complete = false;
                break;
            }
            const QDate date = localDate(t);
            if (date > horizon) {
                *complete = false;
                break;
            }
            if (date.isValid() && !excluded.count(date))
                dates.insert(date);
        }
    }
    // Several rules can each stop under the cap yet exceed it together; the resize keeps the
    // earliest cap dates.
    QList<QDate> list(dates.begin(), dates.end());
    if (list.size() > cap) {
        list.resize(cap);
        *complete = false;
    }
    return list;
}

// The last date of a rule with COUNT that a rhythm holds exactly: the COUNT-th of the rhythm's own
// dates (DTSTART counts as the first), without libical's iterator, which costs a calendar object
// of its own per rule.
QDate lastOfCount(const IcsRhythm& rhythm, int count)
{
    // Each first date of the rhythm gives up to count dates of its own. Merged and sorted, the
    // count-th date of them all is the end; when fewer dates exist, the last one is used. An empty
    // rhythm or a count of zero or less gives an invalid date.
    std::vector<CivilDate> dates;
    for (const QDate& first : rhythm.firsts) {
        EventRule rule;
        rule.first = CivilDate(first.year(), first.month(), first.day());
        rule.tip = rhythm.tip;
        rule.repetare = rhythm.repetare;
        const std::vector<CivilDate> some = coming_occurrences(rule, rule.first, count);
        dates.insert(dates.end(), some.begin(), some.end());
    }
    if (dates.empty() || count <= 0)
        return {};
    std::sort(dates.begin(), dates.end());
    const CivilDate last = dates[std::min<std::size_t>(std::size_t(count), dates.size()) - 1];
    const CivilDate::Parts p = last.parts();
    return QDate(p.year, p.month, p.day);
}

CivilDate civil(const QDate& d)
{
    return CivilDate(d.year(), d.month(), d.day());
}

QDate qdate(const CivilDate& d)
{
    const CivilDate::Parts p = d.parts();
    return QDate(p.year, p.month, p.day);
}

bool stepsByMonths(EventKind tip)
{
    // The kinds that step by months; their later pieces must start on the base's day of the month.
    return tip == EventKind::kMonthly || tip == EventKind::kYearly || tip == EventKind::kEveryNMonths;
}

// One rhythm cut into pieces around the dates it must leave out: each piece ends the day before a
// left-out date and the next starts at the following occurrence. False when a piece cannot start
// where the rhythm would (a month step from a day that was clamped) or the pieces grow too many.
bool splitAround(const Event& base, const std::set<QDate>& excluded, QList<Event>* pieces)
{
    EventRule rule;
    rule.first = civil(base.data);
    rule.tip = base.tip;
    rule.repetare = base.repetare;
    rule.hasEnd = base.are_sf;
    if (base.are_sf)
        rule.end = civil(base.data_sf);
    Event piece = base;
    // excluded is sorted, so pieces come out in date order. Dates before the current piece, after
    // the end, or not among the rhythm's own dates are passed over.
    for (const QDate& date : excluded) {
        if (date < piece.data || (base.are_sf && date > base.data_sf))
            continue;
        if (next_occurrence(rule, civil(date)) != civil(date))
            continue; // not one of its dates
        // A left-out date on the piece's own first day makes no empty piece; the piece only moves
        // on.
        if (date > piece.data) {
            Event before = piece;
            before.are_sf = true;
            before.data_sf = date.addDays(-1);
            pieces->append(before);
        }
        // The next piece starts at the first occurrence after the left-out date. If none is left
        // before the end, true is returned with the pieces so far and no tail piece.
        const CivilDate after = next_occurrence(rule, civil(date).add_days(1));
        if (!after.valid() || (base.are_sf && qdate(after) > base.data_sf))
            return true; // nothing of the rhythm is left
        piece.data = qdate(after);
        // A restart whose day of the month differs from the base's, say the 30th for a series
        // begun on the 31st, would shift the day that later months fall on. false sends the caller
        // to single dates instead.
        if (stepsByMonths(base.tip) && piece.data.day() != base.data.day())
            return false;
        // Too many pieces also returns false, which sends the caller to listing dates one by one.
        if (pieces->size() >= kIcsMaxPieces)
            return false;
    }
    pieces->append(piece);
    return true;
}

// One component read by libical on its own (its time zones are not needed: a time is kept on the
// day written in its zone).
IcalComponentPtr parseComponent(const QByteArray& bytes, const IcsComponentSpan& span)
{
    // Only the span's bytes are parsed. The kind libical finds must match the name the span was
    // cut with, otherwise the file is refused.
    const QByteArray text = bytes.mid(span.begin, span.end - span.begin);
    IcalComponentPtr c(icalparser_parse_string(text.constData()));
    if (!c || fromIcal(icalcomponent_kind_to_string(icalcomponent_isa(c.get()))) != span.name)
        throw Refusal{{"ics_err_stricat", QString()}};
    return c;
}

// Holds the file's bytes and spans and the database view by reference, so it must not outlive the
// values passed in. plan sets out_, and every plan* method appends rows through addRow.
class Planner {
public:
    Planner(const IcsDatabaseView& known, const QByteArray& bytes, const std::vector<IcsComponentSpan>& spans,
            QString defaultList, QString untitled)
        : known_(known), bytes_(bytes), spans_(spans), defaultList_(std::move(defaultList)),
          untitled_(std::move(untitled))
    {
    }

    void plan(std::vector<Item>& items, IcsImportPlan* out);

private:
    void planItem(const Item& item, const QList<QDate>& movedAway);
    void planEvent(const Item& item, icalcomponent* c, const IcsComponentLines& lines,
                   const QList<QDate>& movedAway);
    void planHoliday(const Item& item, icalcomponent* c, const IcsComponentLines& lines);
    // A birthday of our own export becomes its contact; false for any other component.
    bool planBirthday(const Item& item, icalcomponent* c, const IcsComponentLines& lines);
    void planTask(const Item& item, icalcomponent* c, const IcsComponentLines& lines);
    void planNote(const Item& item, icalcomponent* c, const IcsComponentLines& lines);
    void addRow(IcsImportRow row);
    QString nameOf(icalcomponent* c) const;
    bool present(const QString& uid) const { return known_.uids.contains(uid); }

    const IcsDatabaseView& known_;
    const QByteArray& bytes_;
    const std::vector<IcsComponentSpan>& spans_;
    QString defaultList_;
    QString untitled_;
    IcsImportPlan* out_ = nullptr;
    QSet<QString> holidayUids_; // the holidays of the file, which anchors may name
    // Shared by every expand call for the file, counting libical steps down from kIcsMaxFileSteps.
    qint64 budget_ = kIcsMaxFileSteps;
};

QString Planner::nameOf(icalcomponent* c) const
{
    const QString summary = textOf(c, ICAL_SUMMARY_PROPERTY).trimmed();
    return summary.isEmpty() ? untitled_ : summary;
}

void Planner::addRow(IcsImportRow row)
{
    // The cap counts rows, not components: an event split into pieces adds one row per piece. A
    // row that already has notes is counted once as converted.
    if (out_->rows.size() >= kIcsMaxRows)
        throw Refusal{{"ics_err_prea_multe_date", QString::number(kIcsMaxRows)}};
    if (!row.notes.isEmpty())
        ++out_->converted;
    out_->rows.append(std::move(row));
}

// Overrides of one UID that move an occurrence onto the date of another override, and that one on
// again, would have each occurrence both moved and kept: such a cycle is refused.
void refuseOverrideCycles(const QString& uid, const std::vector<const Item*>& overrides)
{
    // Two overrides with the same RECURRENCE-ID day are refused too.
    std::map<QDate, QDate> moves; // original date -> new date
    for (const Item* o : overrides) {
        const QDate to = o->start;
        if (moves.count(o->recurrenceDate))
            throw Refusal{{"ics_err_ciclu", uid}};
        moves[o->recurrenceDate] = to;
    }
    // Followed once per date (a walk stops at a date already followed), so the check costs no more
    // than the moves themselves.
    std::map<QDate, int> state; // 1 on the walk in progress, 2 followed before
    // With 1 May→2 May and 2 May→1 May, the walk marks 1 May and then 2 May, and comes back to 1
    // May while it is still marked 1, so the file is refused. A chain 1 May→2 May→3 May, where 3
    // May is no override, leaves the map and passes.
    for (const auto& [from, unused] : moves) {
        if (state[from])
            continue;
        std::vector<QDate> walk;
        QDate at = from;
        while (moves.count(at) && state[at] == 0) {
            state[at] = 1;
            walk.push_back(at);
            const QDate next = moves.at(at);
            if (next == at)
                break; // moved to its own date: no move at all
            at = next;
        }
        // The walk stopped on a date of its own walk: that is a cycle, unless the date moves to
        // itself.
        if (moves.count(at) && state[at] == 1 && moves.at(at) != at)
            throw Refusal{{"ics_err_ciclu", uid}};
        for (const QDate& date : walk)
            state[date] = 2;
    }
}

void Planner::plan(std::vector<Item>& items, IcsImportPlan* out)
{
    // Three passes: overrides are grouped by UID and checked for cycles, then each master is
    // planned once, then each override is planned under its own uid.
    out_ = out;
    QHash<QString, std::vector<const Item*>> overrides;
    QSet<QString> masters;
    for (const Item& item : items) {
        if (item.isOverride)
            overrides[item.uid].push_back(&item);
        else
            masters.insert(item.uid);
        if (item.holiday)
            holidayUids_.insert(item.uid);
    }
    for (auto it = overrides.cbegin(); it != overrides.cend(); ++it)
        refuseOverrideCycles(it.key(), it.value());

    QSet<QString> seen;
    QSet<QString> skippedMasters;
    for (const Item& item : items) {
        if (item.isOverride)
            continue;
        // A master whose UID is repeated in the file or already in the database is skipped, and so
        // are all its overrides through skippedMasters.
        if (seen.contains(item.uid) || present(item.uid)) {
            out_->skipped.append(item.name);
            skippedMasters.insert(item.uid);
            continue;
        }
        seen.insert(item.uid);
        QList<QDate> movedAway;
        // The days its overrides move away are left out of the master, since each override brings
        // its occurrence as a row of its own.
        for (const Item* o : overrides.value(item.uid))
            movedAway.append(o->recurrenceDate);
        planItem(item, movedAway);
    }
    for (const Item& item : items) {
        if (!item.isOverride)
            continue;
        // The override's uid is the master's uid, '#', and the RECURRENCE-ID day, e.g.
        // abc#20240501; present() finds it again on a second import.
        const QString uid = item.uid + QLatin1Char('#') + item.recurrenceText;
        if (skippedMasters.contains(item.uid) || seen.contains(uid) || present(uid)) {
            out_->skipped.append(item.name);
            continue;
        }
        seen.insert(uid);
        Item own = item;
        own.uid = uid;
        const qsizetype before = out_->rows.size();
        planItem(own, {});
        // Only when the master is in the file are the override's rows noted with the original day.
        // A row whose first note this is gets counted as converted here, since addRow counted only
        // rows that already had notes.
        if (masters.contains(item.uid))
            for (qsizetype i = before; i < out_->rows.size(); ++i) {
                out_->rows[i].notes.prepend({"ics_nota_mutat", isoDate(item.recurrenceDate)});
                if (out_->rows[i].notes.size() == 1)
                    ++out_->converted;
            }
    }
}

void Planner::planItem(const Item& item, const QList<QDate>& movedAway)
{
    // Parses only this component and refuses the file if libical flagged a modelled property. It
    // then dispatches VTODO to tasks, VJOURNAL to notes and a holiday item to holidays, tries a
    // birthday of our own export, and sends any other component to events.
    const IcsComponentSpan& span = spans_[item.span];
    const IcalComponentPtr c = parseComponent(bytes_, span);
    refuseDamagedValues(c.get(), span.name);
    const IcsComponentLines lines = ics_component_lines(bytes_, span);
    const icalcomponent_kind kind = icalcomponent_isa(c.get());
    if (kind == ICAL_VTODO_COMPONENT)
        planTask(item, c.get(), lines);
    else if (kind == ICAL_VJOURNAL_COMPONENT)
        planNote(item, c.get(), lines);
    else if (item.holiday)
        planHoliday(item, c.get(), lines);
    else if (!planBirthday(item, c.get(), lines))
        planEvent(item, c.get(), lines, movedAway);
}

void Planner::planEvent(const Item& item, icalcomponent* c, const IcsComponentLines& lines,
                        const QList<QDate>& movedAway)
{
    const QString name = nameOf(c);
    QString zone;
    const icaltimetype start = timeProperty(c, ICAL_DTSTART_PROPERTY, &zone);
    const QDate date = localDate(start);
    // A component with no valid start refuses the whole file, not just itself.
    if (!date.isValid())
        throw Refusal{{"ics_err_fara_data", name}};
    const Notice notice = noticeOf(c);

    IcsImportRow row;
    row.kind = CalendarItemKind::kEvent;
    row.uid = item.uid;
    row.extra = extraOf(lines, spans_[item.span].name, notice.alarmIndex);
    Event& base = row.event;
    base.denumire = name;
    const QString description = textOf(c, ICAL_DESCRIPTION_PROPERTY).trimmed();
    // An empty description is stored as "-", which the time block below treats as no description.
    base.descriere = description.isEmpty() ? QStringLiteral("-") : description;
    base.data = date;
    base.tip = EventKind::kOnce;
    // A notice above seven days is noted and stored as seven; no notice (-1) is stored as 0.
    if (notice.days > 7)
        row.notes.append({"ics_nota_alarma", QString::number(notice.days)});
    base.alarma = std::clamp(notice.days, 0, 7);

    // For a timed start, the local hour, the end hour when DTEND is timed, and the TZID (left out
    // for UTC, which is already converted) go in front of the description, e.g. "09:30–10:15"
    // followed by the zone.
    if (!start.is_date) {
        // The day is what Pinvara keeps; the hour goes where the user will read it.
        QString time = localDateTime(start).time().toString(QStringLiteral("HH:mm"));
        const icaltimetype finish = timeProperty(c, ICAL_DTEND_PROPERTY);
        if (!icaltime_is_null_time(finish) && !finish.is_date)
            time += QStringLiteral("–") + localDateTime(finish).time().toString(QStringLiteral("HH:mm"));
        const QString where = icaltime_is_utc(start) ? QString() : zone;
        const QString said = where.isEmpty() ? time : time + QLatin1Char(' ') + where;
        base.descriere =
            base.descriere == QLatin1String("-") ? said : said + QLatin1Char('\n') + base.descriere;
        row.notes.append({"ics_nota_ora", said + QStringLiteral(" → ") + isoDate(date)});
    }
    // Reached only when planBirthday declined the component, so a birthday not in our export's
    // form is kept as an event and noted.
    if (xValue(c, "X-PINVARA-KIND").toUpper() == QLatin1String("BIRTHDAY"))
        row.notes.append({"ics_nota_zi_nastere", QString()});

    // EXDATEs and the days that overrides moved away are left out alike.
    std::set<QDate> excluded;
    for (const QDate& d : datesOf(c, ICAL_EXDATE_PROPERTY))
        excluded.insert(d);
    for (const QDate& d : movedAway)
        excluded.insert(d);
    const QList<QDate> extraDates = datesOf(c, ICAL_RDATE_PROPERTY);
    const std::vector<icalrecurrencetype> rules = rulesOf(c);
    for (const icalrecurrencetype& rule : rules)
        refuseUnboundedRule(rule, name);

    QList<Event> events;
    const auto singles = [&](const QList<QDate>& dates) {
        for (const QDate& d : dates) {
            Event e = base;
            e.tip = EventKind::kOnce;
            e.data = d;
            events.append(e);
        }
    };

    // With no rule, an all-day DTEND is exclusive, so 1 to 4 July becomes a daily series 1..3
    // July, noted as three days. With RDATEs or left-out dates, only the start day is kept, unless
    // it is itself left out.
    if (rules.empty()) {
        const icaltimetype finish = timeProperty(c, ICAL_DTEND_PROPERTY);
        const QDate last =
            start.is_date && !icaltime_is_null_time(finish) ? localDate(finish).addDays(-1) : date;
        if (last > date && extraDates.isEmpty() && excluded.empty()) {
            // A stay of several days: every day until the last.
            Event e = base;
            e.tip = EventKind::kEveryNDays;
            e.repetare = 1;
            e.are_sf = true;
            e.data_sf = last;
            events.append(e);
            row.notes.append({"ics_nota_zile", QString::number(date.daysTo(last) + 1)});
        } else if (!excluded.count(date)) {
            events.append(base);
        }
    } else {
        // A single rule that rhythm_of_rule can express becomes one repeating event per first
        // date. Otherwise, or when a split fails, the dates are listed one by one.
        std::optional<IcsRhythm> rhythm;
        if (rules.size() == 1)
            rhythm = rhythm_of_rule(rules[0], date);
        bool faithful = rhythm.has_value();
        if (faithful) {
            const icalrecurrencetype& rule = rules[0];
            Event shape = base;
            shape.tip = rhythm->tip;
            shape.repetare = rhythm->repetare;
            // COUNT becomes an end date through lastOfCount, and the note shows both; UNTIL
            // becomes its local day.
            if (rule.count > 0) {
                shape.are_sf = true;
                shape.data_sf = lastOfCount(*rhythm, rule.count);
                row.notes.append(
                    {"ics_nota_count",
                     QStringLiteral("COUNT=%1 → %2").arg(rule.count).arg(isoDate(shape.data_sf))});
            } else if (!icaltime_is_null_time(rule.until)) {
                shape.are_sf = true;
                shape.data_sf = localDate(rule.until);
            }
            if (rhythm->firsts.size() > 1)
                row.notes.append({"ics_nota_zile_saptamana", QString::number(rhythm->firsts.size())});
            for (const QDate& first : rhythm->firsts) {
                Event e = shape;
                e.data = first;
                if (e.are_sf && e.data_sf < e.data)
                    continue; // this weekday never comes before the end
                if (!splitAround(e, excluded, &events)) {
                    faithful = false;
                    break;
                }
            }
            if (faithful && !excluded.empty())
                row.notes.append({"ics_nota_exdate", QString::number(excluded.size())});
        }
        // The fallback drops the notes of the repeating attempt but keeps those about the hour,
        // the alarm and the birthday, which still hold for single dates.
        if (!faithful) {
            events.clear();
            row.notes.removeIf([](const IcsText& t) {
                return t.key != QLatin1String("ics_nota_ora") && t.key != QLatin1String("ics_nota_alarma") &&
                       t.key != QLatin1String("ics_nota_zi_nastere");
            });
            bool complete = true;
            // At most kIcsMaxSingleEvents dates, none past the horizon. A cut list is noted with
            // its count and last date, or with the start when the list is empty.
            QList<QDate> dates = expand(rules, start, excluded, kIcsMaxSingleEvents, &complete, &budget_);
            singles(dates);
            QStringList texts;
            for (const icalrecurrencetype& rule : rules)
                texts.append(ruleText(rule));
            row.notes.append(
                {"ics_nota_desfasurat",
                 texts.join(QStringLiteral(", ")) + QStringLiteral(" → ") + QString::number(dates.size())});
            if (!complete)
                row.notes.append({"ics_nota_limitat", QString::number(dates.size()) + QStringLiteral(", ") +
                                                          isoDate(dates.isEmpty() ? date : dates.last())});
        }
    }
    // RDATE days are added as single events after the rule's events, in both branches.
    if (!extraDates.isEmpty()) {
        singles(extraDates);
        row.notes.append({"ics_nota_rdate", QString::number(extraDates.size())});
    }
    if (events.isEmpty()) {
        // Every date was left out: nothing happens, and the preview says so.
        row.notes.append({"ics_nota_nimic", QString()});
        // The row keeps the base event for the preview but is not added; its name goes to skipped.
        row.event = base;
        out_->skipped.append(name);
        return;
    }
    for (qsizetype i = 0; i < events.size(); ++i) {
        // The last piece takes the row itself: most components are one row, copied never.
        IcsImportRow piece = i + 1 == events.size() ? std::move(row) : row;
        piece.event = events[i];
        // Pieces after the first get uid#2, uid#3 and so on, so each row has a uid of its own.
        if (i > 0)
            piece.uid = item.uid + QLatin1Char('#') + QString::number(i + 1);
        addRow(std::move(piece));
    }
}

bool Planner::planBirthday(const Item& item, icalcomponent* c, const IcsComponentLines& lines)
{
    // An override, which carries recurrence text, is never read as a birthday.
    if (xValue(c, "X-PINVARA-KIND").toUpper() != QLatin1String("BIRTHDAY") || !item.recurrenceText.isEmpty())
        return false;
    const QString name = xValue(c, "X-PINVARA-NAME");
    const icaltimetype start = timeProperty(c, ICAL_DTSTART_PROPERTY);
    const std::vector<icalrecurrencetype> rules = rulesOf(c);
    // Only the form our export writes: an all-day yearly series; anything else stays an event.
    if (name.isEmpty() || !start.is_date || rules.size() != 1 || rules[0].freq != ICAL_YEARLY_RECURRENCE ||
        rules[0].interval > 1)
        return false;
    const QDate date = localDate(start);
    if (!date.isValid())
        return false;
    IcsImportRow row;
    row.kind = CalendarItemKind::kBirthday;
    row.uid = item.uid;
    const Notice notice = noticeOf(c);
    row.extra = extraOf(lines, spans_[item.span].name, notice.alarmIndex);
    IcsBirthday& contact = row.birthday;
    contact.name = name;
    // Kept in the leap year 2000, so that 29 February survives; a common year's start of a 29 February
    // birthday is said by its rule (BYMONTHDAY=28,29;BYSETPOS=-1).
    const bool leapDay = date.month() == 2 && date.day() == 28 && rules[0].by_set_pos[0] == -1;
    contact.day = QDate(2000, date.month(), leapDay ? 29 : date.day());
    bool known = false;
    const int year = xValue(c, "X-PINVARA-BIRTH-YEAR").toInt(&known);
    // An unknown or non-positive birth year is stored as "0".
    contact.year = known && year > 0 ? QString::number(year) : QStringLiteral("0");
    // The notice is capped at 366 days and counted back from the day in 2000: three days before 10
    // March gives 7 March 2000. With no notice, the field keeps its default.
    if (notice.days >= 0)
        contact.notice = contact.day.addDays(-std::min(notice.days, 366));
    addRow(std::move(row));
    return true;
}

void Planner::planHoliday(const Item& item, icalcomponent* c, const IcsComponentLines& lines)
{
    const QString name = nameOf(c);
    const icaltimetype start = timeProperty(c, ICAL_DTSTART_PROPERTY);
    const QDate date = localDate(start);
    if (!date.isValid())
        throw Refusal{{"ics_err_fara_data", name}};
    IcsImportRow row;
    row.kind = CalendarItemKind::kHoliday;
    row.uid = item.uid;
    row.extra = extraOf(lines, spans_[item.span].name, -1);
    const std::vector<icalrecurrencetype> rules = rulesOf(c);
    for (const icalrecurrencetype& rule : rules)
        refuseUnboundedRule(rule, name);
    const QList<QDate> extraDates = datesOf(c, ICAL_RDATE_PROPERTY);
    std::set<QDate> excluded;
    for (const QDate& d : datesOf(c, ICAL_EXDATE_PROPERTY))
        excluded.insert(d);

    // Our own rule, when it is there and whole, is the holiday exactly.
    const QString ruleText = xValue(c, kHolidayRuleProperty);
    // Our own rule wins when it parses. An anchored rule also needs its anchor, found either among
    // this file's holidays (linked after insertion through anchorUid) or among holidays already in
    // the database (linked by id now).
    if (!ruleText.isEmpty()) {
        if (std::optional<Holiday> own = parse_holiday_rule_text(ruleText)) {
            own->denumire = name;
            const bool anchored = holiday_kind(*own) == HolidayKind::kRule && own->t4 == kAnchorHoliday;
            const QString anchor = xValue(c, kHolidayAnchorProperty);
            bool anchorFound = !anchored;
            if (anchored && !anchor.isEmpty()) {
                if (holidayUids_.contains(anchor)) {
                    row.anchorUid = anchor;
                    anchorFound = true;
                } else if (const qint64 id = known_.holidayIds.value(anchor)) {
                    own->extra_t4_id = id;
                    anchorFound = true;
                }
            }
            // A rule not counted from another holiday must still give the component's own start: a
            // series changed by another program since our export follows the change, not our rule.
            if (anchorFound && !anchored && !(rules.empty() && extraDates.isEmpty())) {
                Holiday probe = *own;
                probe.id = 1;
                const QDate ours = HolidayRules(QList<Holiday>{probe}).date(1, date);
                anchorFound = ours == date;
            }
            if (anchorFound) {
                row.holiday = *own;
                addRow(std::move(row));
                return;
            } else if (anchored)
                row.notes.append({"ics_nota_ancora_lipsa", anchor});
        }
    }
    // Failing our rule, a single rule with no RDATE or EXDATE that holiday_of_rule understands
    // becomes a rule holiday.
    if (row.notes.isEmpty() && rules.size() == 1 && extraDates.isEmpty() && excluded.empty()) {
        if (std::optional<Holiday> rule = holiday_of_rule(rules[0], date)) {
            rule->denumire = name;
            row.holiday = *rule;
            addRow(std::move(row));
            return;
        }
    }
    // Any other form keeps its dates: a list per holiday, one date a year each.
    std::set<QDate> dates;
    bool complete = true;
    if (!rules.empty()) {
        for (const QDate& d : expand(rules, start, excluded, kIcsMaxSingleEvents, &complete, &budget_))
            dates.insert(d);
    } else if (!excluded.count(date)) {
        dates.insert(date);
    }
    for (const QDate& d : extraDates)
        dates.insert(d);
    if (row.notes.isEmpty() && !rules.empty())
        row.notes.append({"ics_nota_sarbatoare_lista", QString::number(dates.size())});
    if (!complete)
        row.notes.append({"ics_nota_limitat", QString::number(dates.size()) + QStringLiteral(", ") +
                                                  isoDate(dates.empty() ? date : *dates.rbegin())});
    // A year with two dates needs a second list, since a list holds one date a year.
    std::vector<HolidayDateTable> tables;
    // perYear counts the dates seen in each year, so the n-th date of a year goes into the n-th
    // list. 1 Jan and 1 Jul 2024 plus 1 Jan 2025 give two lists: the first holds both January
    // dates, the second 1 Jul 2024.
    QHash<int, int> perYear;
    for (const QDate& d : dates) {
        const int index = perYear[d.year()]++;
        if (index >= int(tables.size()))
            tables.emplace_back();
        tables[std::size_t(index)].add(d);
    }
    if (tables.size() > 1)
        row.notes.append({"ics_nota_sarbatori_multe", QString::number(tables.size())});
    // Each list is a holiday row of its own; later ones get uid#2 and on.
    for (std::size_t i = 0; i < tables.size(); ++i) {
        IcsImportRow piece = row;
        piece.holiday = Holiday{};
        piece.holiday.denumire = name;
        piece.holiday.tip = stored_holiday_kind(HolidayKind::kDateList);
        piece.holiday.random = tables[i].toRandom();
        if (i > 0)
            piece.uid = item.uid + QLatin1Char('#') + QString::number(i + 1);
        addRow(std::move(piece));
    }
}

void Planner::planTask(const Item& item, icalcomponent* c, const IcsComponentLines& lines)
{
    IcsImportRow row;
    row.kind = CalendarItemKind::kTask;
    row.uid = item.uid;
    // An alarm makes the task a reminded one; our own export says which kind of reminder.
    const Notice notice = noticeOf(c);
    row.extra = extraOf(lines, spans_[item.span].name, notice.alarmIndex);
    Task& t = row.task;
    t.nume = nameOf(c);
    // alert_task is set only when a notice exists: X-PINVARA-ALERT when it is between 1 and 99,
    // otherwise 1.
    if (notice.days >= 0) {
        bool ok = false;
        const int alert = xValue(c, "X-PINVARA-ALERT").toInt(&ok);
        t.alert_task = ok && alert > 0 && alert < 100 ? alert : 1;
    }
    switch (icalcomponent_get_status(c)) {
    case ICAL_STATUS_INPROCESS:
        t.status = 2;
        break;
    case ICAL_STATUS_COMPLETED:
        t.status = 3;
        break;
    case ICAL_STATUS_CANCELLED:
        t.status = 5;
        break;
    default:
        // iCalendar has no "delayed": our own export says it beside NEEDS-ACTION.
        t.status = xValue(c, "X-PINVARA-STATUS").toUpper() == QLatin1String("DELAYED") ? 4 : 1;
    }
    // PERCENT-COMPLETE is clamped to 0..100; a completed task without it counts as 100.
    if (icalproperty* p = icalcomponent_get_first_property(c, ICAL_PERCENTCOMPLETE_PROPERTY))
        t.completed = std::clamp(icalproperty_get_percentcomplete(p), 0, 100);
    else if (t.status == 3)
        t.completed = 100;
    if (icalproperty* p = icalcomponent_get_first_property(c, ICAL_COMPLETED_PROPERTY))
        t.ultima_data = localDate(icalproperty_get_completed(p));
    const QString list = firstCategory(lines);
    t.nume_lista = list.isEmpty() ? defaultList_ : list;
    // The task's date comes from DTSTART, then DTSTAMP, then the present moment.
    QDateTime when = localDateTime(timeProperty(c, ICAL_DTSTART_PROPERTY));
    if (!when.isValid())
        when = localDateTime(timeProperty(c, ICAL_DTSTAMP_PROPERTY));
    t.datainreg = when.isValid() ? when : appClock().now();
    const std::vector<icalrecurrencetype> rules = rulesOf(c);
    for (const icalrecurrencetype& rule : rules)
        refuseUnboundedRule(rule, t.nume);
    if (!rules.empty()) {
        const icalrecurrencetype& rule = rules[0];
        // Indexed by libical's frequency, where secondly, minutely and hourly give no period (0)
        // and daily to yearly give 1 to 4. Any value outside the table also gives 0.
        const int periods[] = {0, 0, 0, 1, 2, 3, 4}; // by libical's frequency: secondly .. yearly
        const int freq = int(rule.freq);
        const int period = freq >= 0 && freq < 7 ? periods[freq] : 0;
        // Only the first rule is used. plain means a single daily-to-yearly rule with no interval,
        // end, BYDAY, BYMONTHDAY or BYMONTH. A rule that is not plain still sets its period when
        // it has one, and it is noted with the rule's text.
        const bool plain = rules.size() == 1 && period > 0 && rule.interval <= 1 && rule.count == 0 &&
                           icaltime_is_null_time(rule.until) && rule.by_day[0] == ICAL_RECURRENCE_ARRAY_MAX &&
                           rule.by_month_day[0] == ICAL_RECURRENCE_ARRAY_MAX &&
                           rule.by_month[0] == ICAL_RECURRENCE_ARRAY_MAX;
        if (period > 0) {
            t.repetare = true;
            t.tip_repetare = period;
            // The repetition counts from the task's date chosen above.
            t.zi_repetare = t.datainreg.date();
        }
        if (!plain)
            row.notes.append({"ics_nota_sarcina_ritm", ruleText(rule)});
    }
    addRow(std::move(row));
}

void Planner::planNote(const Item& item, icalcomponent* c, const IcsComponentLines& lines)
{
    IcsImportRow row;
    row.kind = CalendarItemKind::kNote;
    row.uid = item.uid;
    row.extra = extraOf(lines, spans_[item.span].name, -1);
    row.note.titlu = nameOf(c);
    QStringList texts;
    // Several DESCRIPTIONs are joined with blank lines between them.
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_DESCRIPTION_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_DESCRIPTION_PROPERTY))
        texts.append(fromIcal(icalproperty_get_description(p)));
    row.note.textnota = texts.join(QStringLiteral("\n\n"));
    QDateTime when = localDateTime(timeProperty(c, ICAL_DTSTART_PROPERTY));
    if (!when.isValid())
        when = localDateTime(timeProperty(c, ICAL_DTSTAMP_PROPERTY));
    row.note.datainreg = when.isValid() ? when : appClock().now();
    addRow(std::move(row));
}

// A component without UID still needs one to be found again: the hash of its own text.
QString derivedUid(const QByteArray& text)
{
    // SHA-1 of the component's bytes in hex, plus a fixed suffix. The same text gives the same uid
    // on every import, so a second import skips it as present.
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex()) +
           QStringLiteral("@ics-import");
}

} // namespace

QString IcsImportRow::name() const
{
    switch (kind) {
    case CalendarItemKind::kHoliday:
        return holiday.denumire;
    case CalendarItemKind::kTask:
        return task.nume;
    case CalendarItemKind::kNote:
        return note.titlu;
    case CalendarItemKind::kBirthday:
        return birthday.name;
    default:
        return event.denumire;
    }
}

// A holiday shows its fixed day or the first of its listed dates; other holiday kinds have no
// single date. A birthday with a known year shows its day in that year, otherwise its day in 2000.
QDate IcsImportRow::date() const
{
    switch (kind) {
    case CalendarItemKind::kHoliday: {
        if (holiday_kind(holiday) == HolidayKind::kFixedDay)
            return holiday.data;
        if (holiday_kind(holiday) == HolidayKind::kDateList) {
            const QList<QDate> dates = HolidayDateTable::fromRandom(holiday.random).dates();
            return dates.isEmpty() ? QDate() : dates.first();
        }
        return {};
    }
    case CalendarItemKind::kTask:
        return task.datainreg.date();
    case CalendarItemKind::kNote:
        return note.datainreg.date();
    case CalendarItemKind::kBirthday: {
        bool known = false;
        const int year = birthday.year.toInt(&known);
        return known && year > 0 ? QDate(year, birthday.day.month(), birthday.day.day()) : birthday.day;
    }
    default:
        return event.data;
    }
}

// Every present UID, and for holidays the row id by UID, which the anchors of imported holidays
// look up.
IcsDatabaseView read_ics_database_view(Database& db)
{
    IcsDatabaseView view;
    const QList<CalendarIdentity> identities = present_calendar_identities(db);
    view.uids.reserve(identities.size());
    for (const CalendarIdentity& identity : identities) {
        view.uids.insert(identity.uid);
        if (identity.kind == CalendarItemKind::kHoliday)
            view.holidayIds.insert(identity.uid, identity.rowId);
    }
    return view;
}

IcsImportPlan plan_ics_import(Database& db, const QByteArray& bytes, const QString& defaultList,
                              const QString& untitled)
{
    return plan_ics_import(read_ics_database_view(db), bytes, defaultList, untitled);
}

IcsImportPlan plan_ics_import(const IcsDatabaseView& known, const QByteArray& bytes,
                              const QString& defaultList, const QString& untitled)
{
    IcsImportPlan plan;
    // check_ics_text runs first, and its error ends the plan before anything is parsed.
    plan.error = check_ics_text(bytes);
    if (!plan.error.isEmpty())
        return plan;
    const std::vector<IcsComponentSpan> spans = ics_component_spans(bytes);
    std::vector<Item> items;
    items.reserve(spans.size());
    try {
        for (std::size_t i = 0; i < spans.size(); ++i) {
            const IcsComponentSpan& span = spans[i];
            if (span.end <= span.begin)
                throw Refusal{{"ics_err_stricat", QString()}};
            const IcsComponentHead head = ics_component_head(bytes, span);
            Item item;
            item.span = i;
            item.uid = head.uid;
            if (item.uid.isEmpty())
                item.uid = derivedUid(bytes.mid(span.begin, span.end - span.begin));
            item.name = head.summary.isEmpty() ? untitled : head.summary;
            // Only a VEVENT whose head kind is HOLIDAY is planned as a holiday.
            item.holiday = span.name == QLatin1String("VEVENT") && head.kind == QLatin1String("HOLIDAY");
            // The start taken from the head is what refuseOverrideCycles uses as an override's new
            // day.
            item.start = localDate(icaltime_from_string(head.dtstart.constData()));
            // A change of every later occurrence would need the rule cut and a second one begun with
            // the changed fields; refused rather than kept as one moved day.
            if (head.thisAndFuture)
                throw Refusal{{"ics_err_range", item.name}};
            if (!head.recurrenceId.isEmpty()) {
                const icaltimetype t = icaltime_from_string(head.recurrenceId.constData());
                // A RECURRENCE-ID that does not parse leaves the item a master with empty
                // recurrence text.
                item.isOverride = !icaltime_is_null_time(t);
                item.recurrenceDate = localDate(t);
                item.recurrenceText = item.recurrenceDate.toString(QStringLiteral("yyyyMMdd"));
            }
            items.push_back(std::move(item));
        }
        Planner planner(known, bytes, spans, defaultList, untitled);
        planner.plan(items, &plan);
    } catch (const Refusal& refusal) {
        plan = IcsImportPlan{};
        plan.error = refusal.text;
    }
    return plan;
}

namespace {

Contact contactOf(const IcsBirthday& birthday)
{
    Contact contact;
    contact.nume = birthday.name;
    contact.data = birthday.day;
    contact.an = birthday.year;
    contact.aniversare = true;
    contact.alarma = birthday.notice;
    return contact;
}

} // namespace

IcsImportResult apply_ics_import(Database& db, const IcsImportPlan& plan,
                                 const std::function<void(int done, int total)>& progress)
{
    IcsImportResult result;
    // A plan with an error writes nothing and passes the error on.
    if (!plan.error.isEmpty()) {
        result.error = plan.error;
        return result;
    }
    try {
        // Inserts, identities and anchor links all happen inside one transaction that is committed
        // only at the end. A DatabaseError on the way leaves the result not ok, carrying the
        // error.
        Transaction transaction(db);
        QHash<QString, qint64> holidays;
        QList<std::pair<qint64, const IcsImportRow*>> anchored;
        QList<CalendarIdentity> identities;
        identities.reserve(plan.rows.size());
        const int total = int(plan.rows.size());
        int done = 0;
        const auto tick = [&] {
            ++done;
            if (progress)
                progress(done, total);
        };
        // Events, by far the most rows, go in with one prepared statement.
        QList<Event> events;
        for (const IcsImportRow& row : plan.rows)
            if (row.kind == CalendarItemKind::kEvent)
                events.append(row.event);
        const QList<qint64> eventIds = insert_events(db, events);
        // The loop takes the event ids in the order the events were collected, one per event row.
        qsizetype nextEvent = 0;
        for (const IcsImportRow& row : plan.rows) {
            qint64 id = 0;
            switch (row.kind) {
            case CalendarItemKind::kHoliday:
                id = insert_holiday(db, row.holiday);
                holidays.insert(row.uid, id);
                if (!row.anchorUid.isEmpty())
                    anchored.append({id, &row});
                break;
            case CalendarItemKind::kTask:
                id = insert_task(db, row.task);
                break;
            case CalendarItemKind::kNote:
                id = insert_note(db, row.note);
                break;
            case CalendarItemKind::kBirthday:
                id = insert_contact(db, contactOf(row.birthday));
                break;
            default:
                id = eventIds[nextEvent++];
                break;
            }
            identities.append({row.kind, id, row.uid, row.extra});
            tick();
        }
        // Identities are added in one call, after every row has its id.
        add_calendar_identities(db, identities);
        // Anchors are linked once every holiday of the file has its id.
        for (const auto& [id, row] : anchored) {
            // The anchor is looked up first among this file's holidays, then by UID in the
            // database; it stays 0 when neither has it.
            qint64 anchor = holidays.value(row->anchorUid);
            if (!anchor)
                if (const auto identity = find_calendar_uid(db, row->anchorUid))
                    anchor = identity->rowId;
            Holiday h = row->holiday;
            h.id = id;
            h.extra_t4_id = anchor;
            update_holiday(db, h);
        }
        transaction.commit();
        result.ok = true;
        // Counts the rows written, each piece of a split event or holiday included.
        result.added = done;
    } catch (const DatabaseError& error) {
        result.error = {"ics_err_baza", QString::fromUtf8(error.what())};
    }
    return result;
}

QString ics_text(const IcsText& t, const std::function<QString(const QString&, const QString&)>& render)
{
    return render(t.key, t.value);
}

} // namespace pinvara
