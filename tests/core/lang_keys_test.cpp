// Every language key the sources can ask for is present in both language files.
//
// Keys reach the lookups in many shapes: as the literal argument of lang() or text_cu_numar(), in
// both branches of a conditional expression, in a table of keys, or handed to a helper that looks
// them up later. So the sources are read twice:
//  - every literal at the top of the first argument of a lookup is a key, whatever it looks like;
//  - every literal anywhere that looks like a key (lower-case words joined by "_") is taken for one,
//    unless it names something else by where it stands (an object name, a setting, a counter) or
//    is one of the few known names listed below.
// A key missing from both files is then found as surely as one missing from a single file.
#include "core/language.h"

#include <algorithm>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace pinvara;

namespace {

QString sourceDir()
{
    return QString::fromLocal8Bit(qgetenv("PINVARA_SOURCE_DIR"));
}

// The lookups that take a key as their first argument.
const QSet<QString> kLookups{"lang", "lang_with_value", "text_cu_numar"};
// Wrappers a literal may sit in without ceasing to be the argument of the call around them.
const QSet<QString> kWrappers{"QStringLiteral", "QLatin1String", "QLatin1StringView",
                              "QString",        "fromLatin1",    "fromUtf8"};
// Calls whose literals name something other than a text: widgets, settings, registry values.
const QSet<QString> kNameCalls{"setObjectName", "findChild", "findChildren", "read_registry",
                               "write_registry", "SettingDef", "setProperty", "property", "readFlag",
                               // the terminal front's settings, read without Qt
                               "value", "settingNumber"};
// Key-like literals that are names of another kind, which their place in the code does not tell.
const QSet<QString> kKnownNames{
    // The labels of the details panels, found by their object names.
    "lb_adresa", "lb_aniversare", "lb_atentionare", "lb_data", "lb_descriere", "lb_detalii", "lb_fisiere",
    "lb_im_aim", "lb_im_icq", "lb_im_msn", "lb_im_yahoo", "lb_incheiere", "lb_mail", "lb_mobil", "lb_ritm",
    "lb_ritm_titlu", "lb_tel_servici", "lb_telefon", "lb_titlu", "lb_urm_aniv", "lb_urmatoarea", "lb_varsta",
    // Fields of a contact's row, read by name.
    "im_aim", "im_icq", "im_msn", "im_yahoo", "tel_servici",
    // The usage counters and the window's place among the settings.
    "nr_autostart", "nr_click", "nr_inchideri", "nr_intern", "nr_start", "xy_pos_x", "xy_pos_y", "xy_dim_x",
    "xy_dim_y", "xy_rez_x", "xy_rez_y"};
// Layers whose literals are SQL and the names of tables, columns and system services; they show
// no text of their own (a lookup there is still read by the first rule).
const QStringList kLayersWithoutTexts{"src/store/", "src/platform/", "src/records/"};

bool looksLikeKey(const QString& literal)
{
    static const QRegularExpression pattern(QStringLiteral("^[a-z][a-z0-9]*(_[a-z0-9]+)+$"));
    return pattern.match(literal).hasMatch();
}

// A piece of a key the code completes ("todo_status_" + status, "_zi_inainte").
bool isKeyPiece(const QString& literal)
{
    return literal.startsWith(QLatin1Char('_')) || literal.endsWith(QLatin1Char('_'));
}

struct Token {
    enum Kind { Literal, Word, Punctuation } kind;
    QString text; // a literal without its quotes
};

// Splits C++ text into string literals, words and punctuation; comments and character literals go.
QList<Token> tokenize(const QString& source)
{
    QList<Token> tokens;
    const int n = int(source.size());
    for (int i = 0; i < n;) {
        const QChar c = source.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (source.mid(i, 2) == QLatin1String("//")) {
            while (i < n && source.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (source.mid(i, 2) == QLatin1String("/*")) {
            const int end = int(source.indexOf(QLatin1String("*/"), i + 2));
            i = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            QString text;
            ++i;
            while (i < n && source.at(i) != c) {
                if (source.at(i) == QLatin1Char('\\') && i + 1 < n)
                    text += source.at(i++);
                text += source.at(i++);
            }
            ++i;
            if (c == QLatin1Char('"'))
                tokens.append({Token::Literal, text});
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            const int start = i;
            while (i < n && (source.at(i).isLetterOrNumber() || source.at(i) == QLatin1Char('_')))
                ++i;
            tokens.append({Token::Word, source.mid(start, i - start)});
        } else {
            tokens.append({Token::Punctuation, QString(c)});
            ++i;
        }
    }
    return tokens;
}

// The name of the call or braced list the token at `index` is an argument of, looking through
// wrappers; empty at the top level.
QString enclosingCall(const QList<Token>& tokens, int index)
{
    int depth = 0;
    for (int i = index - 1; i >= 0; --i) {
        const QString& t = tokens.at(i).text;
        if (tokens.at(i).kind != Token::Punctuation)
            continue;
        if (t == QLatin1String(")") || t == QLatin1String("}") || t == QLatin1String("]")) {
            ++depth;
        } else if (t == QLatin1String("(") || t == QLatin1String("{") || t == QLatin1String("[")) {
            if (depth > 0) {
                --depth;
                continue;
            }
            int name = i - 1;
            // findChild<QLabel*>(...)
            if (name >= 0 && tokens.at(name).text == QLatin1String(">")) {
                while (name >= 0 && tokens.at(name).text != QLatin1String("<"))
                    --name;
                --name;
            }
            const QString call =
                name >= 0 && tokens.at(name).kind == Token::Word ? tokens.at(name).text : QString();
            if (!kWrappers.contains(call))
                return call;
        } else if (t == QLatin1String(";")) {
            return QString();
        }
    }
    return QString();
}

// The literals at the top of the first argument of a lookup call that starts at `open` (its "("):
// through wrappers and both branches of a conditional, not inside other calls.
QStringList lookupArguments(const QList<Token>& tokens, int open)
{
    QStringList literals;
    int depth = 0;
    bool inOtherCall = false;
    int otherCallDepth = 0;
    for (int i = open + 1; i < tokens.size(); ++i) {
        const Token& token = tokens.at(i);
        if (token.kind == Token::Punctuation) {
            if (token.text == QLatin1String("(")) {
                const QString call =
                    i > 0 && tokens.at(i - 1).kind == Token::Word ? tokens.at(i - 1).text : QString();
                if (!inOtherCall && !call.isEmpty() && !kWrappers.contains(call)) {
                    inOtherCall = true;
                    otherCallDepth = depth;
                }
                ++depth;
            } else if (token.text == QLatin1String(")")) {
                if (depth == 0)
                    break;
                --depth;
                if (inOtherCall && depth == otherCallDepth)
                    inOtherCall = false;
            } else if (token.text == QLatin1String(",") && depth == 0) {
                break;
            }
        } else if (token.kind == Token::Literal && !inOtherCall && !isKeyPiece(token.text)) {
            literals << token.text;
        }
    }
    return literals;
}

// The keys one source text can ask for. broadNet: also the key-like literals outside lookups.
QSet<QString> keysInSource(const QString& source, bool broadNet)
{
    const QList<Token> tokens = tokenize(source);
    QSet<QString> keys;
    for (int i = 0; i + 1 < tokens.size(); ++i) {
        const Token& token = tokens.at(i);
        if (token.kind == Token::Word && kLookups.contains(token.text) &&
            tokens.at(i + 1).text == QLatin1String("("))
            for (const QString& key : lookupArguments(tokens, i + 1))
                keys.insert(key);
        if (broadNet && token.kind == Token::Literal && looksLikeKey(token.text) &&
            !kKnownNames.contains(token.text) && !kNameCalls.contains(enclosingCall(tokens, i)))
            keys.insert(token.text);
    }
    return keys;
}

// Every key the sources can ask for, with the first file that asks for it.
QMap<QString, QString> keysUsedInSources()
{
    QMap<QString, QString> keys;
    const QDir root(sourceDir());
    QDirIterator files(root.filePath("src"), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString relative = root.relativeFilePath(path);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const bool broadNet =
            std::none_of(kLayersWithoutTexts.begin(), kLayersWithoutTexts.end(),
                         [&relative](const QString& layer) { return relative.startsWith(layer); });
        for (const QString& key : keysInSource(QString::fromUtf8(file.readAll()), broadNet))
            if (!keys.contains(key))
                keys.insert(key, relative);
    }
    return keys;
}

class LanguageFile : public ::testing::TestWithParam<const char*> {};

struct ScannerCase {
    const char* name;
    const char* source;
    QStringList keys;
};

class KeyScanner : public ::testing::TestWithParam<ScannerCase> {};

} // namespace

TEST_P(KeyScanner, FindsTheKeysOfEveryShape)
{
    const ScannerCase& c = GetParam();
    QStringList found = keysInSource(QString::fromUtf8(c.source), true).values();
    found.sort();
    QStringList expected = c.keys;
    expected.sort();
    EXPECT_EQ(found, expected) << c.source;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, KeyScanner,
    ::testing::Values(
        ScannerCase{"plain", R"(x = lang("azi");)", {"azi"}},
        ScannerCase{"wrapped", R"(x = lang(QStringLiteral("mn_file"));)", {"mn_file"}},
        ScannerCase{"with_a_blank", R"(x = lang("mn_editeaza sarbatoare");)", {"mn_editeaza sarbatoare"}},
        ScannerCase{
            "conditional",
            R"(x = lang(oneOff ? QStringLiteral("eveniment_singular") : QStringLiteral("eveniment_repet"));)",
            {"eveniment_singular", "eveniment_repet"}},
        ScannerCase{"table",
                    R"(const char* const kKeys[] = {"repetare_lunar", "repetare_anual"};)",
                    {"repetare_lunar", "repetare_anual"}},
        ScannerCase{"helper", R"(add(menu, caption(count, "tab_aniv"));)", {"tab_aniv"}},
        ScannerCase{"formats_inside_the_lookup_are_no_keys",
                    R"(x = text_cu_numar("sm_ev_rep_zi_an", formateaza_data(d, QStringLiteral("dd mmmm")));)",
                    {"sm_ev_rep_zi_an"}},
        ScannerCase{
            "composed_keys", R"(x = lang(QStringLiteral("rep_") + n + QStringLiteral("_zi_inainte"));)", {}},
        ScannerCase{"object_names",
                    R"(w->setObjectName(QStringLiteral("lb_search_result"));
                                       auto* b = w->findChild<QLabel*>("lb_status");)",
                    {}},
        ScannerCase{"settings",
                    R"(write_registry("xy_dim_x", QString::number(w * 15));
                                   SettingDef{"popup_ora_fixa", &Settings::popup_ora_fixa};)",
                    {}},
        ScannerCase{"comments_and_messages",
                    R"(// lang("not_a_key")
                                                log("S-a schimbat ziua curenta"); /* "no_key" */)",
                    {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LanguageKeys, SourcesAreFound)
{
    ASSERT_FALSE(sourceDir().isEmpty()) << "PINVARA_SOURCE_DIR is not set";
    const auto keys = keysUsedInSources();
    // Keys this test must see, each in another shape, or the scanner has stopped finding them.
    for (const char* key : {"err_unknown_database", "intro_pass", "eveniment_singular", "eveniment_repet",
                            "splash_calendar", "taci_din_gura", "msg_nu_exista_note", "repetare_lunar"})
        EXPECT_TRUE(keys.contains(key)) << key;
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

// A key given twice in one file means one of its texts is silently lost (the loader keeps one).
TEST(LanguageKeys, NoKeyIsGivenTwiceInAFile)
{
    static const QRegularExpression keyElement(QStringLiteral("<k>([^<]*)</k>"));
    for (const char* name : {"english.xml", "romana.xml"}) {
        QFile file(QDir(sourceDir()).filePath(QString("assets/lang/") + name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        const QString text = QString::fromUtf8(file.readAll());
        QSet<QString> seen;
        QStringList twice;
        for (auto it = keyElement.globalMatch(text); it.hasNext();) {
            const QString key = it.next().captured(1);
            if (seen.contains(key))
                twice << key;
            seen.insert(key);
        }
        EXPECT_TRUE(twice.isEmpty()) << name << " gives twice: " << twice.join(", ").toStdString();
    }
}
