#pragma once

#include <QString>

namespace pinvara {

// The status bar's text for the number of rows of the upcoming list.
QString upcoming_count_text(int count);

// The update status of the side panel ("TXUP") from the update setting and the last result of a
// version check: "0" nothing newer, "-1" the check failed, anything else the newer version.
QString update_status_text(bool checkEnabled, const QString& lastResult);

// The window caption: the program's name and its version as major.minor, the minor written with
// two digits ("Pinvara 5.00").
QString window_caption(const QString& version);

// The program's name as the user sees it.
QString application_title();

} // namespace pinvara
