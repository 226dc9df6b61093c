#include "ui/main/keypad_keys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace pinvara {

KeypadKeys::KeypadKeys(QWidget* window) : QObject(window), window_(window)
{
    // The key goes to whichever child has the focus, and the lists and the search box use it
    // themselves; only a filter on the application sees it first.
    qApp->installEventFilter(this);
}

void KeypadKeys::add(int key, QAction* action)
{
    actions_.insert(key, action);
}

bool KeypadKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() != Qt::KeypadModifier)
        return false;
    QAction* action = actions_.value(key->key());
    if (!action || !action->isEnabled() || static_cast<QWidget*>(watched)->window() != window_)
        return false;
    action->trigger();
    return true;
}

} // namespace pinvara
