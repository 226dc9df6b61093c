#pragma once

#include <QString>

class QWidget;

namespace pinvara {

// The calendar export (iCalendar): the File menu's command exports everything; the context menus of
// the events, holidays, tasks and notes lists export all the items of their own list. Called before
// the main window is made.
void install_ics_export_feature();

// The file the export writes, asked with a save dialog (".ics"); empty when the user cancels. Tests
// answer through FileDialog::setNextAnswer.
QString choose_ics_file(QWidget* parent);

} // namespace pinvara
