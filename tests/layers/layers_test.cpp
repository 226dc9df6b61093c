// Every file under src/ includes only what its folder may use, as the README's folder table says:
// the folders of ours named in the "May use" column and the Qt modules named there ("Qt Core").
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// One row of the README's folder table.
struct FolderRule {
    QString folder;        // relative to src/: "engine", "ui/main", "main.cpp"
    QStringList folders;   // folders of ours it may include
    QStringList qtModules; // "QtCore", "QtWidgets"
};

struct Violation {
    QString file; // relative to src/
    int line = 0;
    QString text;
};

// A file that cannot be opened reads as empty, so it yields no rules or includes.
QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The rows of the folder table whose first cell names something under src/.
QList<FolderRule> readRules(const QString& readme)
{
    // A row matches only when its first cell is a back-quoted src/ path and it has exactly three
    // cells, the third being the May-use list; the header and separator rows fail the first test
    // and are passed over.
    static const QRegularExpression row(R"(^\|\s*`src/([^`]+)`\s*\|[^|]*\|([^|]*)\|\s*$)");
    QList<FolderRule> rules;
    for (const QString& line : readme.split('\n')) {
        const QRegularExpressionMatch match = row.match(line.trimmed());
        if (!match.hasMatch())
            continue;
        FolderRule rule;
        rule.folder = match.captured(1).trimmed();
        // Each comma-separated entry is either a Qt module, "Qt Widgets" becoming "QtWidgets" to
        // match Qt's header folders, or a folder name kept as written.
        for (QString use : match.captured(2).split(',')) {
            use = use.trimmed();
            if (use.startsWith("Qt "))
                rule.qtModules << "Qt" + use.mid(3).trimmed();
            else if (!use.isEmpty())
                rule.folders << use; // libraries that are not ours or Qt's are not checked here
        }
        rules << rule;
    }
    return rules;
}

// The rule of the folder a path under src/ belongs to: the longest folder that holds it.
const FolderRule* ruleFor(const QList<FolderRule>& rules, const QString& relative)
{
    const FolderRule* best = nullptr;
    for (const FolderRule& rule : rules) {
        // A folder holds a path equal to it or lying below it at a '/' boundary, so "ui" does not
        // hold "uikit/x"; the longest holder wins, so "ui/main" beats "ui".
        const bool holds = relative == rule.folder || relative.startsWith(rule.folder + '/');
        if (holds && (!best || rule.folder.size() > best->folder.size()))
            best = &rule;
    }
    // nullptr when no folder holds the path.
    return best;
}

// The Qt module of a header: "QtWidgets/QWidget" names it, "QWidget" is looked up among the
// installed module folders.
QString qtModuleOf(const QString& header, const QString& qtHeaders)
{
    // With a slash, the part before it names the module, as in QtGui/QColor.
    if (header.contains('/'))
        return header.section('/', 0, 0);
    // Module folders are tried in QDir's name order and the first that holds the header wins; an
    // empty string means none has it.
    const QStringList modules = QDir(qtHeaders).entryList({"Qt*"}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& module : modules) {
        if (QFileInfo::exists(QDir(qtHeaders).filePath(module + '/' + header)))
            return module;
    }
    return {};
}

QList<Violation> checkTree(const QString& srcDir, const QList<FolderRule>& rules, const QString& qtHeaders)
{
    // Captures the bracket kind and the header name, and allows spaces after '#', as in "#
    // include".
    static const QRegularExpression include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    const QDir src(srcDir);
    QList<Violation> violations;
    QStringList files;
    QDirIterator it(srcDir, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << src.relativeFilePath(it.next());
    // Sorting makes the report stable, file by file and then by line.
    std::sort(files.begin(), files.end());

    for (const QString& file : files) {
        const FolderRule* own = ruleFor(rules, file);
        if (!own) {
            violations.append({file, 0, "is in no folder of the README's folder table"});
            continue;
        }
        const QStringList lines = readText(src.filePath(file)).split('\n');
        for (int i = 0; i < lines.size(); ++i) {
            const QRegularExpressionMatch match = include.match(lines[i]);
            if (!match.hasMatch())
                continue;
            const QString header = match.captured(2);
            // Angle-bracket headers that do not start with 'Q' are passed over, so only Qt headers
            // are checked among them.
            if (match.captured(1) == "<") {
                if (!header.startsWith('Q'))
                    continue; // the standard library and the libraries that are not Qt
                const QString module = qtModuleOf(header, qtHeaders);
                if (module.isEmpty())
                    violations.append({file, i + 1, "includes <" + header + ">, which no Qt module has"});
                else if (!own->qtModules.contains(module))
                    violations.append({file, i + 1,
                                       "includes <" + header + "> of " + module + ", which src/" +
                                           own->folder + " may not use"});
                continue;
            }
            if (header.endsWith(".moc"))
                continue; // generated beside the build
            // "core/log.h" names a folder of src/; "log.h" is a file beside the one including it.
            QString target = QDir::cleanPath(header);
            // A header not found from src/ is resolved beside the including file and then made
            // relative to src/ again; a result starting with ".." lies outside src/ and is
            // reported.
            if (!QFileInfo::exists(src.filePath(target)))
                target = src.relativeFilePath(
                    QDir::cleanPath(QFileInfo(src.filePath(file)).dir().filePath(header)));
            if (!QFileInfo::exists(src.filePath(target)) || target.startsWith("..")) {
                violations.append({file, i + 1, "includes \"" + header + "\", which is no file under src/"});
                continue;
            }
            const FolderRule* used = ruleFor(rules, target);
            if (!used) {
                violations.append({file, i + 1, "includes \"" + header + "\" from no folder of the table"});
                continue;
            }
            // Rules are compared by identity, so a file may always include from its own folder's
            // rule; any other folder must be named in its rule's folders.
            if (used != own && !own->folders.contains(used->folder))
                violations.append({file, i + 1,
                                   "includes \"" + header + "\" of src/" + used->folder + ", which src/" +
                                       own->folder + " may not use"});
        }
    }
    return violations;
}

// One "src/file:line: text" line per violation, so a failure lists them all.
std::string describe(const QList<Violation>& violations)
{
    QString text;
    for (const Violation& v : violations)
        text += "src/" + v.file + ':' + QString::number(v.line) + ": " + v.text + '\n';
    return text.toStdString();
}

// Creates missing parent folders; a failed open ends only this helper, and the calling test goes
// on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QString qtHeaders()
{
    // The installed Qt headers folder, whose Qt* subfolders serve as the module list.
    return QLibraryInfo::path(QLibraryInfo::HeadersPath);
}

} // namespace

TEST(Layers, EveryIncludeIsAllowedByTheFolderTable)
{
    const QString source = qEnvironmentVariable("PINVARA_SOURCE_DIR");
    // The source root comes from PINVARA_SOURCE_DIR, which the test run must set.
    ASSERT_FALSE(source.isEmpty());
    const QList<FolderRule> rules = readRules(readText(QDir(source).filePath("README.md")));
    ASSERT_FALSE(rules.isEmpty()) << "the README has no folder table";
    // The core row is checked first, so a table that no longer parses as expected fails here
    // plainly instead of as a flood of violations.
    const FolderRule* core = ruleFor(rules, "core/log.h");
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->folders, QStringList()) << "core uses nothing of ours";
    EXPECT_EQ(core->qtModules, QStringList{"QtCore"});
    // qtModuleOf depends on this folder holding Qt's module folders.
    ASSERT_TRUE(QFileInfo::exists(QDir(qtHeaders()).filePath("QtCore/QString")));

    const QList<Violation> violations = checkTree(QDir(source).filePath("src"), rules, qtHeaders());
    EXPECT_TRUE(violations.isEmpty()) << describe(violations);
}

// The check itself on a small tree: each kind of fault is reported with its file and line.
TEST(Layers, ForbiddenIncludesAreReportedWithFileAndLine)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Three rows in the README's form; the header and separator rows do not match and are passed
    // over.
    const QString readme = "| Folder | What | May use |\n|---|---|---|\n"
                           "| `src/core` | basics | Qt Core |\n"
                           "| `src/engine` | rules | core, Qt Core |\n"
                           "| `src/notify` | notices | engine, core, Qt Core, Qt Widgets |\n";
    const QList<FolderRule> rules = readRules(readme);
    ASSERT_EQ(rules.size(), 3);
    EXPECT_EQ(rules[2].folders, (QStringList{"engine", "core"}));
    EXPECT_EQ(rules[2].qtModules, (QStringList{"QtCore", "QtWidgets"}));

    const QString src = dir.filePath("src");
    writeFile(src + "/core/clock.h", "#include <QDateTime>\n");
    writeFile(src + "/core/log.cpp", "#include \"clock.h\"\n#include \"engine/dates.h\"\n");
    writeFile(src + "/engine/dates.h", "#pragma once\n#include \"core/clock.h\"\n#include <vector>\n");
    writeFile(
        src + "/engine/dates.cpp",
        "#include \"dates.h\"\n\n#include \"notify/tray.h\"\n#  include <QWidget>\n#include <QtGui/QColor>\n"
        "#include \"../notify/tray.h\"\n#include \"missing.h\"\n#include <QNoSuchHeader>\n");
    writeFile(src + "/notify/tray.h",
              "#include <QWidget>\n#include \"engine/dates.h\"\n#include \"tray.moc\"\n");
    writeFile(src + "/stray/loose.cpp", "int x;\n");

    const QList<Violation> violations = checkTree(src, rules, qtHeaders());
    QStringList found;
    for (const Violation& v : violations)
        found << v.file + ':' + QString::number(v.line);
    EXPECT_EQ(found, (QStringList{"core/log.cpp:2", "engine/dates.cpp:3", "engine/dates.cpp:4",
                                  "engine/dates.cpp:5", "engine/dates.cpp:6", "engine/dates.cpp:7",
                                  "engine/dates.cpp:8", "stray/loose.cpp:0"}))
        << describe(violations);
    ASSERT_EQ(violations.size(), 8);
    // The indices follow the sorted order of the found list above.
    EXPECT_TRUE(violations[0].text.contains("src/engine, which src/core may not use"));
    EXPECT_TRUE(violations[2].text.contains("QtWidgets"));
    EXPECT_TRUE(violations[3].text.contains("QtGui"));
    EXPECT_TRUE(violations[4].text.contains("src/notify"));
    EXPECT_TRUE(violations[5].text.contains("no file under src/"));
    EXPECT_TRUE(violations[6].text.contains("no Qt module"));
}
