#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace pinvara {

// The table of one language file: keys and texts in file order. Lookups are exact and
// case-sensitive; when a key appears twice, the first entry wins.
class LanguageTable {
public:
    // Reads <languagefile><strings><item><key/><text/></item>...; false with a reason when the
    // file is missing or not well-formed. Items with fewer than two children are skipped.
    bool load(const QString& path, QString* error = nullptr);
    QString text(const QString& key) const;
    bool contains(const QString& key) const { return index_.contains(key); }
    int size() const { return keys_.size(); }
    const QStringList& keys() const { return keys_; }
    // The display name given by the file's <language> element (its first child's text).
    const QString& displayName() const { return displayName_; }

private:
    QStringList keys_;
    QStringList texts_;
    QHash<QString, int> index_; // key -> first column with it
    QString displayName_;
};

// The table loaded for the program.
LanguageTable& languageTable();

// Loads program folder + file; on failure returns false and sets error to "Cannot load " + file + " !".
// On success writes lang("_limba_COD") to the setting lang_cod and logs the time taken.
bool load_language(const QString& fileName, QString* error);

// The text of a key in the loaded language; empty when missing.
QString lang(const QString& key);

// The text with `value` in place of its first "*", where the language files put a name or number.
QString with_value(QString text, const QString& value);
// lang(key) with `value` in place of its "*".
QString lang_with_value(const QString& key, const QString& value);

} // namespace pinvara
