#include "sql_text.h"

namespace pinvara {

QString sql_text(const QString& text)
{
    if (text.isNull())
        return text;
    QString quoted = text;
    return quoted.replace(QLatin1Char('\''), QLatin1String("''"));
}

QString sql_text_bar(const QString& text)
{
    if (text.isNull())
        return text;
    // Our engine joins texts with ||, so the bar leaves the literal and comes back as char(124).
    return sql_text(text).replace(QLatin1Char('|'), QLatin1String("' || char(124) || '"));
}

} // namespace pinvara
