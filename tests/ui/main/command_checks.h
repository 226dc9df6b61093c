#pragma once

// Checks of the main window's commands shared by the window's own tests and the whole program's.
#include "ui/main/command_registry.h"
#include "ui/main/form0.h"
#include "ui/main/icons.h"

#include <QAction>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>

namespace pinvara::test {

inline QList<QMenu*> menu_bar_menus(const Form0& window)
{
    return window.menuBar()->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
}

inline QStringList menu_bar_titles(const Form0& window)
{
    QStringList titles;
    for (QMenu* menu : menu_bar_menus(window))
        titles << menu->objectName();
    return titles;
}

// Each menu's command ids in order, 0 for a separator. An entry without a caption, or whose icon
// differs from its declaration, shows as -1.
inline QMap<QString, QList<int>> menu_bar_entries(const Form0& window)
{
    QMap<QString, QList<int>> entries;
    for (QMenu* menu : menu_bar_menus(window)) {
        QList<int>& ids = entries[menu->objectName()];
        for (QAction* action : menu->actions()) {
            if (action->isSeparator()) {
                ids << 0;
                continue;
            }
            const Command* declared = window.commands().find(action->data().toInt());
            const bool wellShown = declared && !action->text().isEmpty() &&
                                   action->icon().isNull() == QByteArray(declared->icon).isEmpty();
            ids << (wellShown ? action->data().toInt() : -1);
        }
    }
    return entries;
}

// Declared commands without a handler, other than the entries that only lend their icon (those
// have no caption, menu place or shortcut); and declared commands without an action.
inline QStringList commands_without_handler(const Form0& window)
{
    QStringList wrong;
    for (int id : window.commands().ids()) {
        const Command& command = *window.commands().find(id);
        const bool iconOnly =
            !*command.caption && !*command.text && command.menu.menu == Menu::None && command.keys.isEmpty();
        if ((!command.run && !iconOnly) || !window.commandAction(id))
            wrong << QString::number(id);
    }
    return wrong;
}

inline QStringList unresolved_command_icons(const Form0& window)
{
    QStringList missing;
    for (int id : window.commands().ids()) {
        const QString icon = QString::fromLatin1(window.commands().find(id)->icon);
        if (!icon.isEmpty() && (!has_program_icon(icon) || program_pixmap(icon, 16).isNull()))
            missing << icon;
    }
    return missing;
}

} // namespace pinvara::test
