#pragma once

#include <QDateTime>

namespace pinvara {

// Everything that asks for "today" or "now" goes through a Clock, so that tests can stand on
// any date (midnight, full hours, 23-31 December, 29 February) without waiting for it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

class FakeClock final : public Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2007, 1, 1), QTime(12, 0))) : now_(start) {}
    QDateTime now() const override { return now_; }
    void set(const QDateTime& value) { now_ = value; }
    void advanceSeconds(qint64 seconds) { now_ = now_.addSecs(seconds); }

private:
    QDateTime now_;
};

// The clock the running program reads. Tests install a FakeClock; nullptr restores the real one.
Clock& appClock();
void setAppClock(Clock* clock);

} // namespace pinvara
