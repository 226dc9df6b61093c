/*
 * Answers the text question from a queue of prepared answers when one is waiting, and otherwise
 * from an input dialog.
 */
#include "archive_dialogs.h"

#include "core/language.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QList>

namespace pinvara {

namespace {
// Taken first in, first out; each serves exactly one askText call.
QList<QString> nextTexts;
} // namespace

QString ArchiveDialogs::askText(QWidget* parent, const QString& prompt)
{
    if (!nextTexts.isEmpty())
        return nextTexts.takeFirst();
    bool ok = false;
    const QString text = QInputDialog::getText(parent, QCoreApplication::applicationName(), prompt,
                                               QLineEdit::Normal, QString(), &ok);
    return ok ? text : QString();
}

void ArchiveDialogs::setNextText(const QString& text)
{
    nextTexts.append(text);
}

} // namespace pinvara
