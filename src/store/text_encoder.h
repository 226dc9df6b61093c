#pragma once

#include <QString>

#include <optional>

namespace pinvara {

// Three decimal digits per character plus a four-digit check number. Characters are counted as
// their codes 0..255 in a single-byte code page: the setting code_page (windows-1252 by default),
// or the one given.
//
// None when a character of the text has no code in the code page (or the code page is unknown):
// such a text cannot be scrambled, and the caller decides what to do instead.
std::optional<QString> codeaza_text(const QString& text);
std::optional<QString> codeaza_text(const QString& text, int codePage);

// The text back, or "GRESIT" when the check number does not fit, the digits are malformed or the
// code page is unknown.
QString decodeaza_text(const QString& digits);
QString decodeaza_text(const QString& digits, int codePage);

inline const QString kDecodeFailed = QStringLiteral("GRESIT");

} // namespace pinvara
