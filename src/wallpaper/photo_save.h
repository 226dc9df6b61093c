#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>

namespace pinvara {

// The name of a new contact photo: a random number, the time as day, seconds, month, minutes,
// year, hour ("ddssMMmmyyhh") and the extension ".pvb". Only digits and the extension, so it is
// always a plain file name.
QString photo_file_name(quint32 random, const QDateTime& now);

// Saves the picture as a JPEG through FreeImage (the content of a ".pvb" file). Written to a
// temporary name and renamed, so a failed save leaves nothing. False on failure.
bool save_photo_jpeg(const QImage& picture, const QString& path);

// The line logged when a photo file is created.
QString photo_created_log_text(const QString& name);

} // namespace pinvara
