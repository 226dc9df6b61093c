#pragma once

namespace pinvara {

// The contact exports (Outlook-style and Yahoo-style CSV, vCards) and the address-book import:
// adds their commands to the main window. Called before the main window is made.
void install_contact_exchange_feature();

} // namespace pinvara
