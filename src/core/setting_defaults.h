#pragma once

// Defaults of settings that the terminal front needs too, without Qt.
namespace pinvara {

// The database passphrase while the user has set none of their own.
inline constexpr char kDefaultDatabaseKey[] = "jzk";

} // namespace pinvara
