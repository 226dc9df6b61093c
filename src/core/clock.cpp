/*
 * Holds the process-wide clock pointer, which starts at a static SystemClock and returns to it on
 * nullptr.
 */
#include "clock.h"

namespace pinvara {

namespace {
SystemClock systemClock;
Clock* currentClock = &systemClock;
} // namespace

Clock& appClock()
{
    return *currentClock;
}

void setAppClock(Clock* clock)
{
    currentClock = clock ? clock : &systemClock;
}

} // namespace pinvara
