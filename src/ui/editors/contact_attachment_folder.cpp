/*
 * Keeps one contact's attached files in a folder. An existing contact's folder is used directly; a
 * new contact works in a QTemporaryDir under the contact files directory, and commit moves its
 * files to the contact's folder. path_ is the folder every method acts on. When the staging folder
 * cannot be made, path_ stays empty: listing then gives nothing, and adding or removing fails.
 */
#include "ui/editors/contact_attachment_folder.h"

#include "records/contact.h"
#include "ui/editors/contact_editor_rules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace pinvara {

ContactAttachmentFolder::ContactAttachmentFolder()
{
    QDir().mkpath(contact_files_dir());
    staging_ =
        std::make_unique<QTemporaryDir>(QDir(contact_files_dir()).filePath(QStringLiteral(".Cnew-XXXXXX")));
    path_ = staging_->isValid() ? staging_->path() : QString();
}

ContactAttachmentFolder::ContactAttachmentFolder(qint64 id) : path_(contact_attachment_folder(id)) {}

ContactAttachmentFolder::~ContactAttachmentFolder() = default;

QStringList ContactAttachmentFolder::files() const
{
    if (path_.isEmpty())
        return {};
    return QDir(path_).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
}

qint64 ContactAttachmentFolder::size(const QString& name) const
{
    if (!is_plain_file_name(name) || path_.isEmpty())
        return 0;
    return QFileInfo(QDir(path_).filePath(name)).size();
}

QString ContactAttachmentFolder::add(const QString& sourcePath)
{
    const QFileInfo source(sourcePath);
    if (path_.isEmpty() || !source.isFile() || !QDir().mkpath(path_))
        return {};
    const QDir folder(path_);
    QString name = source.fileName();
    // Bounded: a folder never holds this many copies of one name.
    for (int copy = 2; folder.exists(name) && copy < 10000; ++copy) {
        // For example, with report.tar.gz taken, the next tries are report (2).tar.gz and report
        // (3).tar.gz, since baseName stops at the first dot and completeSuffix keeps the rest.
        const QString suffix = source.completeSuffix();
        name = source.baseName() + QStringLiteral(" (%1)").arg(copy) +
               (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    }
    if (folder.exists(name) || !QFile::copy(sourcePath, folder.filePath(name)))
        return {};
    return name;
}

bool ContactAttachmentFolder::remove(const QString& name)
{
    if (!is_plain_file_name(name) || path_.isEmpty())
        return false;
    return QFile::remove(QDir(path_).filePath(name));
}

bool ContactAttachmentFolder::commit(qint64 id)
{
    if (!staging_)
        return true;
    const QString target = contact_attachment_folder(id);
    const QStringList names = files();
    bool moved = true;
    if (!names.isEmpty()) {
        QDir().mkpath(target);
        for (const QString& name : names) {
            const QString from = QDir(path_).filePath(name);
            const QString to = QDir(target).filePath(name);
            // When rename fails, copy then remove is tried. moved comes last in the &&, so every
            // file is still tried after one fails.
            moved = (QFile::rename(from, to) || (QFile::copy(from, to) && QFile::remove(from))) && moved;
        }
    }
    staging_.reset(); // removes the staging folder with anything left in it
    // From here on the object acts on the contact's own folder, so later adds land there.
    path_ = target;
    return moved;
}

QString kilobytes_text(qint64 bytes)
{
    return QString::number(double(bytes) / 1024.0, 'f', 2) + QStringLiteral(" kb");
}

} // namespace pinvara
