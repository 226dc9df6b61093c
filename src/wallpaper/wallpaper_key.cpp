/*
 * Builds the wallpaper's control key from the screen size, the language and the upcoming rows. The
 * rows are run together into one text, which is then reduced to a position-weighted sum of its
 * character codes.
 */
#include "wallpaper/wallpaper_key.h"

#include "store/code_page.h"

namespace pinvara {

QString cheie_control_text(const QSize& screen, const QString& languageCode, const QList<CurentRow>& rows,
                           const QDate& today)
{
    QString text = QString::number(screen.width()) + QString::number(screen.height()) + languageCode;
    for (const CurentRow& row : rows)
        text += QString::number(today.daysTo(row.data)) + QString::number(row.id) + row.nume + row.extra;
    return text;
}

qint64 suma_ponderata(const QByteArray& codes)
{
    quint64 sum = 0;
    quint64 position = 0;
    for (const char c : codes)
        sum += ++position * static_cast<quint64>(static_cast<unsigned char>(c));
    return static_cast<qint64>(sum);
}

qint64 cheie_control_curenta(const QString& keyText, int codePage)
{
    // When the text converts to the code page, its bytes are summed. Otherwise each UTF-16 unit is
    // weighted the same way.
    if (const auto codes = to_code_page(keyText, codePage))
        return suma_ponderata(*codes);
    quint64 sum = 0;
    quint64 position = 0;
    for (const QChar c : keyText)
        sum += ++position * c.unicode();
    return static_cast<qint64>(sum);
}

} // namespace pinvara
