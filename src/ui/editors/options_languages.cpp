/*
 * Builds the list offered for the language setting: each XML file in the folder, in name order,
 * that loads as a LanguageTable, up to kMaxLanguageFiles.
 */
#include "ui/editors/options_languages.h"

#include "core/language.h"

#include <QDir>

namespace pinvara {

QList<LanguageChoice> language_choices(const QString& folder)
{
    QList<LanguageChoice> choices;
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        // Checked before loading, so at most kMaxLanguageFiles entries; files skipped for not
        // loading don't count toward it.
        if (choices.size() >= kMaxLanguageFiles)
            break;
        LanguageTable table;
        if (!table.load(QDir(folder).filePath(file)))
            continue;
        // The name up to the first dot: "ro.v2.xml" gives "ro". It is also the shown name when the
        // file gives none.
        const QString name = file.section('.', 0, 0);
        choices << LanguageChoice{table.displayName().isEmpty() ? name : table.displayName(), name};
    }
    return choices;
}

} // namespace pinvara
