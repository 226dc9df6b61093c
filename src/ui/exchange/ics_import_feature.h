#pragma once

namespace pinvara {

// The iCalendar import: the File menu's command, which a dropped ".ics" file and a second start
// handed one reach too (with the file as the command's parameter). Called before the main window
// is made.
void install_ics_import_feature();

} // namespace pinvara
