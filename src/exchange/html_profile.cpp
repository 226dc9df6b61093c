/*
 * Builds a one-contact profile page in HTML and writes it, with the pictures it uses, into a
 * folder. html_profile_page lays out a 600-pixel table: a header, the contact's name, an optional
 * photo, and then titled sections for birth date, age, sign, phones, internet ids, address and,
 * when the settings allow, the details. Every stored value passes through html_text before it goes
 * into the page. export_html_profile first fills folder/img with the program's pictures, the
 * language's header picture and the photo, and only then writes profile.html as UTF-8. It stops at
 * the first failure, leaving ok false and error set.
 */
#include "html_profile.h"

#include "contact_export_file.h"
#include "vcard_writer.h"

#include "core/app_paths.h"
#include "core/language.h"
#include "core/settings.h"
#include "engine/dates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pinvara {

namespace {

// A stored value equal to this is treated as unset: lines skips it, and the address and details
// sections show a bare dash instead of it.
const QString kNone = QStringLiteral("-");

// The loaded language's text for the key, escaped so that it can go straight into the page.
QString label(const char* key)
{
    return html_text(lang(QString::fromLatin1(key)));
}

// An empty row 8 pixels high; section appends one, so a gap follows every section.
QString spacerRow()
{
    return QStringLiteral(
        "<tr><td colspan=\"2\"><img src=\"img/spacer.gif\" width=\"1\" height=\"8\" alt=\"\"></td></tr>\n");
}

// The body is inserted as it is, so callers pass text that is already HTML, such as html_text or
// lines output, and never raw stored text.
QString section(const QString& title, const QString& body)
{
    return QStringLiteral("<tr><td colspan=\"2\" background=\"img/bg17.gif\"><b>") + title +
           QStringLiteral("</b></td></tr>\n<tr><td colspan=\"2\" background=\"img/bg15.gif\">") + body +
           QStringLiteral("</td></tr>\n") + spacerRow();
}

// A line "label value" for each value that is set.
QString lines(std::initializer_list<std::pair<const char*, const QString*>> items)
{
    QString out;
    for (const auto& [key, value] : items) {
        // A value is skipped when it is empty or "-". Example: telefon "123", mobil "-",
        // tel_servici "" gives one line, the "acasa" label followed by 123.
        if (*value != kNone && !value->isEmpty())
            out += label(key) + QLatin1Char(' ') + html_text(*value) + QStringLiteral("<br>\n");
    }
    // When no value is set, the body is a dash, so the section is never blank.
    return out.isEmpty() ? QStringLiteral("-") : out;
}

// The contact's year as a positive number, or 0 when it is not one. Example: "1980" gives 1980,
// while "" and "-5" give 0.
int knownYear(const Contact& c)
{
    bool ok = false;
    const int year = c.an.toInt(&ok);
    return ok && year > 0 ? year : 0;
}

} // namespace

QString html_text(const QString& value)
{
    // Escaping comes first so that the <br> tags added next stay markup. CRLF is replaced before a
    // lone LF so that one break gives one <br> and no stray CR.
    QString text = value.toHtmlEscaped();
    text.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    text.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return text;
}

QString html_profile_page(const Contact& c, const QDate& today, bool withPhoto)
{
    // Without the flag or a valid date, birth, age and sign all keep the language's "necunoscuta"
    // text.
    const bool birthday = c.aniversare && c.data.isValid();
    const int year = knownYear(c);
    QString birth = lang(QStringLiteral("necunoscuta"));
    QString age = birth;
    QString sign = birth;
    if (birthday) {
        // Day and month, with the year in the user's date style when it is known.
        const QDate born(year, c.data.month(), c.data.day());
        // With year 0 the date is invalid, and so is 29 February in a non-leap year (an "1981"
        // with 29 Feb). Both cases fall back to day and month only, with no age.
        if (year && born.isValid()) {
            birth = formateaza_data(born, QStringLiteral("dd mmmm yyyy"));
            age = calcDate(born, true, today);
        } else {
            birth = formateaza_data(c.data, QStringLiteral("dd mmmm"));
        }
        // The sign needs only the day and month, so it is shown even when the year is unknown.
        sign = zodie(c.data.day(), c.data.month());
    }

    QString page = QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<html>\n<head>\n"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n<title>User "
        "profile</title>\n"
        "<style type=\"text/css\">\nbody, td { font-family: Tahoma, Arial, Helvetica, sans-serif; font-size: "
        "12px;"
        " color: #555555; font-weight: normal; }\n</style>\n</head>\n<body bgcolor=\"#FFFFFF\">\n"
        "<table width=\"600\" align=\"center\" border=\"0\" cellpadding=\"4\" cellspacing=\"0\">\n"
        "<tr><td background=\"img/bg38.gif\"><img src=\"img/BL-Templates.gif\" height=\"34\" width=\"315\" "
        "alt=\"\"></td>"
        "<td background=\"img/bg38.gif\" align=\"right\"><img src=\"img/logo.gif\" height=\"34\" "
        "width=\"136\" alt=\"\">"
        "</td></tr>\n");
    page += spacerRow();
    page += QStringLiteral("<tr><td colspan=\"2\"><font face=\"Tahoma\" size=\"+1\" color=\"#000000\"><b>") +
            html_text(c.nume) + QStringLiteral("</b></font></td></tr>\n");
    // The export passes true only when it has written img/photo.jpg.
    if (withPhoto)
        page += QStringLiteral("<tr><td colspan=\"2\"><img src=\"img/photo.jpg\" alt=\"\"></td></tr>\n");
    page += spacerRow();
    page += section(label("datanasterii"), html_text(birth));
    page += section(label("varsta"), html_text(age));
    page += section(label("zodie"), html_text(sign));
    page += section(label("telefoane"),
                    lines({{"acasa", &c.telefon}, {"mobil", &c.mobil}, {"servici", &c.tel_servici}}));
    page += section(label("internet"), lines({{"e-mail", &c.mail},
                                              {"id_y", &c.im_yahoo},
                                              {"id_msn", &c.im_msn},
                                              {"id_icq", &c.im_icq},
                                              {"id_aim", &c.im_aim}}));
    page += section(label("adresa_titlu"), c.adresa == kNone ? QStringLiteral("-") : html_text(c.adresa));
    // The notes are private unless the user lets them into the profile.
    if (settings().afiseaza_detalii_html)
        page +=
            section(label("detalii_titlu"), c.detalii == kNone ? QStringLiteral("-") : html_text(c.detalii));
    // The footer's label is language text, escaped by label like every other label.
    page += QStringLiteral("<tr><td colspan=\"2\" align=\"center\">") + label("generat_de_me") +
            QStringLiteral("</td></tr>\n</table>\n</body>\n</html>\n");
    return page;
}

namespace {

// Reads the whole source into memory and hands it to save_export_file, which sets the error on a
// failed write. A failed open names the source path in native form, followed by Qt's reason.
bool copyInto(const QString& from, const QString& to, QString* error)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        *error = QDir::toNativeSeparators(from) + QStringLiteral(": ") + source.errorString();
        return false;
    }
    return save_export_file(to, source.readAll(), error);
}

} // namespace

HtmlProfileExport export_html_profile(const Contact& contact, const QString& folder, const QDate& today)
{
    HtmlProfileExport result;
    const QDir target(folder);
    // mkpath creates the folder and its img subfolder together. On failure the error is just that
    // path.
    if (!target.mkpath(QStringLiteral("img"))) {
        result.error = QDir::toNativeSeparators(target.filePath(QStringLiteral("img")));
        return result;
    }
    const QDir pictures(paths::programFile(QStringLiteral("imgsrc/img")));
    // Only plain files are copied; subfolders of imgsrc/img are not. The first copy that fails
    // ends the export.
    for (const QString& name : pictures.entryList(QDir::Files)) {
        if (!copyInto(pictures.filePath(name), target.filePath(QStringLiteral("img/") + name), &result.error))
            return result;
    }
    // The header picture in the language of the interface; the English one when the language has none.
    QString header = paths::programFile(QStringLiteral("imgsrc/") +
                                        QFileInfo(lang(QStringLiteral("_f_html_title"))).fileName());
    // fileName() keeps only the file part of the language entry, so the header is always looked
    // for directly inside imgsrc.
    if (!QFileInfo(header).isFile())
        header = paths::programFile(QStringLiteral("imgsrc/html_title_en.gif"));
    // Whatever its source, the header is saved as BL-Templates.gif, the name the page's first
    // image refers to.
    if (!copyInto(header, target.filePath(QStringLiteral("img/BL-Templates.gif")), &result.error))
        return result;
    const QByteArray photo = read_contact_photo(contact, &result.missingPhoto);
    // An empty photo writes no file, and the page is then built without the photo row.
    if (!photo.isEmpty() &&
        !save_export_file(target.filePath(QStringLiteral("img/photo.jpg")), photo, &result.error))
        return result;
    // The path is set before the write, so after a failed write it names the page that could not
    // be written.
    result.path = target.filePath(QStringLiteral("profile.html"));
    if (!save_export_file(result.path, html_profile_page(contact, today, !photo.isEmpty()).toUtf8(),
                          &result.error))
        return result;
    // Reached only when every picture and the page have been written.
    result.ok = true;
    return result;
}

} // namespace pinvara
