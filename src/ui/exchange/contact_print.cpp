/*
 * Builds the printed rich text of a contact profile, a task list or a main-window list, and prints
 * it page by page with a page number and a footer below each body. print_with_dialog picks the
 * printer. If a PDF path was set by set_next_print_pdf, it prints straight into that file, once,
 * with no dialog. Otherwise it asks through the print dialog. nextPdf holds that one-shot path as
 * a function-local static.
 */
#include "contact_print.h"

#include "core/language.h"
#include "core/settings.h"
#include "engine/dates.h"
#include "exchange/html_profile.h"
#include "ui/main/desktop_font.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>

#include <algorithm>
#include <optional>

namespace pinvara {

namespace {

const QString kNone = QStringLiteral("-");

// A field that is empty or holds the "-" placeholder gets no row at all, so the table lists only
// filled fields.
QString row(const QString& label, const QString& value)
{
    if (value == kNone || value.isEmpty())
        return QString();
    return QStringLiteral("<tr><td><b>") + html_text(label) + QStringLiteral("</b></td><td>") +
           html_text(value) + QStringLiteral("</td></tr>");
}

std::optional<QString>& nextPdf()
{
    static std::optional<QString> path;
    return path;
}

} // namespace

QString profile_print_html(const Contact& c, const QDate& today)
{
    // The birth date stays "unknown" when there is no anniversary or no valid date. In that case
    // age and sign stay empty, so their rows are dropped.
    QString birth = lang(QStringLiteral("necunoscuta"));
    QString age, sign;
    if (c.aniversare && c.data.isValid()) {
        bool ok = false;
        const int year = c.an.toInt(&ok);
        // A year that does not parse builds year 0, which makes the date invalid, so the check
        // below falls back to day and month.
        const QDate born(ok ? year : 0, c.data.month(), c.data.day());
        // Example: 29 February with year 2001 is not a valid date. The profile then shows "dd
        // mmmm" and no age, but the sign is still given.
        if (ok && year > 0 && born.isValid()) {
            birth = formateaza_data(born, QStringLiteral("dd mmmm yyyy"));
            age = calcDate(born, true, today);
        } else {
            birth = formateaza_data(c.data, QStringLiteral("dd mmmm"));
        }
        // The sign needs only day and month, so it is shown even without a known year.
        sign = zodie(c.data.day(), c.data.month());
    }
    QString html = QStringLiteral("<p><b><big>") + html_text(c.nume) +
                   QStringLiteral("</big></b></p><table cellpadding=\"2\">");
    html += row(lang(QStringLiteral("datanasterii")), birth);
    html += row(lang(QStringLiteral("varsta")), age);
    html += row(lang(QStringLiteral("zodie")), sign);
    html += row(lang(QStringLiteral("acasa")), c.telefon);
    html += row(lang(QStringLiteral("mobil")), c.mobil);
    html += row(lang(QStringLiteral("servici")), c.tel_servici);
    html += row(lang(QStringLiteral("e-mail")), c.mail);
    html += row(lang(QStringLiteral("id_y")), c.im_yahoo);
    html += row(lang(QStringLiteral("id_msn")), c.im_msn);
    html += row(lang(QStringLiteral("id_icq")), c.im_icq);
    html += row(lang(QStringLiteral("id_aim")), c.im_aim);
    html += row(lang(QStringLiteral("adresa_titlu")), c.adresa);
    // The details row appears only when the setting asks for details in the HTML output.
    if (settings().afiseaza_detalii_html)
        html += row(lang(QStringLiteral("detalii_titlu")), c.detalii);
    return html + QStringLiteral("</table>");
}

QString task_list_print_html(const QString& list, const QList<Task>& tasks)
{
    static const char* const statusKeys[] = {"todo_status_1", "todo_status_2", "todo_status_3",
                                             "todo_status_4", "todo_status_5"};
    QString html = QStringLiteral("<p><b><big>") + html_text(list) +
                   QStringLiteral("</big></b></p><table cellpadding=\"2\">");
    for (const Task& task : tasks) {
        // Out-of-range status values are clamped before indexing: 0 prints as status 1 and 9
        // prints as status 5. This keeps statusKeys[status - 1] inside its five entries.
        const int status = std::clamp(task.status, 1, 5);
        html += QStringLiteral("<tr><td>") + html_text(task.nume) + QStringLiteral("</td><td>") +
                html_text(lang(QString::fromLatin1(statusKeys[status - 1]))) + QStringLiteral("</td></tr>");
    }
    return html + QStringLiteral("</table>");
}

QString list_print_html(const QString& title, const ListContent& content)
{
    QString html = QStringLiteral("<p><b><big>") + html_text(title) +
                   QStringLiteral("</big></b></p><table cellpadding=\"2\"><tr>");
    for (const ListColumn& column : content.columns)
        html += QStringLiteral("<th align=\"left\">") + html_text(column.header) + QStringLiteral("</th>");
    html += QStringLiteral("</tr>");
    for (const ListRow& row : content.rows) {
        html += QStringLiteral("<tr>");
        for (const ListCell& cell : row.cells)
            html += QStringLiteral("<td>") + html_text(cell.text.trimmed()) + QStringLiteral("</td>");
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

int print_pages(QPrinter& printer, const QString& html)
{
    QPainter painter;
    // A printer that cannot start gives 0 pages, which callers treat like a cancel.
    if (!painter.begin(&printer))
        return 0;
    const QFont font = desktop_font(8);
    QTextDocument document;
    // Laying the document out on the printer makes its sizes follow the printer's resolution and
    // not the screen's.
    document.documentLayout()->setPaintDevice(&printer);
    document.setDefaultFont(font);
    document.setHtml(html);
    const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
    const qreal line = QFontMetricsF(font, &printer).height();
    // Room at the bottom of each page for a blank line, the page number and the footer.
    const qreal body = area.height() - 3 * line;
    document.setPageSize(QSizeF(area.width(), body));
    // A document that lays out to no pages still prints one page, with its footer.
    const int pages = std::max(1, document.pageCount());
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            printer.newPage();
        painter.save();
        // Page n shifts the document up by n bodies and clips to that slice. With a body of 850,
        // page 2 draws document rows 850 to 1700 at the top of the sheet.
        painter.translate(0, -page * body);
        document.drawContents(&painter, QRectF(0, page * body, area.width(), body));
        // Restoring drops the shift, so the footer text is placed in page coordinates.
        painter.restore();
        painter.setFont(font);
        painter.drawText(QRectF(0, body + line, area.width(), line), Qt::AlignCenter,
                         lang(QStringLiteral("pagina")) + QLatin1Char(' ') + QString::number(page + 1));
        painter.drawText(QRectF(0, body + 2 * line, area.width(), line), Qt::AlignCenter,
                         lang(QStringLiteral("generat_de_me")));
    }
    painter.end();
    return pages;
}

int print_with_dialog(QWidget* parent, const QString& html)
{
    QPrinter printer(QPrinter::HighResolution);
    if (nextPdf()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(*nextPdf());
        // The path is cleared before printing, so it applies to exactly one print and later prints
        // show the dialog again.
        nextPdf().reset();
        return print_pages(printer, html);
    }
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    return print_pages(printer, html);
}

void set_next_print_pdf(const QString& path)
{
    nextPdf() = path;
}

} // namespace pinvara
