#pragma once

#include "core/desktop_locale.h"

#include <QString>

#include <functional>

namespace pinvara {

// Choices the first start makes from the desktop's locale, so that a new user meets their own
// language and holidays without looking for them.

// Before the first-run defaults are written: the language file of the desktop's language, unless a
// language was chosen already (by an installer). The folder is the program folder.
void choose_first_start_language(const DesktopLocale& locale, const QString& languageFolder);

// Once a language is loaded: a code page never chosen becomes the one the language's texts are
// written in ("_charset"), and is kept as the setting.
void choose_code_page_from_language();

// The holiday package of the program's "pvh" folder for a country ("RO" gives "romania.pvh"); empty
// when there is none.
QString holiday_package_for_territory(const QString& territory);
// The language key of the country's name in questions ("pvh_tara_RO").
QString territory_name_key(const QString& territory);

// At the first start of a new user folder, when nothing chose a package yet: offers the package of
// the user's country and writes the answer to inst_pvh, the package's file name or "none" (also when
// the country has no package). ask shows a Yes/No question and returns true on Yes.
void offer_country_holiday_package(const DesktopLocale& locale,
                                   const std::function<bool(const QString&)>& ask);

} // namespace pinvara
