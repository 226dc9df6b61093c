#pragma once

#include <QString>
#include <QUrl>

namespace pinvara {

// The help manual: HTML pages in the program folder, one folder per language. The language key
// "_help" names the start page of the loaded language ("help/en/index.html"); a page of another
// name sits beside it. Empty when the page does not exist.
QUrl help_page(const QString& page = QString());

} // namespace pinvara
