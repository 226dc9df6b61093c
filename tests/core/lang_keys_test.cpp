// Every language key the sources ask for is present in both language files.
#include "core/language.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace pinvara;

namespace {

QString sourceDir()
{
    return QString::fromLocal8Bit(qgetenv("PINVARA_SOURCE_DIR"));
}

// Keys passed as a literal (plain or wrapped in QStringLiteral/QLatin1String) to the lookups that
// take one, and the empty-list messages that the list host looks up later.
QMap<QString, QString> keysUsedInSources()
{
    static const QRegularExpression call(
        R"re((?:\b(?:lang|text_cu_numar)\s*\(|\bemptyMessage\s*=)\s*(?:(?:QStringLiteral|QLatin1String|QString)\s*\(\s*)?"([^"\\]+)")re");
    QMap<QString, QString> keys; // key -> first file using it
    QDirIterator files(QDir(sourceDir()).filePath("src"), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        auto matches = call.globalMatch(text);
        while (matches.hasNext()) {
            const QString key = matches.next().captured(1);
            // A prefix that the code completes ("todo_status_" + status) is not a key of its own.
            if (key.endsWith(QLatin1Char('_')))
                continue;
            if (!keys.contains(key))
                keys.insert(key, QDir(sourceDir()).relativeFilePath(path));
        }
    }
    return keys;
}

class LanguageFile : public ::testing::TestWithParam<const char*> {};

} // namespace

TEST(LanguageKeys, SourcesAreFound)
{
    ASSERT_FALSE(sourceDir().isEmpty()) << "PINVARA_SOURCE_DIR is not set";
    const auto keys = keysUsedInSources();
    // Keys this test must see, or the pattern has stopped finding calls.
    EXPECT_TRUE(keys.contains("err_unknown_database"));
    EXPECT_TRUE(keys.contains("intro_pass"));
}

TEST_P(LanguageFile, HasEveryKeyTheSourcesUse)
{
    LanguageTable table;
    QString error;
    ASSERT_TRUE(table.load(QDir(sourceDir()).filePath(QString("assets/lang/") + GetParam()), &error))
        << error.toStdString();
    const auto keys = keysUsedInSources();
    QStringList missing;
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        if (!table.contains(it.key()))
            missing << it.key() + " (" + it.value() + ")";
    }
    EXPECT_TRUE(missing.isEmpty()) << GetParam() << " lacks: " << missing.join(", ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Files, LanguageFile, ::testing::Values("english.xml", "romana.xml"),
                         [](const auto& info) { return info.param[0] == 'e' ? "English" : "Romana"; });

TEST(LanguageKeys, BothFilesDescribeTheirLanguage)
{
    for (const char* name : {"english.xml", "romana.xml"}) {
        LanguageTable table;
        ASSERT_TRUE(table.load(QDir(sourceDir()).filePath(QString("assets/lang/") + name)));
        for (const char* key : {"_limba", "_limba_COD", "_charset"})
            EXPECT_FALSE(table.text(key).isEmpty()) << name << " " << key;
        EXPECT_FALSE(table.displayName().isEmpty()) << name;
    }
}
