#pragma once

#include <QtGlobal>

namespace pinvara {

// Physical memory, for the session header.
struct MemoryStatus {
    quint64 totalBytes = 0;
    int loadPercent = 0; // share of the physical memory in use, 0..100
};

// False when the system does not tell.
bool read_memory_status(MemoryStatus* status);

} // namespace pinvara
