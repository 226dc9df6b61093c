#include "vcard_writer.h"

#include "contact_csv.h"
#include "contact_export_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace pinvara {

namespace {

const QString kNone = QStringLiteral("-");
constexpr int kLineLimit = 76;

bool needsEncoding(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() > 126 || c.unicode() < 32)
            return true;
    }
    return false;
}

// Only ';' separates the parts of a structured value in vCard 2.1; a backslash is doubled so that a
// reader that unescapes keeps it.
QString escaped(const QString& value)
{
    QString text = value;
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char(';'), QLatin1String("\\;"));
    return text;
}

// Line breaks of every kind become CR LF, the form the quoted-printable encoding carries.
QString withCrLf(const QString& value)
{
    QString text = value;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

// name + ":" + value, or the quoted-printable form when the value needs it (or `alwaysEncoded`).
QByteArray property(const char* name, const QString& value, bool alwaysEncoded = false)
{
    const QString text = withCrLf(value);
    if (!alwaysEncoded && !needsEncoding(text))
        return QByteArray(name) + ':' + text.toLatin1() + "\r\n";
    const QByteArray prefix = QByteArray(name) + ";CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:";
    return prefix + quoted_printable(text, int(prefix.size())) + "\r\n";
}

// The year of the birthday: the known birth year, else the current one; 29 February of a year
// without it would be no date, so the leap year before it is taken.
QDate birthdayDate(const Contact& c, const QDate& today)
{
    int year = known_birth_year(c);
    if (year == 0)
        year = today.year();
    QDate date(year, c.data.month(), c.data.day());
    for (int y = year - 1; !date.isValid() && y > year - 8; --y)
        date = QDate(y, c.data.month(), c.data.day());
    return date;
}

void foldBase64(QByteArray& out, const QByteArray& photo)
{
    const QByteArray encoded = photo.toBase64();
    // Each data line starts with a space, so every reader sees a continuation; a blank line ends
    // the value, as vCard 2.1 asks of base64 values.
    for (qsizetype i = 0; i < encoded.size(); i += kLineLimit - 1)
        out += ' ' + encoded.mid(i, kLineLimit - 1) + "\r\n";
    out += "\r\n";
}

} // namespace

QByteArray quoted_printable(const QString& text, int firstLineUsed)
{
    const QByteArray bytes = text.toUtf8();
    QByteArray out;
    int lineLength = firstLineUsed;
    const auto put = [&](const QByteArray& piece) {
        // Leave room for the "=" of the soft line break.
        if (lineLength + piece.size() > kLineLimit - 1) {
            out += "=\r\n";
            lineLength = 0;
        }
        out += piece;
        lineLength += int(piece.size());
    };
    const auto hex = [](unsigned char c) {
        return '=' + QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
    };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        const bool last = i + 1 == bytes.size();
        // Space and tab stay literal unless they end the value, where a reader would drop them.
        const bool literal = (c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !last);
        if (literal) {
            put(QByteArray(1, char(c)));
            continue;
        }
        // The bytes of one character stay on one line: readers that decode line by line fail on a
        // character cut in two.
        QByteArray piece = hex(c);
        while (c >= 0xC0 && i + 1 < bytes.size() && (static_cast<unsigned char>(bytes[i + 1]) & 0xC0) == 0x80)
            piece += hex(static_cast<unsigned char>(bytes[++i]));
        put(piece);
    }
    return out;
}

QByteArray vcard_text(const Contact& c, const QDateTime& now, const QByteArray& photo)
{
    QByteArray out = "BEGIN:VCARD\r\nVERSION:2.1\r\n";
    out += "REV:" + now.toString(QStringLiteral("yyyyMMdd'T'HHmmss")).toLatin1() + "\r\n";
    out += property("N", escaped(c.nume));
    out += property("FN", c.nume);
    if (c.aniversare && c.data.isValid())
        out += "BDAY:" + birthdayDate(c, now.date()).toString(QStringLiteral("yyyyMMdd")).toLatin1() + "\r\n";
    if (c.adresa != kNone)
        out += property("ADR;HOME", QStringLiteral(";;") + escaped(c.adresa));
    if (c.telefon != kNone)
        out += property("TEL;VOICE;HOME", c.telefon);
    if (c.mobil != kNone)
        out += property("TEL;CELL;VOICE", c.mobil);
    if (c.tel_servici != kNone)
        out += property("TEL;WORK;VOICE", c.tel_servici);
    if (c.mail != kNone)
        out += property("EMAIL;PREF;INTERNET", c.mail);
    if (c.detalii != kNone)
        out += property("NOTE", c.detalii, true);
    if (!photo.isEmpty()) {
        out += "PHOTO;ENCODING=BASE64;TYPE=JPEG:\r\n";
        foldBase64(out, photo);
    }
    out += "END:VCARD";
    return out;
}

QByteArray read_contact_photo(const Contact& contact, bool* missing)
{
    *missing = false;
    if (contact.poza == kNone || contact.poza.isEmpty())
        return QByteArray();
    QFile file(contact_picture_path(contact.poza));
    QByteArray bytes;
    if (!file.fileName().isEmpty() && file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    *missing = bytes.isEmpty();
    return bytes;
}

namespace {

bool writeOne(const Contact& contact, const QString& path, const QDateTime& now, VcardExport& result)
{
    bool missing = false;
    const QByteArray photo = read_contact_photo(contact, &missing);
    if (missing)
        result.missingPhotos << contact.nume;
    if (!save_export_file(path, vcard_text(contact, now, photo), &result.error)) {
        result.ok = false;
        result.error = QDir::toNativeSeparators(path) + QStringLiteral(": ") + result.error;
        return false;
    }
    result.files << path;
    return true;
}

} // namespace

VcardExport export_vcard(const Contact& contact, const QString& folder, const QDateTime& now)
{
    VcardExport result;
    writeOne(contact, QDir(folder).filePath(safe_contact_file_name(contact.nume) + ".vcf"), now, result);
    return result;
}

namespace {

// Creates folder/base.vcf, or "base (2).vcf" and so on, and writes it. The file is created only
// when no file of that name exists (never replacing one, even one made meanwhile), and removed again
// when the writing fails, so a failed export leaves no half card. *next is the number to try first
// (1 for the plain name) and becomes the one after the number used: two thousand cards of one name
// then cost one try each instead of trying every taken number again.
bool writeNew(const QString& folder, const QString& base, const QByteArray& bytes, int* next,
              VcardExport& result)
{
    const QDir dir(folder);
    // Bounded so that a folder full of copies cannot keep the export looping.
    for (int n = qMax(1, *next), tries = 0; tries < 100000; ++n, ++tries) {
        const QString path =
            dir.filePath(n == 1 ? base + ".vcf" : base + QStringLiteral(" (") + QString::number(n) + ").vcf");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFileInfo::exists(path))
                continue;
            result.error = QDir::toNativeSeparators(path) + QStringLiteral(": ") + file.errorString();
            return false;
        }
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            result.error = QDir::toNativeSeparators(path) + QStringLiteral(": ") + file.errorString();
            file.close();
            file.remove();
            return false;
        }
        result.files << path;
        *next = n + 1;
        return true;
    }
    result.error = QDir::toNativeSeparators(dir.filePath(base + ".vcf"));
    return false;
}

} // namespace

VcardExport export_all_vcards(const QList<Contact>& contacts, const QString& folder, const QDateTime& now)
{
    VcardExport result;
    // The next number to try for each file name already used in this export.
    QHash<QString, int> nextNumber;
    for (const Contact& contact : contacts) {
        bool missing = false;
        const QByteArray photo = read_contact_photo(contact, &missing);
        if (missing)
            result.missingPhotos << contact.nume;
        const QString base = safe_contact_file_name(contact.nume);
        int& next = nextNumber[base];
        if (!writeNew(folder, base, vcard_text(contact, now, photo), &next, result)) {
            result.ok = false;
            break;
        }
    }
    return result;
}

} // namespace pinvara
