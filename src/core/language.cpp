/*
 * Loads one XML language file into a single process-wide table and answers text lookups from it.
 * LanguageTable::load parses into local lists and replaces the table's contents only after the
 * whole file has parsed without error, so a failed load keeps the language already loaded.
 * load_language resolves the file name against the program folder, logs the outcome and stores the
 * loaded language's code in the settings store. lang and lang_with_value then read from that same
 * table.
 */
#include "language.h"

#include "app_paths.h"
#include "log.h"
#include "registry.h"

#include <QElapsedTimer>
#include <QFile>
#include <QXmlStreamReader>

namespace pinvara {

namespace {
LanguageTable theTable;

// The text of every child element of the current element, in order; leaves the reader at its end.
QStringList childTexts(QXmlStreamReader& xml)
{
    // readNextStartElement returns false at the parent's end element, so the loop stops there and
    // leaves the reader at the parent's end.
    QStringList texts;
    while (xml.readNextStartElement())
        texts << xml.readElementText(QXmlStreamReader::IncludeChildElements);
    return texts;
}
} // namespace

bool LanguageTable::load(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QStringList keys;
    QStringList texts;
    QString displayName;
    QXmlStreamReader xml(&file);
    if (xml.readNextStartElement() && xml.name() == QLatin1String("languagefile")) {
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("language")) {
                const QStringList names = childTexts(xml);
                // Only the first child's text names the language; an empty <language> element
                // gives an empty name.
                displayName = names.value(0);
            } else if (xml.name() == QLatin1String("strings")) {
                while (xml.readNextStartElement()) {
                    if (xml.name() != QLatin1String("item")) {
                        xml.skipCurrentElement();
                        continue;
                    }
                    const QStringList pair = childTexts(xml);
                    // An item with one child or none is dropped; children past the second are read
                    // but ignored.
                    if (pair.size() < 2)
                        continue;
                    keys << pair[0];
                    texts << pair[1];
                }
            } else {
                xml.skipCurrentElement();
            }
        }
        // A file is taken whole or not at all: after the root element only comments, processing
        // instructions and blanks may follow, and the rest must be well-formed too.
        while (!xml.hasError() && !xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() || (xml.isCharacters() && !xml.isWhitespace()))
                xml.raiseError("content after the root element");
        }
    } else if (!xml.hasError()) {
        xml.raiseError("root element is not languagefile");
    }
    if (xml.hasError()) {
        if (error)
            *error = xml.errorString();
        return false;
    }
    // Reached only when the whole file parsed, so a file that fails partway leaves the previous
    // keys, texts and name in place.
    keys_ = keys;
    texts_ = texts;
    displayName_ = displayName;
    index_.clear();
    // Inserting from last to first lets an earlier duplicate overwrite a later one, so the index
    // keeps the first position: keys a, b, a give a -> 0.
    for (int i = keys_.size() - 1; i >= 0; --i)
        index_.insert(keys_[i], i);
    return true;
}

QString LanguageTable::text(const QString& key) const
{
    const auto it = index_.constFind(key);
    // A missing key yields an empty QString.
    return it == index_.constEnd() ? QString() : texts_[*it];
}

LanguageTable& languageTable()
{
    return theTable;
}

bool load_language(const QString& fileName, QString* error)
{
    QElapsedTimer timer;
    timer.start();
    QString reason;
    if (!theTable.load(paths::programFile(fileName), &reason)) {
        if (error)
            *error = "Cannot load " + fileName + " !";
        log(log_line("Cannot load " + fileName + ": " + reason));
        return false;
    }
    // lang gives an empty text when the file has no _limba_COD, and that empty text is what gets
    // stored then.
    write_registry("lang_cod", lang("_limba_COD"));
    log_timed("Citit stringuri din " + fileName, timer.elapsed());
    return true;
}

QString lang(const QString& key)
{
    return theTable.text(key);
}

QString with_value(QString text, const QString& value)
{
    // Only the first star is replaced: with_value("* of *", "3") gives "3 of *", and a text
    // without a star comes back unchanged.
    const qsizetype star = text.indexOf(QLatin1Char('*'));
    if (star >= 0)
        text.replace(star, 1, value);
    return text;
}

QString lang_with_value(const QString& key, const QString& value)
{
    return with_value(lang(key), value);
}

} // namespace pinvara
