#pragma once

#include <QByteArray>
#include <QString>

namespace pinvara {

// A text made safe to put into an address: its UTF-8 bytes, every one outside the unreserved set
// written as "%" and two hexadecimal digits. Logs "Convertit text > URL safe (hex). Dimensiune
// initiala " + characters before + ", dimensiune finala " + characters after.
QByteArray url_safe_text(const QString& text);

} // namespace pinvara
