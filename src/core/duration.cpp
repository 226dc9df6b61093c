/*
 * Formats seconds as hh:mm:ss, clamping negatives to zero; 90061 gives "25:01:01".
 */
#include "duration.h"

namespace pinvara {

QString format_duration(qint64 seconds)
{
    const qint64 total = qMax<qint64>(0, seconds);
    auto two = [](qint64 value) { return QString::number(value).rightJustified(2, '0'); };
    return two(total / 3600) + ":" + two(total / 60 % 60) + ":" + two(total % 60);
}

} // namespace pinvara
