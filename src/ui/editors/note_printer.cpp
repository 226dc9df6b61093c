/*
 * Prints a note through Qt's painter and text document: the page is split into a title band, a
 * body and a footer band, and the text is laid out as a QTextDocument whose page height is the
 * body's height. Each printed page then shows the document slice for that page index. The footer
 * comes from note_print_footer, which joins the site page's address with the translated
 * "generat_de_me" text in parentheses.
 */
#include "ui/editors/note_printer.h"

#include "core/language.h"
#include "ui/main/desktop_font.h"
#include "ui/main/mail_link.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>

namespace pinvara {

QString note_print_footer()
{
    return site_page(QString()).toString() + QStringLiteral(" (") + lang(QStringLiteral("generat_de_me")) +
           QLatin1Char(')');
}

void print_note(QPrinter& printer, const QString& title, const QString& text, const QString& footer)
{
    // Margins are set before the paint rectangle is read, so the area below already excludes the
    // half inch on each side.
    printer.setPageMargins(QMarginsF(0.5, 0.5, 0.5, 0.5), QPageLayout::Inch);
    QPainter painter;
    // When begin fails nothing is drawn and no page is sent.
    if (!painter.begin(&printer))
        return; // no printer: nothing comes out
    // The paint rectangle can start at a margin offset; only its size is used, and drawing starts
    // at the painter's origin.
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRect area(0, 0, page.width(), page.height());

    QFont titleFont = desktop_font(14, true);
    QFont footerFont = desktop_font(8);
    QFont textFont = desktop_font(10);
    // Each band is two lines of its own font high, measured on the printer so the heights are in
    // printer pixels.
    const int titleHeight = QFontMetrics(titleFont, &printer).height() * 2;
    const int footerHeight = QFontMetrics(footerFont, &printer).height() * 2;

    QTextDocument document;
    document.setDefaultFont(textFont);
    // Laying the text out against the printer makes its line breaks and page count match the
    // printed fonts.
    document.documentLayout()->setPaintDevice(&printer);
    document.setPlainText(text);
    // The band left between title and footer; clamped to one pixel so the page size stays positive
    // when the two bands fill the page.
    const int bodyHeight = std::max(1, area.height() - titleHeight - footerHeight);
    document.setPageSize(QSizeF(area.width(), bodyHeight));
    // At least one page, so an empty note still prints its title and footer.
    const int pages = std::max(1, document.pageCount());

    for (int pageIndex = 0; pageIndex < pages; ++pageIndex) {
        if (pageIndex > 0)
            printer.newPage();
        // The title is drawn on the first page only, but every page keeps its band empty because
        // the body always starts at titleHeight.
        if (pageIndex == 0) {
            painter.setFont(titleFont);
            painter.setPen(QColor(255, 0, 0));
            painter.drawText(QRect(0, 0, area.width(), titleHeight), Qt::AlignLeft | Qt::AlignVCenter, title);
        }
        painter.save();
        // Shifts document row pageIndex * bodyHeight to titleHeight. With titleHeight 60 and
        // bodyHeight 900, the second page translates by 60 - 900 = -840, so document y 900 lands
        // at 60.
        painter.translate(0, titleHeight - pageIndex * bodyHeight);
        // Clips drawing to this page's slice of the document, so the text above and below it stays
        // off this page.
        const QRectF visible(0, pageIndex * bodyHeight, area.width(), bodyHeight);
        document.drawContents(&painter, visible);
        painter.restore();
        painter.setFont(footerFont);
        painter.setPen(QColor(128, 128, 128));
        // The footer sits at the bottom of the page area on every page.
        painter.drawText(QRect(0, area.height() - footerHeight, area.width(), footerHeight),
                         Qt::AlignLeft | Qt::AlignBottom, footer);
    }
    painter.end();
}

} // namespace pinvara
