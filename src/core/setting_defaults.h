#pragma once

// Defaults of settings that the terminal front needs too, without Qt.
namespace pinvara {

// The database passphrase while the user has set none of their own.
inline constexpr char kDefaultDatabaseKey[] = "jzk";

// "Until tomorrow morning" brings a reminder back at this hour.
inline constexpr int kDefaultSnoozeMorningHour = 8;
// The hours in which notices wait, while that option is on (off at first).
inline constexpr int kDefaultQuietFromHour = 22;
inline constexpr int kDefaultQuietToHour = 7;
// Minutes between two syncs with the calendar and address-book servers; 0: only on demand.
inline constexpr int kDefaultSyncMinutes = 15;

} // namespace pinvara
