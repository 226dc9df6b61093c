#pragma once

#include "records/contact.h"
#include "records/task.h"
#include "ui/main/list_content.h"

#include <QDate>
#include <QString>

class QPrinter;
class QWidget;

namespace pinvara {

// The printed forms of a contact's profile and of a task list, as rich text.
QString profile_print_html(const Contact& contact, const QDate& today);
QString task_list_print_html(const QString& list, const QList<Task>& tasks);
// A list of the main window (contacts, birthdays) as it shows: its title, the column headers and
// the text of every cell.
QString list_print_html(const QString& title, const ListContent& content);

// Prints the rich text page by page in the desktop's font at 8 points; each page ends with its number
// ("pagina") and the footer "generat_de_me". Returns the number of pages, 0 when the printer could not start.
int print_pages(QPrinter& printer, const QString& html);

// Asks for a printer (the print dialog, print to PDF included) and prints; the number of pages
// printed, 0 when cancelled or failed. Tests print into a PDF file set in advance instead.
int print_with_dialog(QWidget* parent, const QString& html);
void set_next_print_pdf(const QString& path);

} // namespace pinvara
