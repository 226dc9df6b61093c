#pragma once

#include "app/data_changes.h"

#include <QList>

namespace pinvara {

class EditorDialog;
class Form0;

// Shows an editor over the main window: the main window hides while the editor is open and comes
// back when it closes; the editor is deleted when it closes, so every opening starts afresh.
void show_editor_over(Form0& window, EditorDialog* editor);

// After a save: announces the kind of data written; the list on show, when it is one of `tabs`,
// selects the saved record as it follows.
void announce_saved(Form0& window, DataKinds kinds, const QList<int>& tabs, qint64 id);

// The editor of a record kind that is open now, if any (found by its object name); tests and a
// second "new" command use it.
EditorDialog* open_editor(const char* objectName);

} // namespace pinvara
