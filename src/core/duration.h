#pragma once

#include <QString>

namespace pinvara {

// Seconds as hh:mm:ss, each part at least two digits; hours are not limited to two digits.
QString format_duration(qint64 seconds);

} // namespace pinvara
