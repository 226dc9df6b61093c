#pragma once

#include "store/database.h"

namespace pinvara::test {

// Deterministic synthetic user data for benchmarks and size tests: `contacts` contacts (birthdays on
// every day of the leap year 2000, 29 February and late-December notices included), 300 holidays of
// every rule kind, relation and anchor, 2,000 events of every recurrence kind (some first held in
// 1950 with a daily rhythm, some with an end date) and 2,000 tasks. The same size always gives the
// same rows.
struct SyntheticSize {
    int contacts = 1000;
    int holidays = 300;
    int events = 2000;
    int tasks = 2000;
};

void fill_synthetic(Database& db, const SyntheticSize& size);

} // namespace pinvara::test
