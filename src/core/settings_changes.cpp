/*
 * Keeps one SettingsChanges notifier for the whole program, made on first use.
 */
#include "core/settings_changes.h"

namespace pinvara {

SettingsChanges& settings_changes()
{
    static SettingsChanges changes;
    return changes;
}

} // namespace pinvara
