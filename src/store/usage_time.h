#pragma once

namespace pinvara {

// Seconds added to today's usage row per call: the timer calls every 61 seconds.
inline constexpr int kUsageSecondsPerCall = 61;

// Adds 61 seconds of running time and the active seconds counted since the last call to today's
// row of timeonline (one row per day), then clears the active seconds. Errors are logged.
void log_usage_minute();

} // namespace pinvara
