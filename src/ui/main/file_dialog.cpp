/*
 * Each call hands back the oldest answer queued by setNextAnswer without showing a dialog, and
 * opens the matching QFileDialog only when the queue is empty. All four calls share one queue, so
 * answers must be queued in the order the calls will be made.
 */
#include "ui/main/file_dialog.h"

#include <QFileDialog>
#include <QQueue>

namespace pinvara {

namespace {

QQueue<QStringList> preparedAnswers;

} // namespace

QString FileDialog::openFileName(QWidget* parent, const QString& filter, const QString& caption,
                                 const QString& folder)
{
    // value(0) turns a queued empty list into an empty string, which reads as a cancel; a list of
    // several paths yields only its first.
    if (!preparedAnswers.isEmpty())
        return preparedAnswers.dequeue().value(0);
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QStringList FileDialog::openFileNames(QWidget* parent, const QString& filter, const QString& caption,
                                      const QString& folder)
{
    if (!preparedAnswers.isEmpty())
        return preparedAnswers.dequeue();
    return QFileDialog::getOpenFileNames(parent, caption, folder, filter);
}

QString FileDialog::saveFileName(QWidget* parent, const QString& proposed, const QString& filter,
                                 const QString& caption)
{
    if (!preparedAnswers.isEmpty())
        return preparedAnswers.dequeue().value(0);
    return QFileDialog::getSaveFileName(parent, caption, proposed, filter);
}

QString FileDialog::existingFolder(QWidget* parent, const QString& caption, const QString& folder)
{
    if (!preparedAnswers.isEmpty())
        return preparedAnswers.dequeue().value(0);
    return QFileDialog::getExistingDirectory(parent, caption, folder);
}

void FileDialog::setNextAnswer(const QString& path)
{
    // An empty text is a cancel: no file at all.
    preparedAnswers.enqueue(path.isEmpty() ? QStringList() : QStringList{path});
}

void FileDialog::setNextAnswer(const QStringList& paths)
{
    // Queued as given, so an empty list is a cancel for every kind of call.
    preparedAnswers.enqueue(paths);
}

} // namespace pinvara
