#pragma once

namespace pinvara {

// Writes the whole settings record and the user password (to db_ver), then logs the time taken.
// False when the password could not be written (the record is saved all the same).
bool save_settings();

} // namespace pinvara
