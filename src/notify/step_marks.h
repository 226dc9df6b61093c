#pragma once

#include <QDateTime>

namespace pinvara {

// The marks of a scheduled step: the moments at which it falls due. A tick takes the latest mark
// at or before now; each mark is taken once, so a late tick still runs the step and a second tick
// in the same period does not run it again. After a long gap (sleep, a clock set forward) only the
// latest mark runs: steps are not replayed.
class StepMarks {
public:
    // The latest mark at or before now, or an invalid QDateTime when there is none.
    using LatestMark = QDateTime (*)(const QDateTime& now);

    StepMarks() = default;
    explicit StepMarks(LatestMark latest) : latest_(latest) {}

    // Marks at or before `from` are treated as already taken (the ones that fell before start).
    void startAt(const QDateTime& from);
    // The latest mark when it has not been taken yet (and takes it), else an invalid QDateTime.
    QDateTime take(const QDateTime& now);
    // The latest mark when it has not been taken yet, without taking it.
    QDateTime pending(const QDateTime& now) const;
    // Takes a mark returned by pending().
    void markTaken(const QDateTime& mark) { taken_ = mark; }

private:
    LatestMark latest_ = nullptr;
    QDateTime taken_;
};

// Mark functions of the steps (local time).
namespace marks {
// Minute 1, second 1 of every hour.
QDateTime hourlyTaskReset(const QDateTime& now);
// Second 0 of minute 0 of every hour.
QDateTime fullHour(const QDateTime& now);
// Second 0 of minutes 19, 38 and 57 of every hour.
QDateTime trayRenewal(const QDateTime& now);
// Seconds divisible by 5 / by 10.
QDateTime everyFiveSeconds(const QDateTime& now);
QDateTime everyTenSeconds(const QDateTime& now);
// True in the first three seconds (0, 1, 2) of minutes 19, 38 and 57, while the tray is renewed.
bool inTrayRenewalPause(const QDateTime& now);
} // namespace marks

} // namespace pinvara
