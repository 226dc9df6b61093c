/*
 * Writes the rule columns of a Holiday as one line of KEY=value pairs, and reads such a line back.
 * Both directions walk the same kFields table of key, member pointer and accepted range, so a key
 * added there is written and required alike. The date EXTRA-T4-DATA is handled on its own, after
 * the table.
 */
#include "ics_holiday_rule.h"

#include "engine/holiday_calendar.h"

#include <QHash>
#include <QStringList>

namespace pinvara {

namespace {

constexpr char kDateFormat[] = "yyyy-MM-dd";

// Ties a key of the text to an int member of Holiday through a pointer to member, with the
// inclusive range a parsed value must fall in.
struct Field {
    const char* key;
    int Holiday::*member;
    int low;
    int high;
};

// The ranges are those the rule computation accepts (anchors up to orthodox Easter); anything else
// is not a rule we wrote.
constexpr Field kFields[] = {
    {"TIP", &Holiday::tip, 1, 3},
    {"T1", &Holiday::t1, 0, 5},
    {"T2", &Holiday::t2, 0, 10},
    {"T3", &Holiday::t3, 0, 3},
    {"T4", &Holiday::t4, 0, kAnchorOrthodoxEaster},
    {"T5", &Holiday::t5, 0, 9999},
    {"EXTRA-T1", &Holiday::extra_t1, 0, 9999},
    {"EXTRA-T5", &Holiday::extra_t5, 0, 9999},
};

} // namespace

QString holiday_rule_text(const Holiday& holiday)
{
    QStringList parts;
    for (const Field& field : kFields)
        parts << QString::fromLatin1(field.key) + '=' + QString::number(holiday.*field.member);
    // An invalid date is written as 2000-01-01, so the text always parses back; reading it then
    // yields that valid date rather than an invalid one.
    const QDate anchor = holiday.extra_t4_data.isValid() ? holiday.extra_t4_data : QDate(2000, 1, 1);
    parts << QStringLiteral("EXTRA-T4-DATA=") + anchor.toString(QString::fromLatin1(kDateFormat));
    return parts.join(' ');
}

std::optional<Holiday> parse_holiday_rule_text(const QString& text)
{
    QHash<QString, QString> values;
    // Runs of blanks are skipped. A pair with no '=', or one that starts with '=', is refused, and
    // so is a key seen twice.
    for (const QString& part : text.split(' ', Qt::SkipEmptyParts)) {
        const qsizetype equals = part.indexOf('=');
        if (equals <= 0 || values.contains(part.left(equals)))
            return std::nullopt;
        values.insert(part.left(equals), part.mid(equals + 1));
    }
    // One pair per table entry plus EXTRA-T4-DATA, so nine pairs. Duplicates were already refused,
    // so an unknown key among the nine leaves a known key missing, and that key then fails to
    // parse below.
    if (values.size() != std::size(kFields) + 1)
        return std::nullopt;
    Holiday holiday;
    for (const Field& field : kFields) {
        bool ok = false;
        const int value = values.value(QString::fromLatin1(field.key)).toInt(&ok);
        // Each value must be an integer within its field's range; T1=6 is refused, for instance,
        // because T1 accepts only 0..5.
        if (!ok || value < field.low || value > field.high)
            return std::nullopt;
        holiday.*field.member = value;
    }
    holiday.extra_t4_data =
        QDate::fromString(values.value(QStringLiteral("EXTRA-T4-DATA")), QString::fromLatin1(kDateFormat));
    if (!holiday.extra_t4_data.isValid())
        return std::nullopt;
    return holiday;
}

} // namespace pinvara
