/*
 * Fills MemoryStatus from /proc/meminfo, taking total and available memory in kB and deriving the
 * total in bytes and the share of memory in use.
 */
#include "platform/system_memory.h"

#include <QFile>

namespace pinvara {

bool read_memory_status(MemoryStatus* status)
{
    QFile file("/proc/meminfo");
    if (!file.open(QIODevice::ReadOnly))
        return false;
    quint64 totalKb = 0;
    quint64 availableKb = 0;
    bool haveAvailable = false;
    // Lines such as "MemTotal:       16314360 kB". The file reports no size: read it whole.
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2)
            continue;
        if (fields[0] == "MemTotal:")
            totalKb = fields[1].toULongLong();
        else if (fields[0] == "MemAvailable:") {
            availableKb = fields[1].toULongLong(&haveAvailable);
        }
    }
    // Total memory must be non-zero, MemAvailable must parse, and it must not exceed the total. A
    // kernel without MemAvailable therefore gives false.
    if (totalKb == 0 || !haveAvailable || availableKb > totalKb)
        return false;
    status->totalBytes = totalKb * 1024;
    // The share in use is rounded to the nearest percent. For 16000000 kB total and 4000000
    // available: (12000000*100 + 8000000) / 16000000 = 75.
    status->loadPercent = int(((totalKb - availableKb) * 100 + totalKb / 2) / totalKb);
    return true;
}

} // namespace pinvara
