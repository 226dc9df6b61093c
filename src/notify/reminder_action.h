#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace pinvara {

// What the user may answer to a reminder, on the program's own notice or on the desktop's
// notification.
enum class ReminderAction {
    SnoozeTenMinutes,
    SnoozeHour,
    SnoozeUntilMorning, // the next morning, at the hour the options set
    Done,               // a task: marked done; anything else: not reminded again today
    Open,               // show the main window on the item
};

// One reminded item: the kind and id of its row in the upcoming list, and the day it is due.
struct ReminderRef {
    int tip = 0; // CurentType
    qint64 id = 0;
    QDate data;

    bool operator==(const ReminderRef&) const = default;
};

// The desktop's notification actions carry these keys ("snooze-10", "snooze-60",
// "snooze-morning", "done", "default" for a click on the notification itself).
QString reminder_action_key(ReminderAction action);
std::optional<ReminderAction> reminder_action_from_key(const QString& key);

// Carries out an answer for the items a notice was about.
class ReminderActions {
public:
    virtual ~ReminderActions() = default;
    virtual void apply(ReminderAction action, const QList<ReminderRef>& items) = 0;
};

} // namespace pinvara
