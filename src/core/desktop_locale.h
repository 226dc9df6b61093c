#pragma once

#include <QString>

namespace pinvara {

// The desktop's language and country as the session's locale names them ("ro_RO.UTF-8" gives "ro"
// and "RO"); a part the locale does not name is empty (the C and POSIX locales name neither).
struct DesktopLocale {
    QString language;  // lower case, "ro"
    QString territory; // upper case, "RO"
};

// The locale of the desktop session: the first of LC_ALL, LC_MESSAGES and LANG that is set, as the
// C library reads them; the system's locale when none is (Windows).
DesktopLocale desktop_locale();
// A locale name of the form language[_TERRITORY][.codeset][@modifier].
DesktopLocale parse_locale_name(const QString& name);

// The language file of the folder (its name without ".xml") whose "_limba_COD" is the locale's
// language; "english" when no file is.
QString language_for_locale(const DesktopLocale& locale, const QString& folder);

// The single-byte code page whose texts a language file's "_charset" (a Windows font character set)
// stands for: 238 central European 1250, 204 Cyrillic 1251, 161 Greek 1253, ...; 1252 for 0 (western)
// and for any number it does not know.
int code_page_for_charset(int charset);

} // namespace pinvara
