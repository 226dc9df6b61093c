#pragma once

namespace pinvara {

// The contact editor's commands in the main window: new contact (8, 48 and the side panel's
// "ACON"), edit contact (9), the groups window (6) with its delete and colour commands (42, 43),
// and files dropped onto the contact details as attachments. Call before the main window is made.
void install_contact_editor_feature();

} // namespace pinvara
