/*
 * Scans the application's top-level widgets for a visible EditorDialog with the given object name
 * and returns the first match, or nullptr.
 */
#include "ui/editors/editor_opening.h"

#include "ui/editors/editor_dialog.h"

#include <QApplication>

namespace pinvara {

EditorDialog* open_editor(const char* objectName)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* editor = qobject_cast<EditorDialog*>(widget);
        if (editor && editor->objectName() == QLatin1String(objectName) && editor->isVisible())
            return editor;
    }
    return nullptr;
}

} // namespace pinvara
