/*
 * Builds the sentence the event editor shows while fields change: the rhythm and any end for a
 * repeating kind, then the name, the long date and the chosen notice text.
 */
#include "events.h"

#include "core/language.h"
#include "dates.h"
#include "event_rhythm.h"

namespace pinvara {

namespace {

const QString kLongDate = QStringLiteral("dddd, dd mmmm yyyy");

} // namespace

QString event_summary(const EventSummaryInput& input)
{
    const QString name = input.name.trimmed();
    // A blank name replaces the whole sentence with the prompt to enter one.
    if (name.isEmpty())
        return lang(QStringLiteral("war_intro_numele"));

    const QString dateText = formateaza_data(input.date, kLongDate);
    QString summary;
    if (input.repeats && event_kind_repeats(input.tip)) {
        summary = event_rhythm_sentence(input.tip, input.date, input.repetare);
        // Example: date 1 March and end 4 March give a span of 3 and the plural day word; an end
        // on or before the date adds no end part.
        const qint64 span =
            input.hasEnd && input.date.isValid() && input.end.isValid() ? input.date.daysTo(input.end) : 0;
        if (span > 0) {
            summary += ' ' + lang(QStringLiteral("ev_tx_panala")) + ' ' +
                       formateaza_data(input.end, kLongDate) + QStringLiteral(" (") + QString::number(span) +
                       ' ' + lang(span == 1 ? QStringLiteral("zi") : QStringLiteral("zile")) + ')';
        }
        summary += '.';
    } else {
        // Also reached when repeats is set but the kind does not repeat.
        summary = lang(QStringLiteral("sm_ev_nu_rep"));
    }
    summary += text_cu_numar(QStringLiteral("sm_ev_va_avea_loc"), name) + ' ' + dateText +
               QStringLiteral(". ") + lang(QStringLiteral("sm_atentionat")) + ' ' + input.noticeText;
    return summary;
}

} // namespace pinvara
