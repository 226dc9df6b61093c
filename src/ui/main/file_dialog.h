#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace pinvara {

// The one way the program asks for files and folders: thin calls over QFileDialog that a test
// answers in advance with setNextAnswer (the dialog is then not shown). An empty answer stands for
// a cancelled dialog. `filter` is in Qt's form ("Pinvara holidays (*.pvh)").
class FileDialog {
public:
    static QString openFileName(QWidget* parent, const QString& filter, const QString& caption = QString(),
                                const QString& folder = QString());
    static QStringList openFileNames(QWidget* parent, const QString& filter,
                                     const QString& caption = QString(), const QString& folder = QString());
    // Asks before replacing a file.
    static QString saveFileName(QWidget* parent, const QString& proposed, const QString& filter,
                                const QString& caption = QString());
    static QString existingFolder(QWidget* parent, const QString& caption, const QString& folder);

    // Test seam: the next call returns this answer. Answers given in advance are used in the order
    // they were given; a list answers a choice of several files.
    static void setNextAnswer(const QString& path);
    static void setNextAnswer(const QStringList& paths);
};

} // namespace pinvara
