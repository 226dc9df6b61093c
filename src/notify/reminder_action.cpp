/*
 * Maps each ReminderAction to the key string a desktop notification action carries, and maps keys
 * back. Both directions use the single kKeys table, so they always agree.
 */
#include "notify/reminder_action.h"

#include <array>
#include <utility>

namespace pinvara {

namespace {

constexpr std::array<std::pair<ReminderAction, const char*>, 5> kKeys{{
    {ReminderAction::SnoozeTenMinutes, "snooze-10"},
    {ReminderAction::SnoozeHour, "snooze-60"},
    {ReminderAction::SnoozeUntilMorning, "snooze-morning"},
    {ReminderAction::Done, "done"},
    {ReminderAction::Open, "default"},
}};

} // namespace

QString reminder_action_key(ReminderAction action)
{
    // A linear scan; a value missing from the table gives an empty string.
    for (const auto& [value, key] : kKeys) {
        if (value == action)
            return QString::fromLatin1(key);
    }
    return {};
}

std::optional<ReminderAction> reminder_action_from_key(const QString& key)
{
    // The comparison is exact and case-sensitive; an unknown key gives nullopt.
    for (const auto& [value, text] : kKeys) {
        if (key == QLatin1String(text))
            return value;
    }
    return std::nullopt;
}

} // namespace pinvara
