#pragma once

#include <QString>

namespace pinvara {

// The application title shown in the log header and window captions.
QString app_title();
// "5.0.1"
QString app_version();
// "Versiunea 5.0 (build 1)": the version line of the session header.
QString app_version_line();

} // namespace pinvara
