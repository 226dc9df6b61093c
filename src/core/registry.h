#pragma once

#include <QSettings>
#include <QString>

#include <functional>
#include <memory>

namespace pinvara {

// Our layer over QSettings standing in for the per-user registry key of the program. Every value is
// a string.
inline const QString kNotFound = QStringLiteral("Not Found");

// The value as text, or "Not Found" when it is missing or unreadable.
QString read_registry(const QString& name);
// Writes the text; errors are ignored (the settings store never stops the program).
void write_registry(const QString& name, const QString& value);
void remove_registry(const QString& name);

namespace registry {
// The system's own per-user store (the platform layer knows it: an INI file in the XDG config folder
// on Linux, the registry on Windows). Until one is set, Qt's per-user INI file is used.
void setUserStore(std::function<std::unique_ptr<QSettings>()> open);
// Points the store at an INI file (tests, portable use); empty restores the per-user default.
void setFile(const QString& iniPath);
QString file();
// Writes pending changes to disk now.
void sync();

// While set, every write and removal is ignored and nothing reaches the disk: for the command-line
// tools, which read the user's settings but never change them.
void setReadOnly(bool readOnly);
bool isReadOnly();

// While one lives, writes are kept in memory and written to disk once at its end (saving the
// whole record rewrites the file once instead of once per value).
class BatchWrite {
public:
    BatchWrite();
    ~BatchWrite();
    BatchWrite(const BatchWrite&) = delete;
    BatchWrite& operator=(const BatchWrite&) = delete;
};
} // namespace registry

} // namespace pinvara
