/*
 * Turns an event's kind, first date and interval into the language texts that say how it repeats.
 * There is a long sentence for the editor and details panel, and a short form for the events list
 * column. Both switch over the kinds and fill the text's "*" through text_cu_numar with the
 * weekday name, the day of month, the day and month, or the interval.
 */
#include "event_rhythm.h"

#include "core/language.h"
#include "dates.h"

namespace pinvara {

QString event_rhythm_sentence(EventKind tip, const QDate& first, int repetare)
{
    // Weekly and yearly use only the weekday or the day and month of first, so the year of the
    // first date never changes the sentence; repetare is read only by the three interval kinds.
    switch (tip) {
    case EventKind::kWeekly:
        return text_cu_numar(QStringLiteral("sm_ev_rep_zi_sapt"),
                             formateaza_data(first, QStringLiteral("dddd")));
    case EventKind::kMonthly:
        return text_cu_numar(QStringLiteral("sm_ev_rep_zi_luna"), first.day());
    case EventKind::kYearly:
        return text_cu_numar(QStringLiteral("sm_ev_rep_zi_an"),
                             formateaza_data(first, QStringLiteral("dd mmmm")));
    case EventKind::kEveryNDays:
        return text_cu_numar(QStringLiteral("sm_ev_rep_la_x_zile"), repetare);
    case EventKind::kEveryNWeeks:
        return text_cu_numar(QStringLiteral("sm_ev_rep_la_x_sapt"), repetare);
    case EventKind::kEveryNMonths:
        return text_cu_numar(QStringLiteral("sm_ev_rep_la_x_luni"), repetare);
    case EventKind::kOnce:
        break;
    }
    // Reached for kOnce and for any tip value outside the listed cases.
    return lang(QStringLiteral("sm_ev_nu_rep"));
}

QString event_rhythm_short(const Event& event)
{
    switch (event.tip) {
    case EventKind::kWeekly:
        return text_cu_numar(QStringLiteral("saptamanal_x"),
                             formateaza_data(event.data, QStringLiteral("dddd")));
    case EventKind::kMonthly:
        return text_cu_numar(QStringLiteral("lunar_pe_x"), event.data.day());
    case EventKind::kYearly:
        return text_cu_numar(QStringLiteral("anual_pe_x"),
                             formateaza_data(event.data, QStringLiteral("dd mmmm")));
    case EventKind::kEveryNDays:
        return text_cu_numar(QStringLiteral("la_x_zile"), event.repetare);
    case EventKind::kEveryNWeeks:
        return text_cu_numar(QStringLiteral("la_x_sapt"), event.repetare);
    case EventKind::kEveryNMonths:
        return text_cu_numar(QStringLiteral("la_x_luni"), event.repetare);
    case EventKind::kOnce:
        break;
    }
    // A one-off event shows its full date here instead of a rhythm.
    return formateaza_data(event.data, QStringLiteral("dddd, dd mmmm yyyy"));
}

} // namespace pinvara
