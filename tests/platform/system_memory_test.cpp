/*
 * Checks that the memory reading succeeds, reports more than 64 MiB in total, and gives a load
 * within 0–100.
 */
#include "platform/system_memory.h"

#include <gtest/gtest.h>

using namespace pinvara;

TEST(SystemMemory, ReportsTotalAndLoad)
{
    MemoryStatus status;
    ASSERT_TRUE(read_memory_status(&status));
    EXPECT_GT(status.totalBytes, quint64(64) * 1024 * 1024);
    EXPECT_GE(status.loadPercent, 0);
    EXPECT_LE(status.loadPercent, 100);
}
