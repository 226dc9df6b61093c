/*
 * Builds the user-facing status texts, using language keys, from the coming-item count, the
 * update-check result and the version string.
 */
#include "ui/main/status_texts.h"

#include "core/language.h"
#include "core/version.h"
#include "engine/dates.h"

#include <QStringList>

namespace pinvara {

QString upcoming_count_text(int count)
{
    // Negative counts read the same as none.
    if (count <= 0)
        return lang(QStringLiteral("0_evenimente_urmeaza"));
    if (count == 1)
        return lang(QStringLiteral("1_eveniment_urmeaza"));
    return text_cu_numar(QStringLiteral("x_evenimente_urmeaza"), count);
}

QString update_status_text(bool checkEnabled, const QString& lastResult)
{
    if (!checkEnabled)
        return lang(QStringLiteral("update_disabled"));
    const QString result = lastResult.trimmed();
    // No check has answered yet: nothing is known about the latest version.
    if (result.isEmpty() || result == QLatin1String("Not Found"))
        return lang(QStringLiteral("verificare_versiune_in_curs"));
    if (result == QLatin1String("0"))
        return lang(QStringLiteral("nu_sunt_updateuri"));
    if (result == QLatin1String("-1"))
        return lang(QStringLiteral("eroare_update"));
    // Any other answer is taken as the newer version's number and put into the text.
    return text_cu_numar(QStringLiteral("versiunea_x_disponibila"), result);
}

QString window_caption(const QString& version)
{
    const QStringList parts = version.split(QLatin1Char('.'));
    // A version without a dot gives the bare title.
    if (parts.size() < 2)
        return application_title();
    const int major = parts[0].toInt();
    const int minor = parts[1].toInt();
    // The minor part is padded to two digits: "5.0" gives 5.00 and "5.12" gives 5.12. Parts after
    // the second are dropped, and a part that is not a number reads as 0.
    return application_title() + QLatin1Char(' ') + QString::number(major) + QLatin1Char('.') +
           QStringLiteral("%1").arg(minor, 2, 10, QLatin1Char('0'));
}

QString application_title()
{
    return app_title();
}

} // namespace pinvara
