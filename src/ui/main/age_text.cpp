#include "ui/main/age_text.h"

#include "core/language.h"
#include "engine/dates.h"

namespace pinvara {

namespace {

// The "de" form of a key when the language file has it, else the plain form (older files).
QString form_key(qint64 number, const QString& plain, const QString& withDe)
{
    return number_takes_de(number) && languageTable().contains(withDe) ? withDe : plain;
}

} // namespace

bool number_takes_de(qint64 number)
{
    const qint64 lastTwo = number % 100;
    return number > 0 && (lastTwo == 0 || lastTwo >= 20);
}

QString age_text(int years)
{
    if (years == 1)
        return lang(QStringLiteral("un_an"));
    return QString::number(years) + QLatin1Char(' ') +
           lang(form_key(years, QStringLiteral("ani"), QStringLiteral("de_ani")));
}

QString turns_age_text(int years)
{
    if (years == 1 && languageTable().contains(QStringLiteral("implineste_un_an")))
        return lang(QStringLiteral("implineste_un_an"));
    return text_cu_numar(
        form_key(years, QStringLiteral("implineste_x_ani"), QStringLiteral("implineste_x_de_ani")), years);
}

} // namespace pinvara
