/*
 * Turns dotted version strings into lists of numbers to compare them, checks their shape against a
 * fixed pattern, and formats them for display. compare_versions and is_version_number trim the
 * text first, and so does display_version. The comparison treats absent components as zero, so
 * shorter and longer spellings of one version compare equal.
 */
#include "online/version_number.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace pinvara {

namespace {
// Each dot-separated part is read with toULongLong, which yields 0 for an empty or non-numeric
// part. Trailing zeros are dropped, but at least one component stays, so "5.0.0" gives [5] and
// "0.0" gives [0].
QList<qulonglong> components(const QString& version)
{
    QList<qulonglong> numbers;
    for (const QString& part : version.trimmed().split(QLatin1Char('.')))
        numbers.append(part.toULongLong());
    while (numbers.size() > 1 && numbers.last() == 0)
        numbers.removeLast();
    return numbers;
}
} // namespace

int compare_versions(const QString& a, const QString& b)
{
    const QList<qulonglong> left = components(a);
    const QList<qulonglong> right = components(b);
    const qsizetype n = std::max(left.size(), right.size());
    // Missing components count as 0. Comparing "1.2" with "1.2.1" reaches i = 2 with x = 0 and y =
    // 1, and returns -1.
    for (qsizetype i = 0; i < n; ++i) {
        const qulonglong x = i < left.size() ? left[i] : 0;
        const qulonglong y = i < right.size() ? right[i] : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

bool is_version_number(const QString& text)
{
    // The pattern takes one to four groups of one to six digits each, with no sign or inner
    // spaces. It is static, so it is compiled once.
    static const QRegularExpression pattern(QStringLiteral("^\\d{1,6}(\\.\\d{1,6}){0,3}$"));
    return pattern.match(text.trimmed()).hasMatch();
}

QString display_version(const QString& version)
{
    const QStringList parts = version.trimmed().split(QLatin1Char('.'));
    const QString major = parts.value(0, QStringLiteral("0"));
    // The minor part is read as a number and padded to two digits, so "5.3.12" shows as "5.03
    // (build 12)". A missing or non-numeric minor part shows as "00".
    const int minor = parts.value(1).toInt();
    const QString build = parts.value(2, QStringLiteral("0"));
    return major + QLatin1Char('.') + QStringLiteral("%1").arg(minor, 2, 10, QLatin1Char('0')) +
           QStringLiteral("   (build ") + build + QLatin1Char(')');
}

} // namespace pinvara
