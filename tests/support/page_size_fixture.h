#pragma once

#include <QString>

namespace pinvara::test {

// Copies an encrypted database into a new file with pages of `pageSize` bytes, keyed with `key`
// (e.g. a database as the template made it before its pages grew to 4 KiB). Throws DatabaseError.
void copy_with_page_size(const QString& from, const QString& to, const QString& key, int pageSize);

// The page size a file opens with, tried through the engine directly (1024, 2048, 4096, 8192);
// 0 when none opens it. Independent of how the store finds a file's page size.
int page_size_of_file(const QString& path, const QString& key);

} // namespace pinvara::test
