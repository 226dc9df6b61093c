#pragma once

#include <QByteArray>
#include <QString>

namespace pinvara {

// Writes the whole file or nothing: a failed export never leaves half a file behind. False with the
// system's reason in *error when the file cannot be written.
bool save_export_file(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// The longest part of a file name taken from a contact's name, in UTF-8 bytes: with " (99999)" and
// ".vcf" it stays below the 255 bytes file systems allow.
constexpr int kMaxFileNameBytes = 200;

// The longest start of `text` whose UTF-8 form has at most maxBytes bytes, never cut inside a
// character.
QString cut_to_utf8_bytes(const QString& text, int maxBytes);

// A contact's name made fit to be a file name on every system: no path separators or characters
// Windows refuses, no leading dots or trailing dots and spaces, no reserved device name, at most
// kMaxFileNameBytes bytes of UTF-8; "contact" when nothing is left.
QString safe_contact_file_name(const QString& name);

} // namespace pinvara
