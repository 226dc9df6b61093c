#pragma once

#include "records/contact.h"

#include <QDate>
#include <QString>

namespace pinvara {

// The HTML page of one contact's profile, in the loaded language. Every value is HTML-escaped and
// the page declares UTF-8, the encoding it is written in. `withPhoto` shows "img/photo.jpg".
// A stored text as HTML: escaped, its line breaks as <br>.
QString html_text(const QString& value);

QString html_profile_page(const Contact& contact, const QDate& today, bool withPhoto);

struct HtmlProfileExport {
    bool ok = false;
    bool missingPhoto = false; // `poza` is set but its file could not be read: the page has no photo
    QString path;              // the page written
    QString error;
};

// Writes folder/profile.html and folder/img with the page's pictures (from the program folder's
// "imgsrc"), the header picture of the language and the contact's photo as img/photo.jpg.
HtmlProfileExport export_html_profile(const Contact& contact, const QString& folder, const QDate& today);

} // namespace pinvara
