/*
 * Keeps one lazily opened QSettings store behind string-valued read, write and remove calls. The
 * store is chosen at first use: an explicit INI path, else a factory set by setUserStore, else
 * Qt's per-user INI file. setFile and setUserStore flush and drop the open store so the next call
 * reopens it. Writes sync at once unless a BatchWrite is alive, and the read-only flag turns
 * writes, removals and syncs into no-ops.
 */
#include "registry.h"

#include <QFile>
#include <QSettings>

#include <memory>

namespace pinvara {

namespace {
QString iniOverride;
std::function<std::unique_ptr<QSettings>()> openUserStore;
std::unique_ptr<QSettings> store;
int batchDepth = 0;
bool readOnlyStore = false;

QSettings& settingsStore()
{
    if (!store) {
        if (!iniOverride.isEmpty())
            store = std::make_unique<QSettings>(iniOverride, QSettings::IniFormat);
        else if (openUserStore)
            store = openUserStore();
        else
            store =
                std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "Pinvara", "Pinvara");
    }
    return *store;
}
} // namespace

QString read_registry(const QString& name)
{
    const QVariant value = settingsStore().value(name);
    // An absent key gives an invalid QVariant, reported as kNotFound.
    if (!value.isValid())
        return kNotFound;
    return value.toString();
}

void write_registry(const QString& name, const QString& value)
{
    // QSettings writes what it was given when it syncs or goes away: a read-only store is given nothing.
    if (readOnlyStore)
        return;
    settingsStore().setValue(name, value);
    // Nested BatchWrites raise the depth; only the outermost destructor syncs.
    if (batchDepth == 0)
        registry::sync();
}

void remove_registry(const QString& name)
{
    if (readOnlyStore)
        return;
    settingsStore().remove(name);
    if (batchDepth == 0)
        registry::sync();
}

namespace registry {

void setUserStore(std::function<std::unique_ptr<QSettings>()> open)
{
    if (store)
        store->sync();
    // Dropped so that settingsStore builds the next store from the new factory; a non-empty
    // override path still takes precedence over it.
    store.reset();
    openUserStore = std::move(open);
}

void setFile(const QString& iniPath)
{
    if (store)
        store->sync();
    store.reset();
    iniOverride = iniPath;
}

QString file()
{
    return settingsStore().fileName();
}

void setReadOnly(bool readOnly)
{
    readOnlyStore = readOnly;
}

bool isReadOnly()
{
    return readOnlyStore;
}

void sync()
{
    if (readOnlyStore)
        return;
    QSettings& s = settingsStore();
    s.sync();
    // The file holds the database key: readable by the user alone.
    if (s.format() == QSettings::IniFormat)
        QFile::setPermissions(s.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

BatchWrite::BatchWrite()
{
    ++batchDepth;
}

BatchWrite::~BatchWrite()
{
    if (--batchDepth == 0)
        sync();
}

} // namespace registry

} // namespace pinvara
