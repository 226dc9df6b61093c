#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace pinvara {

// The reading of vCard lines that every vCard reader shares: the unfolding, one property's name
// and parameters, the decoding of its value.

struct VcardProperty {
    QByteArray name;          // upper case, without its group
    QList<QByteArray> types;  // upper case: HOME, WORK, CELL, PREF...
    QByteArray encoding;      // upper case
    QByteArray charset;       // as written
    QList<QByteArray> params; // every parameter, as written
    QByteArray value;         // raw, before decoding
};

// The logical lines: folded lines (a leading space or tab) joined, and the soft line breaks of
// quoted-printable values.
QList<QByteArray> vcard_logical_lines(const QByteArray& bytes);

// One logical line; false when it holds no "NAME:value".
bool parse_vcard_line(const QByteArray& line, VcardProperty* p);

// The value as text: quoted-printable decoded and read in its CHARSET (else UTF-8 when the bytes
// are, else one byte per character). Escapes are left in.
QString vcard_text_value(const VcardProperty& p);

// "\n", "\N", "\,", "\;" and "\\" undone.
QString vcard_unescape(const QString& text);

// The components of a structured value, split at ";" not preceded by a backslash, then unescaped.
QStringList vcard_components(const QString& text);

} // namespace pinvara
