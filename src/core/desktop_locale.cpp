#include "desktop_locale.h"

#include "language.h"

#include <QDir>
#include <QLocale>
#include <QRegularExpression>

namespace pinvara {

DesktopLocale parse_locale_name(const QString& name)
{
    // The codeset and the modifier say nothing about the language or the country.
    QString base = name.trimmed();
    base = base.left(base.indexOf('.') >= 0 ? base.indexOf('.') : base.size());
    base = base.left(base.indexOf('@') >= 0 ? base.indexOf('@') : base.size());
    if (base.isEmpty() || base == QLatin1String("C") || base == QLatin1String("POSIX"))
        return {};
    const QStringList parts = base.split(QRegularExpression(QStringLiteral("[_-]")));
    DesktopLocale locale;
    locale.language = parts.value(0).toLower();
    locale.territory = parts.value(1).toUpper();
    return locale;
}

DesktopLocale desktop_locale()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return parse_locale_name(value);
    }
    return parse_locale_name(QLocale::system().name());
}

QString language_for_locale(const DesktopLocale& locale, const QString& folder)
{
    const QString fallback = QStringLiteral("english");
    if (locale.language.isEmpty())
        return fallback;
    const QDir dir(folder);
    // No more files than the options dialog would list.
    constexpr int kMostFiles = 201;
    int seen = 0;
    // In name order, so that the same folder always gives the same file.
    for (const QString& file : dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name)) {
        if (++seen > kMostFiles)
            break;
        LanguageTable table;
        if (table.load(dir.filePath(file)) &&
            table.text(QStringLiteral("_limba_COD")).compare(locale.language, Qt::CaseInsensitive) == 0)
            return file.section('.', 0, 0);
    }
    return fallback;
}

int code_page_for_charset(int charset)
{
    switch (charset) {
    case 238: // EASTEUROPE_CHARSET
        return 1250;
    case 204: // RUSSIAN_CHARSET
        return 1251;
    case 161: // GREEK_CHARSET
        return 1253;
    case 162: // TURKISH_CHARSET
        return 1254;
    case 177: // HEBREW_CHARSET
        return 1255;
    case 178: // ARABIC_CHARSET
        return 1256;
    case 186: // BALTIC_CHARSET
        return 1257;
    case 163: // VIETNAMESE_CHARSET
        return 1258;
    default:
        return 1252;
    }
}

} // namespace pinvara
