#pragma once

#include "records/contact.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace pinvara {

// The vCard 2.1 text of one contact. `now` gives REV and, for a birthday of unknown year, the year
// written. `photo` is the picture's bytes, empty for none. A value with a line break or a character
// outside ASCII is written QUOTED-PRINTABLE with CHARSET=UTF-8, so a line break can never start a
// new property.
QByteArray vcard_text(const Contact& contact, const QDateTime& now, const QByteArray& photo = QByteArray());

// RFC 2045 quoted-printable of the UTF-8 bytes of `text`, with soft line breaks so that no encoded
// line is longer than 76 characters; the first line leaves room for `firstLineUsed` characters
// already written before the value.
QByteArray quoted_printable(const QString& text, int firstLineUsed = 0);

struct VcardExport {
    bool ok = true;
    QStringList files;         // the files written, in order
    QStringList missingPhotos; // names of contacts whose set picture could not be read
    QString error;             // why the export stopped, when !ok
};

// One contact into folder/name.vcf (the name made safe for a file name), replacing that file.
VcardExport export_vcard(const Contact& contact, const QString& folder, const QDateTime& now);
// Every contact into a file of its own; a second "Ann" becomes "Ann (2).vcf" and no existing file
// is replaced. Stops at the first file that cannot be written.
VcardExport export_all_vcards(const QList<Contact>& contacts, const QString& folder, const QDateTime& now);

// The contact's picture bytes; empty, with *missing set, when `poza` is set but cannot be read.
QByteArray read_contact_photo(const Contact& contact, bool* missing);

} // namespace pinvara
