#pragma once

#include <QString>

class QPrinter;

namespace pinvara {

// Prints a note: the title in red near the top, the text below it over as many pages as it needs,
// and on every page a grey footer line. Margins of half an inch.
void print_note(QPrinter& printer, const QString& title, const QString& text, const QString& footer);

// The footer line: the site's address and " (" + "generat_de_me" + ")".
QString note_print_footer();

} // namespace pinvara
