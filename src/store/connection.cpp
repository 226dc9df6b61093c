/*
 * Keeps one lazily opened connection to the user's database, shared by every caller.
 */
#include "connection.h"

#include "core/settings.h"

#include <QDir>

namespace pinvara {

namespace {
std::unique_ptr<Database> shared;
} // namespace

QString database_path()
{
    return QDir(settings().user_dir).filePath("main.pva");
}

Database& open_database()
{
    const QString path = database_path();
    // When the user folder changes, the old connection closes before the new file opens.
    if (!shared || shared->path() != path) {
        shared.reset();
        shared = Database::open(path, settings().db_key);
    }
    return *shared;
}

void close_database()
{
    shared.reset();
}

bool checkpoint_database()
{
    return open_database().checkpoint();
}

} // namespace pinvara
