/*
 * Checks holiday and event records against fixed inclusive bounds for each field. It names the
 * first field that falls outside its bounds, or gives an empty text when every field fits.
 */
#include "rule_ranges.h"

#include <initializer_list>
#include <limits>

namespace pinvara {

namespace {

struct Field {
    const char* name;
    qint64 value;
    qint64 low;
    qint64 high;
};

QString firstOutOfRange(std::initializer_list<Field> fields)
{
    for (const Field& field : fields) {
        // Bounds are inclusive and fields are tried in list order; for example, a holiday with a
        // valid tip and t1, t2 at 11 and t4 at 20 yields "t2".
        if (field.value < field.low || field.value > field.high)
            return QString::fromLatin1(field.name);
    }
    return {};
}

} // namespace

QString holiday_field_out_of_range(const Holiday& h)
{
    return firstOutOfRange({{"tip", h.tip, 1, 3},
                            {"t1", h.t1, 0, 5},
                            {"t2", h.t2, 0, 10},
                            {"t3", h.t3, 0, 3},
                            {"t4", h.t4, 0, 16},
                            {"t5", h.t5, 0, 1000},
                            {"extra_t1", h.extra_t1, 0, 366},
                            {"extra_t5", h.extra_t5, 0, 9999},
                            {"extra_t4_id", h.extra_t4_id, 0, std::numeric_limits<qint64>::max()}});
}

QString event_field_out_of_range(const Event& e)
{
    // The kind is compared as its stored number, 0..6.
    return firstOutOfRange({{"tip", stored_event_kind(e.tip), 0, 6},
                            {"repetare", e.repetare, 0, 36500},
                            {"alarma", e.alarma, 0, 7}});
}

} // namespace pinvara
