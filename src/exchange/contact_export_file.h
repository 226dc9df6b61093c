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

} // namespace pinvara
