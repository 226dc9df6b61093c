#pragma once

#include <QPointer>
#include <QWidget>

namespace pinvara {

// Puts a window that is already open in front of the others, with the keyboard.
inline void bring_forward(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

// One window of a kind at a time: the window `open` holds comes forward, or, when there is none,
// `make` builds one (nullptr when it cannot, and then nothing shows). `open` forgets the window
// when it is destroyed; a window deleted only later clears it itself.
template <typename Window, typename Make> Window* show_one(QPointer<Window>& open, Make make)
{
    if (!open)
        open = make();
    if (open)
        bring_forward(open);
    return open;
}

} // namespace pinvara
