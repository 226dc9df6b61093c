#pragma once

#include <QList>
#include <QString>

namespace pinvara {

// One language file beside the program: its name as shown (the file's `language` element) and
// the file name up to its first "." (the value of the setting `language`).
struct LanguageChoice {
    QString displayName;
    QString fileName;
};

// At most this many files are offered, however many lie in the folder.
constexpr int kMaxLanguageFiles = 201;

// Every "*.xml" language file of the folder that loads, by file name.
QList<LanguageChoice> language_choices(const QString& folder);

} // namespace pinvara
