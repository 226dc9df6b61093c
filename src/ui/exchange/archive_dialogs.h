#pragma once

#include <QString>

class QWidget;

namespace pinvara {

// The one text question of the package and archive commands (their files are asked through
// FileDialog). Tests answer in advance with setNextText; an empty answer stands for a cancel.
class ArchiveDialogs {
public:
    // A line of text with a prompt and the application title as caption; empty when cancelled.
    static QString askText(QWidget* parent, const QString& prompt);

    static void setNextText(const QString& text);
};

} // namespace pinvara
