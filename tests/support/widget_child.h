#pragma once

#include <QString>
#include <QWidget>
#include <QtGlobal>

namespace pinvara::test {

// The child widget of that object name; a test cannot go on without it.
template <typename T> T* child(QWidget& parent, const char* name)
{
    T* found = parent.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

} // namespace pinvara::test
