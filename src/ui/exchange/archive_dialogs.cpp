#include "archive_dialogs.h"

#include "core/language.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QList>

namespace pinvara {

namespace {
QList<QString> nextFileNames;
QList<QString> nextTexts;
} // namespace

QString ArchiveDialogs::saveFileName(QWidget* parent, const QString& proposed, const QString& filter)
{
    if (!nextFileNames.isEmpty())
        return nextFileNames.takeFirst();
    return QFileDialog::getSaveFileName(parent, QString(), proposed, filter);
}

QString ArchiveDialogs::openFileName(QWidget* parent, const QString& filter)
{
    if (!nextFileNames.isEmpty())
        return nextFileNames.takeFirst();
    return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
}

QString ArchiveDialogs::askText(QWidget* parent, const QString& prompt)
{
    if (!nextTexts.isEmpty())
        return nextTexts.takeFirst();
    bool ok = false;
    const QString text = QInputDialog::getText(parent, QCoreApplication::applicationName(), prompt,
                                               QLineEdit::Normal, QString(), &ok);
    return ok ? text : QString();
}

void ArchiveDialogs::setNextFileName(const QString& path)
{
    nextFileNames.append(path);
}

void ArchiveDialogs::setNextText(const QString& text)
{
    nextTexts.append(text);
}

} // namespace pinvara
