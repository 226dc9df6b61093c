#include "store/text_encoder.h"

#include <gtest/gtest.h>

using namespace pinvara;

TEST(TextEncoder, NoPasswordMarkerGives34DigitsAndComesBack)
{
    const QString digits = codeaza_text("$$fuokxe$$");
    EXPECT_EQ(digits.size(), 34);
    // First character: (1 mod 100) + 0 + 2 * 36 = 73; second: 2 + 36 + 72 = 110.
    EXPECT_TRUE(digits.startsWith("073110"));
    EXPECT_EQ(decodeaza_text(digits), "$$fuokxe$$");
}

TEST(TextEncoder, RoundTripsTheCodePageCharacters)
{
    for (const QString& text : {QString("a"), QString("Ziua lui Ion"), QString::fromUtf8("éàü ÿ"), QString(120, 'z')})
        EXPECT_EQ(decodeaza_text(codeaza_text(text)), text) << text.toStdString();
    const QString romanian = QString::fromUtf8("Sfântul Ştefan ţ");
    EXPECT_EQ(decodeaza_text(codeaza_text(romanian, "windows-1250"), "windows-1250"), romanian);
    EXPECT_EQ(codeaza_text(""), "");
    EXPECT_EQ(decodeaza_text(""), "");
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

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedInput,
    ::testing::Values(Malformed{"ChangedCheckDigit",
                                [] {
                                    QString d = codeaza_text("$$fuokxe$$");
                                    d[33] = d[33] == '9' ? '8' : QChar(d[33].unicode() + 1);
                                    return d;
                                }},
                      Malformed{"ChangedBodyDigit",
                                [] {
                                    QString d = codeaza_text("hello");
                                    d[1] = d[1] == '9' ? '8' : QChar(d[1].unicode() + 1);
                                    return d;
                                }},
                      Malformed{"NotDigits", [] { return withCheck("07a"); }},
                      Malformed{"LengthNot3nPlus4", [] { return withCheck("0731"); }},
                      Malformed{"CodeAbove255", [] { return withCheck("999"); }},
                      Malformed{"NegativeCode", [] { return withCheck("000"); }},
                      Malformed{"TooShort", [] { return QString("12"); }}),
    [](const auto& info) { return std::string(info.param.name); });
