#include "events.h"

#include "core/language.h"
#include "dates.h"

namespace pinvara {

namespace {

const QString kLongDate = QStringLiteral("dddd, dd mmmm yyyy");

QString rhythmPhrase(const EventSummaryInput& input)
{
    switch (input.tip) {
    case 0:
        return text_cu_numar(QStringLiteral("sm_ev_rep_zi_sapt"),
                             formateaza_data(input.date, QStringLiteral("dddd")));
    case 1:
        return text_cu_numar(QStringLiteral("sm_ev_rep_zi_luna"), input.date.day());
    case 2:
        return text_cu_numar(QStringLiteral("sm_ev_rep_zi_an"),
                             formateaza_data(input.date, QStringLiteral("dd mmmm")));
    case 3:
        return text_cu_numar(QStringLiteral("sm_ev_rep_la_x_zile"), input.repetare);
    case 4:
        return text_cu_numar(QStringLiteral("sm_ev_rep_la_x_sapt"), input.repetare);
    case 5:
        return text_cu_numar(QStringLiteral("sm_ev_rep_la_x_luni"), input.repetare);
    default:
        return {};
    }
}

} // namespace

QString event_summary(const EventSummaryInput& input)
{
    const QString name = input.name.trimmed();
    if (name.isEmpty())
        return lang(QStringLiteral("war_intro_numele"));

    const QString dateText = formateaza_data(input.date, kLongDate);
    QString summary;
    if (input.repeats && input.tip >= 0 && input.tip <= 5) {
        summary = rhythmPhrase(input);
        const qint64 span =
            input.hasEnd && input.date.isValid() && input.end.isValid() ? input.date.daysTo(input.end) : 0;
        if (span > 0) {
            summary += ' ' + lang(QStringLiteral("ev_tx_panala")) + ' ' +
                       formateaza_data(input.end, kLongDate) + QStringLiteral(" (") + QString::number(span) +
                       ' ' + lang(span == 1 ? QStringLiteral("zi") : QStringLiteral("zile")) + ')';
        }
        summary += '.';
    } else {
        summary = lang(QStringLiteral("sm_ev_nu_rep"));
    }
    summary += text_cu_numar(QStringLiteral("sm_ev_va_avea_loc"), name) + ' ' + dateText +
               QStringLiteral(". ") + lang(QStringLiteral("sm_atentionat")) + ' ' + input.noticeText;
    return summary;
}

} // namespace pinvara
