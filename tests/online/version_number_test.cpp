/*
 * Tests how version strings are compared and shown, how the version document from the update
 * address is read or refused, and which download address may be opened.
 */
#include "online/version_document.h"
#include "online/version_number.h"

#include <gtest/gtest.h>

using namespace pinvara;

struct VersionPair {
    const char* name;
    const char* a;
    const char* b;
    int expected;
};

class CompareVersions : public testing::TestWithParam<VersionPair> {};

TEST_P(CompareVersions, ComponentsCompareAsNumbers)
{
    const VersionPair& p = GetParam();
    // Each pair is checked both ways, so the result must flip sign when the arguments swap.
    EXPECT_EQ(compare_versions(p.a, p.b), p.expected);
    EXPECT_EQ(compare_versions(p.b, p.a), -p.expected);
}

// Parts compare as numbers, so 1.10 follows 1.9; a missing part counts as zero, so 5.0 equals
// 5.0.0; and the first part decides 6.0 against 5.99.99.
INSTANTIATE_TEST_SUITE_P(Table, CompareVersions,
                         testing::Values(VersionPair{"minor_ten_after_nine", "1.9", "1.10", -1},
                                         VersionPair{"trailing_zero_is_equal", "5.0", "5.0.0", 0},
                                         VersionPair{"build_counts", "5.0.1", "5.0.2", -1},
                                         VersionPair{"major_wins", "6.0", "5.99.99", 1},
                                         VersionPair{"same", "5.0.1", "5.0.1", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DisplayVersion, MinorHasTwoDigitsAndTheBuildFollows)
{
    // The minor part is padded to two digits and the build follows after three spaces, unlike the
    // single space of the About line.
    EXPECT_EQ(display_version("5.0.1"), "5.00   (build 1)");
    EXPECT_EQ(display_version("5.12.30"), "5.12   (build 30)");
}

TEST(VersionDocument, ReadsTheVersionAndTheDownloadAddress)
{
    const auto document =
        parse_version_document("<?xml version=\"1.0\"?><APPLICATION><CURRENTVERSION> 5.1.2 </CURRENTVERSION>"
                               "<DOWNLOAD>https://example.org/get</DOWNLOAD></APPLICATION>");
    ASSERT_TRUE(document);
    // Spaces around the version are trimmed.
    EXPECT_EQ(document->currentVersion, "5.1.2");
    EXPECT_EQ(document->download, QUrl("https://example.org/get"));
}

TEST(VersionDocument, RefusesWhatIsNotAPlainVersionDocument)
{
    const QByteArray cases[] = {
        "<APPLICATION><CURRENTVERSION>5.1</CURRENTVERSION>",                // not closed
        "<OTHER><CURRENTVERSION>5.1</CURRENTVERSION></OTHER>",              // another root
        "<APPLICATION><CURRENTVERSION>five</CURRENTVERSION></APPLICATION>", // not a number
        "<!DOCTYPE APPLICATION [<!ENTITY v "
        "\"5.1\">]><APPLICATION><CURRENTVERSION>&v;</CURRENTVERSION></APPLICATION>",
        "<APPLICATION><CURRENTVERSION>5.1</CURRENTVERSION><PAD>" + QByteArray(kVersionDocumentLimit, 'x') +
            "</PAD></APPLICATION>",
    };
    for (const QByteArray& bytes : cases)
        EXPECT_FALSE(parse_version_document(bytes)) << bytes.left(80).constData();
}

TEST(VersionDocument, DownloadOpensOnlyAWebAddressOnTheSitesHost)
{
    const QUrl site("https://pinvara.example/");
    // A web address on the site's host is kept, the host compared regardless of case and http
    // accepted as well as https; another host, a file address or an empty address gives the site
    // address instead.
    EXPECT_EQ(download_address(QUrl("https://pinvara.example/get/5.1"), site),
              QUrl("https://pinvara.example/get/5.1"));
    EXPECT_EQ(download_address(QUrl("http://PINVARA.example/get"), site), QUrl("http://PINVARA.example/get"));
    EXPECT_EQ(download_address(QUrl("https://elsewhere.example/get"), site), site);
    EXPECT_EQ(download_address(QUrl("file:///etc/passwd"), site), site);
    EXPECT_EQ(download_address(QUrl(), site), site);
}
