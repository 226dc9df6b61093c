#include "ics_component_out.h"

#include "core/version.h"

namespace pinvara {

namespace {

icaltimetype dateValue(const QDate& date)
{
    icaltimetype time = icaltime_null_date();
    time.year = date.year();
    time.month = date.month();
    time.day = date.day();
    return time;
}

icaldatetimeperiodtype datePeriod(const QDate& date)
{
    icaldatetimeperiodtype value{};
    value.time = dateValue(date);
    value.period = icalperiodtype_null_period();
    return value;
}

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
    const icalrecurrencetype recurrence = icalrecurrencetype_from_string(rule.toLatin1().constData());
    if (recurrence.freq == ICAL_NO_RECURRENCE)
        return false;
    icalcomponent_add_property(component, icalproperty_new_rrule(recurrence));
    return true;
}

void add_x_property(icalcomponent* component, const char* name, const QString& value)
{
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

void add_unmodelled_lines(icalcomponent* component, const QString& extra)
{
    if (extra.trimmed().isEmpty())
        return;
    const QByteArray name = icalcomponent_kind_to_string(icalcomponent_isa(component));
    QByteArray text = "BEGIN:" + name + "\r\n" + extra.toUtf8();
    if (!text.endsWith('\n'))
        text += "\r\n";
    text += "END:" + name + "\r\n";
    const IcalComponentPtr parsed(icalparser_parse_string(text.constData()));
    if (!parsed)
        return;
    while (icalproperty* property = icalcomponent_get_first_property(parsed.get(), ICAL_ANY_PROPERTY)) {
        icalcomponent_remove_property(parsed.get(), property);
        // libical's notes on what it could not read are its own, not the imported component's.
        if (icalproperty_isa(property) == ICAL_XLICERROR_PROPERTY)
            icalproperty_free(property);
        else
            icalcomponent_add_property(component, property);
    }
    while (icalcomponent* inner = icalcomponent_get_first_component(parsed.get(), ICAL_ANY_COMPONENT)) {
        icalcomponent_remove_component(parsed.get(), inner);
        icalcomponent_add_component(component, inner);
    }
}

QByteArray component_text(icalcomponent* component)
{
    return takeText(icalcomponent_as_ical_string_r(component));
}

QByteArray calendar_head()
{
    const IcalComponentPtr calendar(icalcomponent_new_vcalendar());
    const QByteArray prodid = "-//Pinvara//Pinvara " + app_version().toUtf8() + "//EN";
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid(prodid.constData()));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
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
