#include "ui/editors/editor_opening.h"

#include "ui/editors/editor_dialog.h"
#include "ui/main/form0.h"
#include "ui/main/list_host.h"
#include "ui/main/one_window.h"

#include <QApplication>
#include <QPointer>

namespace pinvara {

void show_editor_over(Form0& window, EditorDialog* editor)
{
    editor->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<Form0> main(&window);
    QObject::connect(editor, &QDialog::finished, &window, [main] {
        if (main)
            main->showMainWindow();
    });
    window.hide();
    bring_forward(editor);
}

void announce_saved(Form0& window, DataKinds kinds, const QList<int>& tabs, qint64 id)
{
    if (tabs.contains(window.selectedTab()) && window.listHost())
        window.listHost()->selectAfterChange(id);
    announce_data_change(kinds);
}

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
