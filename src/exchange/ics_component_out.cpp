/*
 * Builds the iCalendar text of the export on top of libical. The add_* helpers each attach one
 * property, or a display alarm, to a component. component_text serialises a component and slips
 * pre-made lines in before its END line: kept imported lines from unmodelled_lines and lines from
 * one_category_line, each refolded by folded_line. calendar_head and calendar_tail frame the file
 * so that components can be streamed between them. calendar_head uses calendar_tail's text to cut
 * the closing line off its own serialisation, so the two must stay in step.
 */
#include "ics_component_out.h"

#include "core/version.h"

#include <QList>

#include <algorithm>

namespace pinvara {

namespace {

// Starting from libical's null date marks the value as a date, so it is written with VALUE=DATE.
// Only the year, month and day are copied.
icaltimetype dateValue(const QDate& date)
{
    icaltimetype time = icaltime_null_date();
    time.year = date.year();
    time.month = date.month();
    time.day = date.day();
    return time;
}

// The null period leaves the time as the RDATE's value, so a single date is written rather than a
// period.
icaldatetimeperiodtype datePeriod(const QDate& date)
{
    icaldatetimeperiodtype value{};
    value.time = dateValue(date);
    value.period = icalperiodtype_null_period();
    return value;
}

// Copies a buffer that libical handed over to the caller into a QByteArray, then frees it. Use it
// only with such caller-owned buffers.
QByteArray takeText(char* text)
{
    QByteArray bytes(text);
    icalmemory_free_buffer(text);
    return bytes;
}

} // namespace

void add_start_date(icalcomponent* component, const QDate& date)
{
    icalcomponent_add_property(component, icalproperty_new_dtstart(dateValue(date)));
}

void add_start_time(icalcomponent* component, const QDateTime& moment)
{
    // No zone is set, so the time is written floating. Seconds are kept and milliseconds are
    // dropped.
    icaltimetype time = icaltime_null_time();
    time.year = moment.date().year();
    time.month = moment.date().month();
    time.day = moment.date().day();
    time.hour = moment.time().hour();
    time.minute = moment.time().minute();
    time.second = moment.time().second();
    icalcomponent_add_property(component, icalproperty_new_dtstart(time));
}

void add_extra_date(icalcomponent* component, const QDate& date)
{
    icalcomponent_add_property(component, icalproperty_new_rdate(datePeriod(date)));
}

void add_excluded_date(icalcomponent* component, const QDate& date)
{
    icalcomponent_add_property(component, icalproperty_new_exdate(dateValue(date)));
}

bool add_rrule(icalcomponent* component, const QString& rule)
{
    if (rule.isEmpty())
        return true;
    // A text that libical cannot read comes back with no frequency; the function then returns
    // false and adds no property.
    const icalrecurrencetype recurrence = icalrecurrencetype_from_string(rule.toLatin1().constData());
    if (recurrence.freq == ICAL_NO_RECURRENCE)
        return false;
    icalcomponent_add_property(component, icalproperty_new_rrule(recurrence));
    return true;
}

void add_x_property(icalcomponent* component, const char* name, const QString& value)
{
    // The value goes in as UTF-8, and the X- name is set on the new property before it is added.
    icalproperty* property = icalproperty_new_x(value.toUtf8().constData());
    icalproperty_set_x_name(property, name);
    icalcomponent_add_property(component, property);
}

void add_day_alarm(icalcomponent* component, int days, const QString& description)
{
    icalcomponent* alarm = icalcomponent_new_valarm();
    icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    icalcomponent_add_property(alarm, icalproperty_new_description(description.toUtf8().constData()));
    icaltriggertype trigger{};
    trigger.time = icaltime_null_time();
    trigger.duration = icaldurationtype_null_duration();
    // Whole days, written as days (-P7D rather than -P1W) as the notice is chosen.
    trigger.duration.is_neg = days > 0 ? 1 : 0;
    trigger.duration.days = static_cast<unsigned int>(days > 0 ? days : 0);
    icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
    icalcomponent_add_component(component, alarm);
}

namespace {

// The longest content line in octets, not counting its CRLF.
constexpr qsizetype kFoldAt = 75;

// Whether libical reads the text as one component without a note of something it could not read.
bool readsCleanly(const QByteArray& text)
{
    // libical records what it cannot read as error properties inside the tree; any such property
    // rejects the text.
    const IcalComponentPtr parsed(icalparser_parse_string(text.constData()));
    if (!parsed)
        return false;
    return icalcomponent_count_errors(parsed.get()) == 0;
}

QByteArray wrapped(const QByteArray& lines, const char* componentName)
{
    return QByteArray("BEGIN:") + componentName + "\r\n" + lines + "END:" + componentName + "\r\n";
}

} // namespace

QByteArray unmodelled_lines(const QString& extra, const char* componentName)
{
    if (extra.trimmed().isEmpty())
        return {};
    // A unit is a line, or a subcomponent from its BEGIN to its END.
    QList<QByteArray> units;
    // open collects the lines of the unit being read; depth counts the BEGIN lines not yet closed.
    QByteArray open;
    int depth = 0;
    for (QByteArray line : extra.toUtf8().split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        const QByteArray upper = line.toUpper();
        // BEGIN is counted before its line is added and END after, so a whole subcomponent stays
        // in open until its END brings depth back to 0.
        if (upper.startsWith("BEGIN:"))
            ++depth;
        open += line + "\r\n";
        if (upper.startsWith("END:"))
            --depth;
        // At depth 0 the unit is complete. Example: "X-A:1", "BEGIN:VALARM", "ACTION:DISPLAY",
        // "END:VALARM" give two units, X-A:1 and the three alarm lines together. A stray END
        // drives depth negative, which drops what was collected. A BEGIN that is never closed is
        // never kept.
        if (depth <= 0) {
            if (depth == 0)
                units.append(open);
            open.clear();
            depth = 0;
        }
    }
    QByteArray kept;
    for (const QByteArray& unit : units) {
        // Each unit is tested alone inside an empty component of the given name, so one unreadable
        // unit costs only itself. Units are kept in their original order.
        if (readsCleanly(wrapped(unit, componentName)))
            kept += unit;
    }
    return kept;
}

QByteArray one_category_line(const QString& category)
{
    // Backslashes are escaped first, so the backslashes added for ';', ',' and newlines are not
    // doubled. Example: "Home, work" gives CATEGORIES:Home\, work. CR is removed and LF becomes
    // \n.
    QString text = category;
    text.remove('\r');
    text.replace('\\', QStringLiteral("\\\\"))
        .replace(';', QStringLiteral("\\;"))
        .replace(',', QStringLiteral("\\,"))
        .replace('\n', QStringLiteral("\\n"));
    // The line is returned unfolded; component_text folds it when it inserts it.
    return "CATEGORIES:" + text.toUtf8() + "\r\n";
}

QByteArray folded_line(const QByteArray& line)
{
    if (line.size() <= kFoldAt)
        return line + "\r\n";
    QByteArray out;
    qsizetype at = 0;
    // Every line after the first starts with a space that counts towards 75, so it carries 74
    // octets. Example: 80 ASCII octets give 75, then a space and 5.
    qsizetype room = kFoldAt; // the first line; a continuation line gives one octet to its blank
    while (at < line.size()) {
        qsizetype end = std::min(line.size(), at + room);
        // Back to the first octet of a character (never a UTF-8 continuation octet 10xxxxxx).
        while (end < line.size() && end > at + 1 && (uchar(line[end]) & 0xC0) == 0x80)
            --end;
        if (at > 0)
            out += ' ';
        out += line.mid(at, end - at) + "\r\n";
        at = end;
        room = kFoldAt - 1;
    }
    return out;
}

QByteArray component_text(icalcomponent* component, const QByteArray& ownLines)
{
    QByteArray text = takeText(icalcomponent_as_ical_string_r(component));
    if (ownLines.isEmpty())
        return text;
    QByteArray folded;
    for (const QByteArray& line : ownLines.split('\n')) {
        // Each own line loses its CR, empty lines are dropped, and the rest are refolded, since
        // they arrive unfolded.
        const QByteArray content = line.endsWith('\r') ? line.chopped(1) : line;
        if (!content.isEmpty())
            folded += folded_line(content);
    }
    // libical's text ends with END:<kind> and CRLF, so the folded lines go in just before that
    // last line.
    const QByteArray end =
        QByteArray("END:") + icalcomponent_kind_to_string(icalcomponent_isa(component)) + "\r\n";
    text.insert(text.size() - end.size(), folded);
    return text;
}

QByteArray calendar_head()
{
    const IcalComponentPtr calendar(icalcomponent_new_vcalendar());
    const QByteArray prodid = "-//Pinvara//Pinvara " + app_version().toUtf8() + "//EN";
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid(prodid.constData()));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    // Cutting off calendar_tail leaves the text ending after the VERSION line, ready for the
    // components.
    QByteArray text = component_text(calendar.get());
    // The components are written between the head and the closing line as they are made, so
    // that a large export never holds the whole calendar as objects.
    text.chop(calendar_tail().size());
    return text;
}

QByteArray calendar_tail()
{
    return QByteArrayLiteral("END:VCALENDAR\r\n");
}

} // namespace pinvara
