/*
 * Makes first-start choices and records each one in the registry; an existing value there means
 * the choice was already made, and it is left alone. The choices are the language from the desktop
 * locale, the code page from the loaded language's "_charset", and whether to install the
 * country's holiday package.
 */
#include "first_start_choices.h"

#include "core/app_paths.h"
#include "core/language.h"
#include "core/log.h"
#include "core/registry.h"
#include "core/settings.h"

#include <QDir>
#include <QFileInfo>

#include <array>

namespace pinvara {

namespace {

struct CountryPackage {
    const char* territory;
    const char* file;
};

// The packages shipped in the program's "pvh" folder, by the country code of the locale.
constexpr std::array kCountryPackages = {
    CountryPackage{"RO", "romania.pvh"},        CountryPackage{"US", "united_states.pvh"},
    CountryPackage{"GB", "united_kingdom.pvh"}, CountryPackage{"DE", "germany.pvh"},
    CountryPackage{"FR", "france.pvh"},
};

} // namespace

void choose_first_start_language(const DesktopLocale& locale, const QString& languageFolder)
{
    if (read_registry("language") != kNotFound)
        return;
    const QString language = language_for_locale(locale, languageFolder);
    write_registry("language", language);
    log(log_line("Limba aleasa dupa desktop (" + locale.language + "_" + locale.territory +
                 "): " + language));
}

void choose_code_page_from_language()
{
    if (read_registry("code_page") != kNotFound)
        return;
    bool ok = false;
    // When "_charset" is not a number, code_page_for_charset receives 0.
    const int charset = lang("_charset").toInt(&ok);
    settings().code_page = code_page_for_charset(ok ? charset : 0);
    write_registry("code_page", QString::number(settings().code_page));
}

QString holiday_package_for_territory(const QString& territory)
{
    for (const CountryPackage& entry : kCountryPackages) {
        // An exact, case-sensitive match, so "ro" finds no package.
        if (territory == QLatin1String(entry.territory))
            return QString::fromLatin1(entry.file);
    }
    return {};
}

QString territory_name_key(const QString& territory)
{
    return "pvh_tara_" + territory;
}

void offer_country_holiday_package(const DesktopLocale& locale,
                                   const std::function<bool(const QString&)>& ask)
{
    // An installer's choice, or an earlier answer, stands.
    if (read_registry("inst_pvh") != kNotFound)
        return;
    const QString package = holiday_package_for_territory(locale.territory);
    // A package counts only when its file is present in the program's "pvh" folder.
    const bool shipped =
        !package.isEmpty() && QFileInfo(QDir(paths::programFile("pvh")).filePath(package)).isFile();
    // ask is called only when the package is shipped; otherwise "none" is written without a
    // question.
    const bool wanted =
        shipped && ask(lang_with_value("msg_pvh_tara", lang(territory_name_key(locale.territory))));
    // Every outcome is written, so the question is not asked again; install_after_setup skips
    // "none".
    write_registry("inst_pvh", wanted ? package : QStringLiteral("none"));
}

} // namespace pinvara
