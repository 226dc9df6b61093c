#pragma once

#include <QHash>
#include <QObject>

class QAction;
class QWidget;

namespace pinvara {

// Commands on keys of the numeric pad (its + and - search forwards and backwards). The key maps of
// X11 and Wayland never report the keypad modifier to shortcut matching, so a shortcut that names
// the numeric pad would never fire there; these keys are caught on their way to the window's
// widgets instead. The keys of the main keyboard keep their usual meaning.
class KeypadKeys : public QObject {
    Q_OBJECT
public:
    // Watches the key presses that go to `window` and its children.
    explicit KeypadKeys(QWidget* window);

    // A key of the numeric pad (Qt::Key_Plus) that triggers the action while it is enabled; while
    // it is disabled the key goes on as usual (a "+" typed into an empty search box).
    void add(int key, QAction* action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    QHash<int, QAction*> actions_;
};

} // namespace pinvara
