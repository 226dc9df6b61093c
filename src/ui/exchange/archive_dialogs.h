#pragma once

#include <QString>

class QWidget;

namespace pinvara {

// The file choices and the one text question of the package and archive commands. Tests answer in
// advance (setNextFileName, setNextText); an empty answer stands for a cancelled dialog.
class ArchiveDialogs {
public:
    // filter in Qt's form ("Pinvara holidays (*.pvh)"); the save dialog asks before replacing a file.
    static QString saveFileName(QWidget* parent, const QString& proposed, const QString& filter);
    static QString openFileName(QWidget* parent, const QString& filter);
    // A line of text with a prompt and the application title as caption; empty when cancelled.
    static QString askText(QWidget* parent, const QString& prompt);

    static void setNextFileName(const QString& path);
    static void setNextText(const QString& text);
};

} // namespace pinvara
