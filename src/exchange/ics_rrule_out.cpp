#include "ics_rrule_out.h"

#include "records/holiday_kind.h"

#include <QStringList>

namespace pinvara {

namespace {

constexpr int kOfMonth = 1;
constexpr int kLast = 5;
constexpr int kDays = 8;

// RFC 5545 weekday codes in the rules' order, Sunday = 1 .. Saturday = 7.
const char* const kWeekdayCodes[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};

// The parts that keep a month step on day `day` clamped to the month's last day; none below the
// 29th, which every month has.
QString clampedMonthDay(int day)
{
    if (day < 29)
        return {};
    QStringList days;
    for (int d = 28; d <= day; ++d)
        days << QString::number(d);
    return QStringLiteral(";BYMONTHDAY=") + days.join(',') + QStringLiteral(";BYSETPOS=-1");
}

QString interval(int n)
{
    return n > 1 ? QStringLiteral(";INTERVAL=") + QString::number(n) : QString();
}

bool isLeapDay(const QDate& date)
{
    return date.month() == 2 && date.day() == 29;
}

} // namespace

QString event_rrule(const Event& event)
{
    const int day = event.data.day();
    QString rule;
    switch (event.tip) {
    case EventKind::kWeekly:
        rule = QStringLiteral("FREQ=WEEKLY");
        break;
    case EventKind::kMonthly:
        rule = QStringLiteral("FREQ=MONTHLY") + clampedMonthDay(day);
        break;
    case EventKind::kYearly:
        // Twelve clamped month steps: only 29 February moves, to 28 February in common years.
        rule = QStringLiteral("FREQ=YEARLY") +
               (isLeapDay(event.data) ? QStringLiteral(";BYMONTH=2") + clampedMonthDay(29) : QString());
        break;
    case EventKind::kEveryNDays:
        if (event.repetare > 0)
            rule = QStringLiteral("FREQ=DAILY") + interval(event.repetare);
        break;
    case EventKind::kEveryNWeeks:
        if (event.repetare > 0)
            rule = QStringLiteral("FREQ=WEEKLY") + interval(event.repetare);
        break;
    case EventKind::kEveryNMonths:
        if (event.repetare > 0)
            rule = QStringLiteral("FREQ=MONTHLY") + interval(event.repetare) + clampedMonthDay(day);
        break;
    case EventKind::kOnce:
        break;
    }
    // A row of kinds 3-5 without a positive interval never moves: it is held once.
    if (!rule.isEmpty() && event.are_sf && event.data_sf.isValid())
        rule += QStringLiteral(";UNTIL=") + event.data_sf.toString(QStringLiteral("yyyyMMdd"));
    return rule;
}

QString birthday_rrule(const QDate& birthday)
{
    if (!birthday.isValid())
        return {};
    return QStringLiteral("FREQ=YEARLY") +
           (isLeapDay(birthday) ? QStringLiteral(";BYMONTH=2") + clampedMonthDay(29) : QString());
}

QString holiday_rrule(const Holiday& h)
{
    if (holiday_kind(h) == HolidayKind::kFixedDay) {
        if (!h.data.isValid())
            return {};
        // A fixed 29 February has no date in common years: named outright, so no reader moves it.
        return isLeapDay(h.data) ? QStringLiteral("FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29")
                                 : QStringLiteral("FREQ=YEARLY");
    }
    if (holiday_kind(h) != HolidayKind::kRule || h.t3 != kOfMonth || h.t4 < 1 || h.t4 > 12 || h.t5 < 0)
        return {};
    const bool weekday = h.t2 >= 1 && h.t2 <= 7;
    QString which;
    if (h.t1 == kLast) {
        if (weekday)
            which = QStringLiteral(";BYDAY=-1") + kWeekdayCodes[h.t2 - 1];
        else if (h.t2 == kDays)
            which = QStringLiteral(";BYMONTHDAY=-1");
    } else if (h.t1 >= 0 && h.t1 < kLast) {
        const int n = h.t1 == 0 ? h.extra_t1 : h.t1;
        // A sixth weekday or a 32nd day never comes; such a rule has no date to write.
        if (weekday && n >= 1 && n <= 5)
            which = QStringLiteral(";BYDAY=") + QString::number(n) + kWeekdayCodes[h.t2 - 1];
        else if (h.t2 == kDays && n >= 1 && n <= 31)
            which = QStringLiteral(";BYMONTHDAY=") + QString::number(n);
    }
    if (which.isEmpty())
        return {};
    return QStringLiteral("FREQ=YEARLY") + interval(h.t5) + QStringLiteral(";BYMONTH=") +
           QString::number(h.t4) + which;
}

QString task_rrule(const Task& task)
{
    if (!task.repetare)
        return {};
    switch (task.tip_repetare) {
    case 1:
        return QStringLiteral("FREQ=DAILY");
    case 2:
        return QStringLiteral("FREQ=WEEKLY");
    case 3:
        return QStringLiteral("FREQ=MONTHLY");
    case 4:
        return QStringLiteral("FREQ=YEARLY");
    default:
        return {};
    }
}

} // namespace pinvara
