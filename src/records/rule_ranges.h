#pragma once

#include "records/event.h"
#include "records/holiday.h"

#include <QString>

namespace pinvara {

// The range each rule field may hold, checked wherever rule fields come in from outside the
// engine (a holiday package, the editors' save): a package or a damaged row may carry any integer,
// and a value no editor can produce is refused rather than computed with. Returns the name of the
// first field out of its range, empty when every field is in range.
//
// Holiday: tip 1..3; t1 0..5; t2 0..10; t3 0..3; t4 0..16; t5 (every N years) 0..1000;
// extra_t1 (the n of an n-th, a count of days, weeks or months) 0..366; extra_t5 (the first year)
// 0..9999; extra_t4_id >= 0.
// Event: tip 0..6; repetare 0..36500; alarma 0..7.
QString holiday_field_out_of_range(const Holiday& holiday);
QString event_field_out_of_range(const Event& event);

} // namespace pinvara
