/*
 * Gives gtest field-by-field printers for the record types. Each PrintTo writes the type name,
 * then " field=value" for each member through PINVARA_FIELD. print_detail::text turns each value
 * into text, with the overload chosen by the type of the field. Null strings and invalid dates get
 * their own markers, so they cannot be mistaken for empty values.
 */
#pragma once

// Readable failure messages for the records: field by field instead of the bytes of the object.

#include "records/contact.h"
#include "records/contact_custom_field.h"
#include "records/contact_group.h"
#include "records/event.h"
#include "records/holiday.h"
#include "records/note.h"
#include "records/task.h"
#include "records/upcoming_row.h"
#include "records/usage_time.h"

#include <QDateTime>

#include <ostream>

// Quotes the text, but unlike print_detail::text it does not mark a null string.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* os)
{
    *os << '{';
    for (const QString& text : texts)
        *os << " \"" << text.toStdString() << '"';
    *os << " }";
}

namespace pinvara {

namespace print_detail {
inline std::string text(const QString& value)
{
    // A null string prints as (null), so it is told apart from an empty "".
    return value.isNull() ? std::string("(null)") : '"' + value.toStdString() + '"';
}
inline std::string text(const QDate& value)
{
    // Valid dates print as ISO yyyy-MM-dd.
    return value.isValid() ? value.toString(Qt::ISODate).toStdString() : std::string("(no date)");
}
inline std::string text(const QDateTime& value)
{
    return value.isValid() ? value.toString(Qt::ISODate).toStdString() : std::string("(no time)");
}
// Catches the numeric and bool fields; a bool goes through the int overload of std::to_string and
// prints as 1 or 0.
template <typename T> std::string text(const T& value)
{
    return std::to_string(value);
}
inline std::string text(EventKind value)
{
    // The kind prints as its stored number; for example, kOnce prints as "kind 6".
    return "kind " + std::to_string(stored_event_kind(value));
}
} // namespace print_detail

// The literals " ", #field and "=" join into one string, so PINVARA_FIELD(c, id) adds " id="
// followed by the value, and calls chain after the leading type name.
#define PINVARA_FIELD(record, field) << " " #field "=" << print_detail::text(record.field)

inline void PrintTo(const Contact& c, std::ostream* os)
{
    *os << "Contact" PINVARA_FIELD(c, id) PINVARA_FIELD(c, nume) PINVARA_FIELD(c, data) PINVARA_FIELD(c, an)
            PINVARA_FIELD(c, aniversare) PINVARA_FIELD(c, alarma) PINVARA_FIELD(c, adresa)
                PINVARA_FIELD(c, telefon) PINVARA_FIELD(c, mobil) PINVARA_FIELD(c, tel_servici)
                    PINVARA_FIELD(c, mail) PINVARA_FIELD(c, im_yahoo) PINVARA_FIELD(c, im_msn)
                        PINVARA_FIELD(c, im_icq) PINVARA_FIELD(c, im_aim) PINVARA_FIELD(c, custom1)
                            PINVARA_FIELD(c, detalii) PINVARA_FIELD(c, tip_contact) PINVARA_FIELD(c, poza)
                                PINVARA_FIELD(c, fisiere);
}

inline void PrintTo(const ContactGroup& g, std::ostream* os)
{
    *os << "ContactGroup" PINVARA_FIELD(g, id) PINVARA_FIELD(g, tx) PINVARA_FIELD(g, culoare);
}

inline void PrintTo(const ContactCustomField& f, std::ostream* os)
{
    *os << "ContactCustomField" PINVARA_FIELD(f, custom1_enable) PINVARA_FIELD(f, custom1)
            PINVARA_FIELD(f, custom1_replace) PINVARA_FIELD(f, custom1_afis)
                PINVARA_FIELD(f, custom1_show_nn);
}

inline void PrintTo(const Holiday& h, std::ostream* os)
{
    *os << "Holiday" PINVARA_FIELD(h, id) PINVARA_FIELD(h, denumire) PINVARA_FIELD(h, data)
            PINVARA_FIELD(h, tip) PINVARA_FIELD(h, t1) PINVARA_FIELD(h, t2) PINVARA_FIELD(h, t3)
                PINVARA_FIELD(h, t4) PINVARA_FIELD(h, t5) PINVARA_FIELD(h, extra_t1)
                    PINVARA_FIELD(h, extra_t5) PINVARA_FIELD(h, extra_t4_id) PINVARA_FIELD(h, extra_t4_data)
                        PINVARA_FIELD(h, random);
}

inline void PrintTo(const Event& e, std::ostream* os)
{
    *os << "Event" PINVARA_FIELD(e, id) PINVARA_FIELD(e, denumire) PINVARA_FIELD(e, data)
            PINVARA_FIELD(e, tip) PINVARA_FIELD(e, repetare) PINVARA_FIELD(e, descriere)
                PINVARA_FIELD(e, alarma) PINVARA_FIELD(e, data_sf) PINVARA_FIELD(e, are_sf);
}

inline void PrintTo(const Task& t, std::ostream* os)
{
    *os << "Task" PINVARA_FIELD(t, id) PINVARA_FIELD(t, nume) PINVARA_FIELD(t, status)
            PINVARA_FIELD(t, datainreg) PINVARA_FIELD(t, nume_lista) PINVARA_FIELD(t, repetare)
                PINVARA_FIELD(t, tip_repetare) PINVARA_FIELD(t, afiseaza) PINVARA_FIELD(t, alert_task)
                    PINVARA_FIELD(t, tot_repetari) PINVARA_FIELD(t, tot_rezolvari)
                        PINVARA_FIELD(t, ultima_data) PINVARA_FIELD(t, completed);
}

inline void PrintTo(const TaskListEntry& t, std::ostream* os)
{
    *os << "TaskListEntry" PINVARA_FIELD(t, id) PINVARA_FIELD(t, nume) PINVARA_FIELD(t, status)
            PINVARA_FIELD(t, completed) PINVARA_FIELD(t, ultima_data) PINVARA_FIELD(t, alert_task)
                PINVARA_FIELD(t, repetare) PINVARA_FIELD(t, nume_lista);
}

inline void PrintTo(const Note& n, std::ostream* os)
{
    *os << "Note" PINVARA_FIELD(n, id) PINVARA_FIELD(n, titlu) PINVARA_FIELD(n, textnota)
            PINVARA_FIELD(n, datainreg);
}

inline void PrintTo(const NoteListEntry& n, std::ostream* os)
{
    *os << "NoteListEntry" PINVARA_FIELD(n, id) PINVARA_FIELD(n, titlu) PINVARA_FIELD(n, length)
            PINVARA_FIELD(n, created);
}

inline void PrintTo(const ContactListEntry& c, std::ostream* os)
{
    *os << "ContactListEntry" PINVARA_FIELD(c, id) PINVARA_FIELD(c, nume) PINVARA_FIELD(c, tip_contact)
            PINVARA_FIELD(c, telefon) PINVARA_FIELD(c, mobil) PINVARA_FIELD(c, tel_servici)
                PINVARA_FIELD(c, mail) PINVARA_FIELD(c, adresa);
}

inline void PrintTo(const ContactBirthday& c, std::ostream* os)
{
    *os << "ContactBirthday" PINVARA_FIELD(c, id) PINVARA_FIELD(c, nume) PINVARA_FIELD(c, data)
            PINVARA_FIELD(c, an);
}

inline void PrintTo(const UsageDay& u, std::ostream* os)
{
    *os << "UsageDay" PINVARA_FIELD(u, data) PINVARA_FIELD(u, timp) PINVARA_FIELD(u, activ);
}

#undef PINVARA_FIELD

} // namespace pinvara
