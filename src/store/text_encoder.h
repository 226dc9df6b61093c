#pragma once

#include <QByteArray>
#include <QString>

namespace pinvara {

// Three decimal digits per character plus a four-digit check number. Characters are counted as
// codes 0..255 of the language's single-byte code page (windows-1252 when none is given).
QString codeaza_text(const QString& text, const QByteArray& codePage = "windows-1252");

// The text back, or "GRESIT" when the check number does not fit or the digits are malformed.
QString decodeaza_text(const QString& digits, const QByteArray& codePage = "windows-1252");

inline const QString kDecodeFailed = QStringLiteral("GRESIT");

} // namespace pinvara
