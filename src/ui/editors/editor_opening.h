#pragma once

namespace pinvara {

class EditorDialog;

// The editor of a record kind that is open now, if any (found by its object name); tests and a
// second "new" command use it.
EditorDialog* open_editor(const char* objectName);

} // namespace pinvara
