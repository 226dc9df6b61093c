#pragma once

namespace pinvara {

// The event, holiday, task and note editors: fills in their commands in the main window. Called
// before the main window is made.
void install_record_editors();

} // namespace pinvara
