#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QTemporaryDir;

namespace pinvara {

// The folder of a contact's attached files. An existing contact works in "sm/C" + id directly; a new
// one in a staging folder inside "sm" that moves to "sm/C" + id when the contact is first saved and
// disappears when it is cancelled, so no files are left without a contact.
class ContactAttachmentFolder {
public:
    // A new contact's staging folder.
    ContactAttachmentFolder();
    // The folder of contact `id`.
    explicit ContactAttachmentFolder(qint64 id);
    ~ContactAttachmentFolder();

    QString path() const { return path_; }
    bool isStaging() const { return staging_ != nullptr; }

    // The file names in the folder, sorted.
    QStringList files() const;
    // A file's size in bytes (0 when missing or not a plain name).
    qint64 size(const QString& name) const;
    // Copies a file in; a name already taken gets " (2)", " (3)"... before its extension. Returns
    // the name given to it, empty on failure.
    QString add(const QString& sourcePath);
    // Deletes one file; names that are not plain file names are refused.
    bool remove(const QString& name);
    // After the first save of a new contact: the staging folder becomes "sm/C" + id. False when
    // the files could not all be moved (those moved stay moved).
    bool commit(qint64 id);

private:
    QString path_;
    std::unique_ptr<QTemporaryDir> staging_;
};

// "0.00 kb": a size in kilobytes as the attachment lists show it.
QString kilobytes_text(qint64 bytes);

} // namespace pinvara
