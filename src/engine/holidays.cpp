#include "holidays.h"

#include "dates.h"

namespace pinvara {

namespace {

constexpr int kFixed = 1;
constexpr int kRule = 2;
constexpr int kDateList = 3;

constexpr int kLast = 5;
constexpr int kDays = 8;
constexpr int kWeeks = 9;
constexpr int kMonths = 10;

constexpr int kOfMonth = 1;
constexpr int kBefore = 2;
constexpr int kAfter = 3;

bool isWeekday(int t2)
{
    return t2 >= 1 && t2 <= 7;
}

// A fixed day and month in `year`; no date when the day does not exist that year (29 February).
QDate fixedInYear(const QDate& stored, int year)
{
    if (!stored.isValid())
        return kNoDate;
    const QDate placed(year, stored.month(), stored.day());
    return placed.isValid() ? placed : kNoDate;
}

// The n-th day of weekday `weekday` strictly before (direction -1) or after (+1) `anchor`.
QDate nthWeekdayFrom(const QDate& anchor, int weekday, int n, int direction)
{
    const int current = weekday_number(anchor);
    int distance = direction > 0 ? (weekday - current + 7) % 7 : (current - weekday + 7) % 7;
    if (distance == 0)
        distance = 7;
    return anchor.addDays(direction * (distance + 7LL * (n - 1)));
}

QDate inMonth(const Holiday& h, int year)
{
    if (h.t4 < 1 || h.t4 > 12)
        return kNoDate;
    const QDate first(year, h.t4, 1);
    if (h.t1 == kLast) {
        const QDate last(year, h.t4, first.daysInMonth());
        if (h.t2 == kDays)
            return last;
        if (!isWeekday(h.t2))
            return kNoDate;
        return last.addDays(-((weekday_number(last) - h.t2 + 7) % 7));
    }
    if (h.t1 < 0 || h.t1 > kLast)
        return kNoDate;
    const int n = h.t1 == 0 ? h.extra_t1 : h.t1;
    // A 0th or negative occurrence never comes: such a rule has no date rather than a search
    // without end.
    if (n <= 0)
        return kNoDate;
    QDate result;
    if (isWeekday(h.t2)) {
        const int offset = (h.t2 - weekday_number(first) + 7) % 7;
        result = first.addDays(offset + 7LL * (n - 1));
    } else if (h.t2 == kDays) {
        result = first.addDays(n - 1LL);
    } else {
        return kNoDate;
    }
    return result.month() == h.t4 && result.year() == year ? result : kPlaceholderDate;
}

// Kind 2, every N years from extra_t5, judged by the year of the result.
QDate yearlyFilter(const Holiday& h, const QDate& result, int year)
{
    if (h.t5 == 0 || result == kNoDate)
        return result;
    if (h.t5 < 0)
        return kNoDate;
    // The in-month placeholder carries no year of its own; the year asked for decides.
    const int judged = result == kPlaceholderDate ? year : result.year();
    if (h.extra_t5 > judged)
        return kNoDate;
    return (judged - h.extra_t5) % h.t5 == 0 ? result : kNoDate;
}

// The valid dates of a list, one compact date text per line, in the order of the lines.
QList<QDate> listed_dates(const QString& random)
{
    QList<QDate> dates;
    for (QStringView line : QStringView(random).tokenize(QLatin1Char('\n'))) {
        // Lines end in CR LF; a carriage return anywhere else is dropped as well.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QDate listed = line.contains(QLatin1Char('\r'))
                                 ? Text2Date(line.toString().remove(QLatin1Char('\r')))
                                 : Text2Date(line);
        if (listed.isValid())
            dates.append(listed);
    }
    return dates;
}

} // namespace

HolidayRules::HolidayRules(Database& db) : HolidayRules(read_holidays(db)) {}

HolidayRules::HolidayRules(QList<Holiday> rows) : rows_(std::move(rows))
{
    index_.reserve(rows_.size());
    listed_.resize(rows_.size());
    for (int i = 0; i < rows_.size(); ++i) {
        index_.insert(rows_[i].id, i);
        // A date list is read once here rather than at every year asked for.
        if (rows_[i].tip == kDateList)
            listed_[i] = listed_dates(rows_[i].random);
    }
}

QDate HolidayRules::date(qint64 id, const QDate& reference) const
{
    const auto it = index_.constFind(id);
    if (it == index_.constEnd() || !reference.isValid())
        return kNoDate;
    return compute(*it, reference.year());
}

QDate HolidayRules::compute(int row, int year) const
{
    // A chain of holidays each counted from the next is followed with a list, not by recursion, so
    // that its length is bounded by memory rather than by the stack: first down the chain to a
    // holiday whose date stands on its own (or is known), then back up, each from its anchor.
    QList<int> waiting;
    QDate anchor;
    for (int current = row;;) {
        const Holiday& h = rows_[current];
        const QPair<qint64, int> key(h.id, year);
        if (const auto known = memo_.constFind(key); known != memo_.constEnd()) {
            anchor = *known;
            break;
        }
        // Marked as dateless while it is being worked out: a chain of anchors that comes back to this
        // holiday (a cycle) then ends here with no date.
        memo_.insert(key, kNoDate);
        if (!isAnchoredOnHoliday(h)) {
            anchor = ownDate(current, year);
            memo_.insert(key, anchor);
            break;
        }
        waiting.append(current);
        const auto next = index_.constFind(h.extra_t4_id);
        if (next == index_.constEnd()) {
            anchor = kNoDate; // the anchor holiday is gone
            break;
        }
        current = *next;
    }
    while (!waiting.isEmpty()) {
        const Holiday& h = rows_[waiting.takeLast()];
        // The placeholder of an in-month rule and the day-zero of an unknown kind are no dates either.
        const bool dated =
            anchor.isValid() && anchor != kNoDate && anchor != kPlaceholderDate && anchor != kDayZero;
        anchor = yearlyFilter(h, dated ? countFrom(h, anchor) : kNoDate, year);
        memo_.insert(QPair<qint64, int>(h.id, year), anchor);
    }
    return anchor;
}

bool HolidayRules::isAnchoredOnHoliday(const Holiday& h)
{
    return h.tip == kRule && (h.t3 == kBefore || h.t3 == kAfter) && h.t4 == kAnchorHoliday;
}

QDate HolidayRules::ownDate(int row, int year) const
{
    const Holiday& h = rows_[row];
    switch (h.tip) {
    case kFixed:
        return fixedInYear(h.data, year);
    case kDateList: {
        QDate result = kNoDate;
        for (const QDate& listed : listed_[row]) {
            if (listed.year() == year)
                result = listed; // the last line of the year wins
        }
        return result;
    }
    case kRule:
        return yearlyFilter(h, ruleDate(h, year), year);
    default:
        return kDayZero;
    }
}

// A rule that is not counted from another holiday.
QDate HolidayRules::ruleDate(const Holiday& h, int year)
{
    if (h.t3 == kOfMonth)
        return inMonth(h, year);
    if (h.t3 != kBefore && h.t3 != kAfter)
        return kNoDate;

    QDate anchor;
    switch (h.t4) {
    case kAnchorFixedDate:
        anchor = fixedInYear(h.extra_t4_data, year);
        if (anchor == kNoDate)
            return kNoDate;
        break;
    case kAnchorWesternEaster:
        anchor = western_easter(year);
        break;
    case kAnchorOrthodoxEaster:
        anchor = orthodox_easter(year);
        break;
    default:
        return kNoDate;
    }
    return countFrom(h, anchor);
}

// The rule's days, weeks, months or weekdays before or after its anchor.
QDate HolidayRules::countFrom(const Holiday& h, const QDate& anchor)
{
    if (h.t1 < 0)
        return kNoDate;
    const int n = h.t1 == 0 ? h.extra_t1 : h.t1;
    const int direction = h.t3 == kBefore ? -1 : 1;
    if (isWeekday(h.t2)) {
        // A 0th or negative weekday would never be reached.
        if (n <= 0)
            return kNoDate;
        return nthWeekdayFrom(anchor, h.t2, n, direction);
    }
    // Counted days, weeks and months: 0 means the anchor itself (Easter Sunday is "0 days after").
    if (n < 0)
        return kNoDate;
    switch (h.t2) {
    case kDays:
        return anchor.addDays(qint64(direction) * n);
    case kWeeks:
        return anchor.addDays(qint64(direction) * 7 * n);
    case kMonths:
        return anchor.addMonths(direction * n);
    default:
        return kNoDate;
    }
}

QDate calc_urmatoarea_sarb(Database& db, qint64 id, const QDate& reference)
{
    return HolidayRules(db).date(id, reference);
}

QStringList dependent_holidays(Database& db, qint64 id)
{
    QStringList names;
    for (const Holiday& holiday : read_holidays(db)) {
        if (holiday.tip == kRule && holiday.t4 == kAnchorHoliday && holiday.extra_t4_id == id)
            names << holiday.denumire;
    }
    return names;
}

} // namespace pinvara
