#include "core/registry.h"
#include "core/settings.h"
#include "store/code_page.h"
#include "store/text_encoder.h"
#include "support/test_environment.h"

#include <QStringDecoder>
#include <gtest/gtest.h>

using namespace pinvara;

TEST(TextEncoder, NoPasswordMarkerGives34DigitsAndComesBack)
{
    const QString digits = codeaza_text("$$fuokxe$$").value();
    EXPECT_EQ(digits.size(), 34);
    // First character: (1 mod 100) + 0 + 2 * 36 = 73; second: 2 + 36 + 72 = 110.
    EXPECT_TRUE(digits.startsWith("073110"));
    EXPECT_EQ(decodeaza_text(digits), "$$fuokxe$$");
}

// Worked by hand from the formula, not by running the encoder, so that a mistake made the same way
// in the encoder and the decoder cannot pass. Character k (from 1) of code c, after a character of
// code p (0 before the first), gives (k mod 100) + p + 2c as three digits; the check number adds
// j times the character code of digit j ('0' = 48 ... '9' = 57), kept below 10000.
TEST(TextEncoder, GoldenVectorsWorkedByHand)
{
    const struct Case {
        const char* name;
        const char* text; // UTF-8
        int codePage;
        const char* digits;
    } cases[] = {
        // 'A' = 65: 1 + 0 + 130 = 131. Check: 1*49 + 2*51 + 3*49 = 49 + 102 + 147 = 298.
        {"A", "A", 1252, "1310298"},
        // 'H' = 72: 1 + 0 + 144 = 145; 'i' = 105: 2 + 72 + 210 = 284.
        // Check of "145284": 49 + 2*52 + 3*53 + 4*50 + 5*56 + 6*52 = 49 + 104 + 159 + 200 + 280 + 312 = 1104.
        {"two letters", "Hi", 1252, "1452841104"},
        // ş is 0xBA = 186 in 1250: 1 + 0 + 372 = 373. Check: 1*51 + 2*55 + 3*51 = 51 + 110 + 153 = 314.
        {"s cedilla in 1250", "ş", 1250, "3730314"},
        // ţ is 0xFE = 254 in 1250: 1 + 0 + 508 = 509. Check: 1*53 + 2*48 + 3*57 = 53 + 96 + 171 = 320.
        {"t cedilla in 1250", "ţ", 1250, "5090320"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(codeaza_text(QString::fromUtf8(c.text), c.codePage), QString::fromLatin1(c.digits))
            << c.name;
        EXPECT_EQ(decodeaza_text(QString::fromLatin1(c.digits), c.codePage), QString::fromUtf8(c.text))
            << c.name;
    }
}

struct CodePageText {
    const char* name;
    int codePage;
    const char* text; // UTF-8
};

void PrintTo(const CodePageText& c, std::ostream* os)
{
    *os << c.name;
}

class CodePageTexts : public ::testing::TestWithParam<CodePageText> {
protected:
    QString text() const { return QString::fromUtf8(GetParam().text); }
};

class Mappable : public CodePageTexts {};

TEST_P(Mappable, RoundTrips)
{
    const std::optional<QString> digits = codeaza_text(text(), GetParam().codePage);
    ASSERT_TRUE(digits.has_value());
    EXPECT_EQ(digits->size(), 3 * text().size() + (text().isEmpty() ? 0 : 4));
    EXPECT_EQ(decodeaza_text(*digits, GetParam().codePage), text());
}

INSTANTIATE_TEST_SUITE_P(
    TextEncoder, Mappable,
    ::testing::Values(CodePageText{"Empty", 1252, ""}, CodePageText{"Ascii", 1252, "Ziua lui Ion"},
                      CodePageText{"Western", 1252, "éàü ÿ € Œ „quoted“"},
                      CodePageText{
                          "LongerThan100", 1252,
                          "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz"
                          "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz"},
                      CodePageText{"RomanianCedillaIn1250", 1250, "Sfântul Ştefan ţ"},
                      CodePageText{"CyrillicIn1251", 1251, "Рождество Христово"},
                      CodePageText{"UnassignedCodeAsControl", 1252, "a\u0081b"}),
    [](const auto& info) { return std::string(info.param.name); });

class Unmappable : public CodePageTexts {};

// A character the code page has no code for is refused, never dropped or replaced.
TEST_P(Unmappable, IsRefused)
{
    EXPECT_EQ(codeaza_text(text(), GetParam().codePage), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(TextEncoder, Unmappable,
                         ::testing::Values(CodePageText{"CommaBelowIn1250", 1250, "Sfântul Ștefan"},
                                           CodePageText{"CommaBelowIn1252", 1252, "Ștefan"},
                                           CodePageText{"CyrillicIn1252", 1252, "Иван"},
                                           CodePageText{"LatinAccentsIn1251", 1251, "Noël"},
                                           CodePageText{"HanAtTheEnd", 1252, "ab中"},
                                           CodePageText{"OutsideTheBasicPlane", 1252, "a😀"},
                                           CodePageText{"UnknownCodePage", 9999, "abc"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextEncoder, UsesTheCodePageSetting)
{
    test::TestEnvironment env(false);
    const QString name = QString::fromUtf8("Иван");
    EXPECT_EQ(settings().code_page, 1252);
    EXPECT_EQ(codeaza_text(name), std::nullopt);

    write_registry("code_page", "1251");
    read_settings();
    ASSERT_EQ(settings().code_page, 1251);
    const std::optional<QString> digits = codeaza_text(name);
    ASSERT_TRUE(digits.has_value());
    EXPECT_EQ(decodeaza_text(*digits), name);
    // The same codes read in another code page give other letters.
    EXPECT_NE(decodeaza_text(*digits, 1252), name);
    EXPECT_EQ(decodeaza_text(*digits, 9999), kDecodeFailed);

    // A missing value is windows-1252 again.
    remove_registry("code_page");
    read_settings();
    EXPECT_EQ(settings().code_page, 1252);
}

// The built-in tables give what the system's own converters give, code for code.
TEST(TextEncoder, BuiltInCodePagesAgreeWithTheSystemConverters)
{
    for (const int codePage : {1250, 1251, 1252}) {
        QStringDecoder system(("windows-" + QByteArray::number(codePage)).constData());
        if (!system.isValid())
            GTEST_SKIP() << "Qt has no converter for windows-" << codePage;
        for (int code = 0; code < 256; ++code) {
            const QByteArray byte(1, char(code));
            const QString expected = system.decode(byte);
            EXPECT_EQ(from_code_page(byte, codePage), expected) << codePage << " code " << code;
            EXPECT_EQ(to_code_page(expected, codePage), byte) << codePage << " code " << code;
        }
    }
}

struct Malformed {
    const char* name;
    QString (*make)();
};

class MalformedInput : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedInput, DecodesToGresit)
{
    EXPECT_EQ(decodeaza_text(GetParam().make()), kDecodeFailed);
}

namespace {
// Digits with a correct check number over an arbitrary body.
QString withCheck(const QString& body)
{
    int sum = 0;
    for (int j = 1; j <= body.size(); ++j) {
        sum += j * body[j - 1].unicode();
        if (sum > 9999)
            sum %= 10000;
    }
    return body + QString::number(sum).rightJustified(4, '0');
}
} // namespace

INSTANTIATE_TEST_SUITE_P(Cases, MalformedInput,
                         ::testing::Values(Malformed{"ChangedCheckDigit",
                                                     [] {
                                                         QString d = codeaza_text("$$fuokxe$$").value();
                                                         d[33] =
                                                             d[33] == '9' ? '8' : QChar(d[33].unicode() + 1);
                                                         return d;
                                                     }},
                                           Malformed{"ChangedBodyDigit",
                                                     [] {
                                                         QString d = codeaza_text("hello").value();
                                                         d[1] = d[1] == '9' ? '8' : QChar(d[1].unicode() + 1);
                                                         return d;
                                                     }},
                                           Malformed{"NotDigits", [] { return withCheck("07a"); }},
                                           Malformed{"LengthNot3nPlus4", [] { return withCheck("0731"); }},
                                           Malformed{"CodeAbove255", [] { return withCheck("999"); }},
                                           Malformed{"NegativeCode", [] { return withCheck("000"); }},
                                           Malformed{"TooShort", [] { return QString("12"); }}),
                         [](const auto& info) { return std::string(info.param.name); });

// Past about 37.7 million digits, position times digit no longer fits in 32 bits: the check
// number is worked in 64 bits, here against the formula worked independently.
TEST(TextEncoder, CheckNumberOfAVeryLongTextIsWorkedIn64Bits)
{
    const QString digits = codeaza_text(QString(12'600'000, 'A'), 1252).value();
    ASSERT_GT(digits.size() - 4, 37'700'000);
    const QStringView body = QStringView(digits).left(digits.size() - 4);
    long long sum = 0;
    for (qsizetype j = 1; j <= body.size(); ++j) {
        sum += static_cast<long long>(j) * body[j - 1].unicode();
        if (sum > 9999)
            sum %= 10000;
    }
    EXPECT_EQ(digits.right(4), QString::number(sum).rightJustified(4, '0'));
    EXPECT_EQ(decodeaza_text(digits, 1252).size(), 12'600'000);
}
