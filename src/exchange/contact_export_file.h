#pragma once

#include <QByteArray>
#include <QString>

namespace pinvara {

// Writes the whole file or nothing: a failed export never leaves half a file behind. False with the
// system's reason in *error when the file cannot be written.
bool save_export_file(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// A contact's name made fit to be a file name on every system: no path separators or characters
// Windows refuses, no leading dots or trailing dots and spaces, no reserved device name, at most
// 100 characters; "contact" when nothing is left.
QString safe_contact_file_name(const QString& name);

// folder/base + extension, or folder/base + " (2)" + extension and so on when that file exists:
// an export never replaces a file it did not just write itself.
QString unused_file_path(const QString& folder, const QString& base, const QString& extension);

} // namespace pinvara
