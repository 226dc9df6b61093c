/*
 * Shows one event as a column of selectable labels, kept in a hash by object name, above a list of
 * coming dates. af_det_ev clears everything, reads the event, then fills the title, date, next
 * occurrence, description, rhythm, notice and a closing sentence, all from the same computed next
 * date; id_ stays 0 when nothing was found or the read failed. labelText and comingOccurrences
 * read back what was shown.
 */
#include "ui/main/event_details_panel.h"

#include "core/language.h"
#include "engine/dates.h"
#include "engine/event_rhythm.h"
#include "engine/events.h"
#include "store/connection.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace pinvara {

namespace {

// Captions of the repeating kinds, indexed by stored_event_kind; the rhythm line puts one of them
// before its sentence.
const char* const kKindKeys[] = {"repetare_saptamanal", "repetare_lunar",     "repetare_anual",
                                 "repetare_la_x_zile",  "repetare_la_x_sapt", "repetare_la_x_luni"};

// Zero or negative days give the on-the-day text; otherwise the key is built from the count, e.g.
// 3 looks up "rep_3_zi_inainte".
QString notice_text(int days)
{
    return days <= 0 ? lang(QStringLiteral("rep_zi_ev"))
                     : lang(QStringLiteral("rep_") + QString::number(days) + QStringLiteral("_zi_inainte"));
}

// 0 and 1 give the lowercased today and tomorrow words; any other count, e.g. 5, goes through
// peste_x_zile.
QString distance_text(int days)
{
    if (days == 0)
        return lang(QStringLiteral("azi")).toLower();
    if (days == 1)
        return lang(QStringLiteral("maine")).toLower();
    return text_cu_numar(QStringLiteral("peste_x_zile"), days);
}

} // namespace

EventDetailsPanel::EventDetailsPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("event_details"));
    auto* layout = new QVBoxLayout(this);
    // The labels are laid out top to bottom in this order, all wrapping.
    for (const char* name : {"lb_titlu", "lb_data", "lb_urmatoarea", "lb_descriere", "lb_ritm_titlu",
                             "lb_ritm", "lb_atentionare", "lb_incheiere"}) {
        QLabel* label = addLabel(QString::fromLatin1(name), true);
        layout->addWidget(label);
    }
    QFont bold = labels_.value(QStringLiteral("lb_titlu"))->font();
    bold.setBold(true);
    labels_.value(QStringLiteral("lb_titlu"))->setFont(bold);
    labels_.value(QStringLiteral("lb_ritm_titlu"))->setFont(bold);
    occurrences_ = new QListWidget(this);
    occurrences_->setObjectName(QStringLiteral("lst_urmatoarele"));
    occurrences_->setAccessibleName(lang(QStringLiteral("acc_urmatoarele_date")));
    // Stretch 1 gives the list whatever height the labels leave.
    layout->addWidget(occurrences_, 1);
}

QLabel* EventDetailsPanel::addLabel(const QString& name, bool wrap)
{
    auto* label = new QLabel(this);
    label->setObjectName(name);
    label->setWordWrap(wrap);
    // The panel is as wide as its pane; the texts wrap to it.
    label->setMinimumWidth(1);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    labels_.insert(name, label);
    return label;
}

QString EventDetailsPanel::labelText(const QString& name) const
{
    const QLabel* label = labels_.value(name);
    return label ? label->text() : QString();
}

QStringList EventDetailsPanel::comingOccurrences() const
{
    QStringList items;
    for (int i = 0; i < occurrences_->count(); ++i)
        items.append(occurrences_->item(i)->text());
    return items;
}

void EventDetailsPanel::af_det_ev(qint64 id, const QDate& today)
{
    // Clearing first means a missing row or a failed read leaves no text from the previous event.
    id_ = 0;
    for (QLabel* label : std::as_const(labels_))
        label->clear();
    occurrences_->clear();
    if (id == 0)
        return;
    Event event;
    // A missing row or a read error returns with the panel cleared and id_ 0.
    try {
        bool found = false;
        event = read_event(open_database(), id, &found);
        if (!found)
            return;
    } catch (const std::exception&) {
        return;
    }
    id_ = id;
    const bool oneOff = event.tip == EventKind::kOnce;
    labels_.value(QStringLiteral("lb_titlu"))->setText(event.denumire);
    labels_.value(QStringLiteral("lb_data"))
        ->setText(formateaza_data(event.data, QStringLiteral("dddd, dd mmmm yyyy")));

    QDate next = urmatoarea_data_eveniment(event, today).date;
    // No next date is kept when it is invalid, is the no-date marker, lies before today, or falls
    // after the end date of a recurring event that has one; the next row then shows niciodata and
    // the closing sentence says the event took place.
    if (!next.isValid() || next == kEventNoDate || next < today ||
        (!oneOff && event.are_sf && next > event.data_sf))
        next = QDate();
    labels_.value(QStringLiteral("lb_urmatoarea"))
        ->setText(next.isValid()
                      ? formateaza_data(next, QStringLiteral("dddd, dd mmmm yyyy")) + QStringLiteral(" (") +
                            distance_text(int(today.daysTo(next))) + QLatin1Char(')')
                      : lang(QStringLiteral("niciodata")));
    labels_.value(QStringLiteral("lb_descriere"))
        ->setText(event.descriere == QLatin1String("-") || event.descriere.isEmpty() ? QStringLiteral("---")
                                                                                     : event.descriere);
    labels_.value(QStringLiteral("lb_ritm_titlu"))
        ->setText(lang(oneOff ? QStringLiteral("eveniment_singular") : QStringLiteral("eveniment_repet")));
    // A one-off event's kind and summary say the same ("Does not repeat"): it is said once.
    const QString sentence = event_rhythm_sentence(event.tip, event.data, event.repetare);
    // Repeating kinds get their kind caption, a colon and the sentence; the index from
    // stored_event_kind has to lie within the six keys.
    const QString rhythm = event_kind_repeats(event.tip)
                               ? lang(QString::fromLatin1(kKindKeys[stored_event_kind(event.tip)])) +
                                     QStringLiteral(": ") + sentence
                               : sentence;
    labels_.value(QStringLiteral("lb_ritm"))->setText(rhythm);
    // The same notice text fills its own row and ends the closing sentence.
    const QString notice = notice_text(event.alarma);
    labels_.value(QStringLiteral("lb_atentionare"))->setText(notice);
    labels_.value(QStringLiteral("lb_incheiere"))
        ->setText(next.isValid()
                      ? text_cu_numar(QStringLiteral("sm_ev_va_avea_loc"), event.denumire) +
                            QLatin1Char(' ') + formateaza_data(next, QStringLiteral("dddd, dd mmmm yyyy")) +
                            QStringLiteral(". ") + lang(QStringLiteral("sm_atentionat")) + QLatin1Char(' ') +
                            notice
                      : lang(QStringLiteral("ev_a_avut_loc")) + QLatin1Char('.'));
    // coming_occurrences is asked for 10 dates from today, each shown in full with its weekday.
    for (const QDate& date : coming_occurrences(event, today, 10))
        occurrences_->addItem(formateaza_data(date, QStringLiteral("dddd, dd mmmm yyyy")));
}

} // namespace pinvara
