#pragma once

#include <QString>

#include <functional>

namespace pinvara {

enum class PageConversion {
    NotNeeded, // the database already has pages of kDatabasePageSize
    Converted, // the copy with the larger pages passed the checks and took the old file's place
    Failed,    // the old database is still (or again) the one in use; the reason is in the log
};

// Called with the copy's path once it is written, before it is compared with the database (tests
// break the copy here to see what a bad copy leaves behind).
using CopyWritten = std::function<void(const QString& copyPath)>;

// A database of the former 1 KiB pages costs four times as many page reads and decryptions as one
// of 4 KiB pages. Converts the user's database (open_database(), already accepted by
// check_database()) once: an exported copy with the larger pages, same key and same salt, is made in
// "temp", compared with the database (schema, rows of every table), put in its place with the old
// file kept as "temp/main.pva.old", and the old file goes only once check_database() accepts the
// copy. Any failure leaves the old database in use. After Failed, call check_database() again.
PageConversion convert_to_large_pages(const QString& userDir, const CopyWritten& copyWritten = {});

} // namespace pinvara
