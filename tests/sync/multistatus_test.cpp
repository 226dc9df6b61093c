/*
 * Checks the WebDAV multistatus reader and the request-body builders by feeding fixed XML bodies
 * to them and comparing the parsed resources, hrefs, status codes and error conditions with
 * expected values. Every multistatus parse goes through one helper, which resolves hrefs against a
 * single fixed request URL, so all expected absolute URLs derive from it. Parameterised suites
 * cover href resolution and bodies that must be refused as server nonsense. The nesting depth
 * limit is probed from both sides. The last test reads built request bodies back with
 * QXmlStreamReader to show that text is escaped and hrefs are encoded.
 */
#include "sync/collection_reader.h"
#include "sync/dav_requests.h"
#include "sync/multistatus.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace pinvara;

namespace {

// Base URL for every parse and href resolution here. Because its path ends in a slash, a relative
// href such as "contacts/" resolves to /user/calendars/contacts/, and the expected URLs below rely
// on that.
const QUrl kRequest(QStringLiteral("https://dav.example.org/user/calendars/"));

// Lets tests that do not inspect the error omit it. A local DavError takes it instead, so
// parse_multistatus is always handed a non-null pointer.
DavMultistatus parse(const QByteArray& body, DavError* error = nullptr)
{
    DavError local;
    DavMultistatus result = parse_multistatus(body, kRequest, error ? error : &local);
    return result;
}

// A collection answer with unusual prefixes (the namespaces decide, not the prefixes), a second
// property group the server does not have, and a look-alike element in a foreign namespace.
const QByteArray kCollections = R"(<?xml version="1.0" encoding="utf-8"?>
<x:multistatus xmlns:x="DAV:" xmlns:cal="urn:ietf:params:xml:ns:caldav" xmlns:card="urn:ietf:params:xml:ns:carddav"
               xmlns:cs="http://calendarserver.org/ns/" xmlns:other="http://example.org/ns">
 <x:response>
  <x:href>/user/calendars/work/</x:href>
  <x:propstat>
   <x:prop>
    <x:resourcetype><x:collection/><cal:calendar/></x:resourcetype>
    <x:displayname>Work &amp; Travel</x:displayname>
    <cal:supported-calendar-component-set><cal:comp name="VEVENT"/><cal:comp name="vtodo"/></cal:supported-calendar-component-set>
    <x:supported-report-set>
     <x:supported-report><x:report><x:sync-collection/></x:report></x:supported-report>
     <x:supported-report><x:report><cal:calendar-multiget/></x:report></x:supported-report>
    </x:supported-report-set>
    <x:sync-token>http://example.org/sync/42</x:sync-token>
    <cs:getctag>"ctag-7"</cs:getctag>
    <other:getetag>"not-dav"</other:getetag>
   </x:prop>
   <x:status>HTTP/1.1 200 OK</x:status>
  </x:propstat>
  <x:propstat>
   <x:prop><x:getetag/><card:addressbook-home-set/></x:prop>
   <x:status>HTTP/1.1 404 Not Found</x:status>
  </x:propstat>
 </x:response>
 <x:response>
  <x:href>contacts/</x:href>
  <x:propstat>
   <x:prop>
    <x:resourcetype><x:collection/><card:addressbook/><x:calendar/></x:resourcetype>
    <x:getetag>W/"abc"</x:getetag>
   </x:prop>
   <x:status>HTTP/1.1 200 OK</x:status>
  </x:propstat>
 </x:response>
</x:multistatus>)";

TEST(Multistatus, ReadsPropertiesByNamespaceAndStatus)
{
    DavError error;
    const DavMultistatus ms = parse(kCollections, &error);
    ASSERT_TRUE(error.ok()) << error.detail.toStdString();
    ASSERT_EQ(ms.responses.size(), 2);
    const DavResource& work = ms.responses[0];
    // An absolute-path href gains the scheme and host of kRequest.
    EXPECT_EQ(work.href.toString(), "https://dav.example.org/user/calendars/work/");
    EXPECT_TRUE(work.isCollection);
    EXPECT_TRUE(work.isCalendar);
    EXPECT_FALSE(work.isAddressBook);
    EXPECT_EQ(work.displayName, "Work & Travel");
    // Component names come back upper-cased, so "vtodo" in the body is expected as VTODO.
    EXPECT_EQ(work.components, (QStringList{"VEVENT", "VTODO"}));
    EXPECT_TRUE(work.offersSyncCollection);
    EXPECT_EQ(work.syncToken, "http://example.org/sync/42");
    // The ctag keeps its surrounding quotes, because the element text is taken verbatim.
    EXPECT_EQ(work.ctag, "\"ctag-7\"");
    // The foreign getetag is no ETag, and DAV:getetag was listed as missing.
    EXPECT_TRUE(work.etag.isEmpty());
    // The key is the namespace URI, a space, then the local name. getetag appears only in the 404
    // group, so it does not count as present, while displayname from the 200 group does.
    EXPECT_FALSE(work.has("DAV: getetag"));
    EXPECT_TRUE(work.has("DAV: displayname"));
    ASSERT_EQ(work.propStats.size(), 2);
    // status is the numeric code from that propstat's status line, and properties lists each
    // element of the group in document order.
    EXPECT_EQ(work.propStats[1].status, 404);
    EXPECT_EQ(work.propStats[1].properties,
              (QStringList{"DAV: getetag", "urn:ietf:params:xml:ns:carddav addressbook-home-set"}));

    const DavResource& contacts = ms.responses[1];
    // The relative href "contacts/" resolves under kRequest's directory path.
    EXPECT_EQ(contacts.href.path(), "/user/calendars/contacts/");
    EXPECT_TRUE(contacts.isAddressBook);
    // "calendar" in the DAV: namespace is not CalDAV's calendar.
    EXPECT_FALSE(contacts.isCalendar);
    // This response has no supported-report-set, so sync-collection is not offered.
    EXPECT_FALSE(contacts.offersSyncCollection);
    // A weak ETag keeps its W/ prefix and quotes unchanged.
    EXPECT_EQ(contacts.etag, "W/\"abc\"");
}

TEST(Multistatus, SyncAnswerNamesDeletedMembersAndTheNewToken)
{
    const QByteArray body = R"(<?xml version="1.0"?>
<multistatus xmlns="DAV:">
 <response><href>/user/calendars/work/gone.ics</href><status>HTTP/1.1 404 Not Found</status></response>
 <response><href>/user/calendars/work/new.ics</href>
  <propstat><prop><getetag>"e2"</getetag></prop><status>HTTP/1.1 200 OK</status></propstat></response>
 <sync-token>token-2</sync-token>
</multistatus>)";
    DavError error;
    const DavMultistatus ms = parse(body, &error);
    ASSERT_TRUE(error.ok());
    ASSERT_EQ(ms.responses.size(), 2);
    // A response with a top-level status and no propstat reports a deleted member: its status is
    // 404 and propStats is empty.
    EXPECT_EQ(ms.responses[0].status, 404);
    EXPECT_TRUE(ms.responses[0].propStats.isEmpty());
    // Without a response-level status the field stays 0, the same value parse_status_line gives
    // for lines it cannot read.
    EXPECT_EQ(ms.responses[1].status, 0);
    EXPECT_EQ(ms.responses[1].etag, "\"e2\"");
    // A sync-token that is a direct child of multistatus lands on the DavMultistatus itself, not
    // on any response.
    EXPECT_EQ(ms.syncToken, "token-2");
}

TEST(Multistatus, ReadsPrincipalAndHomeSetsAndObjectData)
{
    const QByteArray body = R"(<?xml version="1.0"?>
<d:multistatus xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:caldav" xmlns:r="urn:ietf:params:xml:ns:carddav">
 <d:response><d:href>/</d:href><d:propstat><d:prop>
  <d:current-user-principal><d:href>/principals/tester/</d:href></d:current-user-principal>
  <c:calendar-home-set><d:href>/cal/tester/</d:href><d:href>https://other.example.org/cal/</d:href></c:calendar-home-set>
  <r:addressbook-home-set><d:href>/card/tester/</d:href></r:addressbook-home-set>
 </d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>
 <d:response><d:href>/cal/tester/a.ics</d:href><d:propstat><d:prop>
  <c:calendar-data><![CDATA[BEGIN:VCALENDAR
SUMMARY:<Zi> & ziuă
END:VCALENDAR
]]></c:calendar-data>
  <r:address-data>FN:Ana &amp; Ion</r:address-data>
 </d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>
</d:multistatus>)";
    DavError error;
    const DavMultistatus ms = parse(body, &error);
    ASSERT_TRUE(error.ok()) << error.detail.toStdString();
    ASSERT_EQ(ms.responses.size(), 2);
    // The href nested inside current-user-principal also resolves against kRequest, giving the
    // absolute principal URL.
    EXPECT_EQ(ms.responses[0].currentUserPrincipal.toString(), "https://dav.example.org/principals/tester/");
    // Every href inside a home set is kept in order, and an absolute one keeps its own host.
    ASSERT_EQ(ms.responses[0].calendarHomeSet.size(), 2);
    EXPECT_EQ(ms.responses[0].calendarHomeSet[1].host(), "other.example.org");
    ASSERT_EQ(ms.responses[0].addressBookHomeSet.size(), 1);
    EXPECT_EQ(ms.responses[0].addressBookHomeSet[0].path(), "/card/tester/");
    // CDATA content is taken raw, so the < and & inside it, the UTF-8 letters and the trailing
    // newline all survive unchanged.
    EXPECT_EQ(QString::fromUtf8(ms.responses[1].calendarData),
              QString::fromUtf8("BEGIN:VCALENDAR\nSUMMARY:<Zi> & ziuă\nEND:VCALENDAR\n"));
    // The &amp; entity in ordinary element text is decoded to a plain &.
    EXPECT_EQ(ms.responses[1].addressData, "FN:Ana & Ion");
}

// One row of the href table. name becomes the test-name suffix, and host is the expected host
// after resolution.
struct HrefCase {
    const char* name;
    const char* href;
    const char* path; // decoded path of the resolved URL
    const char* host;
};

class HrefResolution : public testing::TestWithParam<HrefCase> {};

// dav_href_key is expected to give the path decoded exactly once. For example, "100%25.ics"
// becomes "100%.ics" and is not decoded again.
TEST_P(HrefResolution, ResolvesAgainstTheRequestAndDecodes)
{
    const HrefCase& c = GetParam();
    const QUrl url = resolve_href(kRequest, QString::fromUtf8(c.href));
    EXPECT_EQ(dav_href_key(url).toStdString(), c.path);
    EXPECT_EQ(url.host().toStdString(), c.host);
}

// Raw and percent-encoded spellings of the same name map to the same key. Relative and dot-segment
// forms normalise under /user/calendars/, and whitespace around the href is trimmed.
INSTANTIATE_TEST_SUITE_P(
    Hrefs, HrefResolution,
    testing::Values(
        HrefCase{"encoded_space", "/user/calendars/a%20b.ics", "/user/calendars/a b.ics", "dav.example.org"},
        HrefCase{"raw_space", "/user/calendars/a b.ics", "/user/calendars/a b.ics", "dav.example.org"},
        HrefCase{"encoded_utf8", "/user/calendars/%C8%99%C4%83.vcf", "/user/calendars/șă.vcf",
                 "dav.example.org"},
        HrefCase{"raw_utf8", "/user/calendars/șă.vcf", "/user/calendars/șă.vcf", "dav.example.org"},
        HrefCase{"relative", "b.ics", "/user/calendars/b.ics", "dav.example.org"},
        HrefCase{"dot_segments", "/user/x/../calendars/c.ics", "/user/calendars/c.ics", "dav.example.org"},
        HrefCase{"absolute_other_host", "https://cdn.example.org/x/y.ics", "/x/y.ics", "cdn.example.org"},
        HrefCase{"encoded_percent", "/user/calendars/100%25.ics", "/user/calendars/100%.ics",
                 "dav.example.org"},
        HrefCase{"padded", "  /user/calendars/p.ics\n ", "/user/calendars/p.ics", "dav.example.org"}),
    [](const testing::TestParamInfo<HrefCase>& info) { return info.param.name; });

// Builds a valid multistatus whose deepest element sits at the requested depth. The fixed frame
// already nests five levels (multistatus, response, propstat, prop, displayname), so each level
// from 6 upward adds one x:n element; nested(7) adds two.
QByteArray nested(int depth)
{
    // multistatus > response > propstat > prop > displayname > <x:n> ... to the depth asked
    QByteArray open = "<d:multistatus xmlns:d=\"DAV:\" xmlns:x=\"urn:x\"><d:response><d:href>/a</d:href>"
                      "<d:propstat><d:prop><d:displayname>";
    QByteArray close =
        "</d:displayname></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>"
        "</d:multistatus>";
    // For a depth of 5 or less the loop does not run, and the bare frame is returned.
    for (int level = 6; level <= depth; ++level) {
        open += "<x:n>";
        // Prepending keeps the closing tags in reverse order of the openings, so the document
        // stays well-formed.
        close.prepend("</x:n>");
    }
    return open + close;
}

struct RefusedCase {
    const char* name;
    QByteArray body;
};

class RefusedXml : public testing::TestWithParam<RefusedCase> {};

// Each refused body must give ServerNonsense with a non-empty detail and no responses, even when
// some responses were read before the fault, as in cut_short.
TEST_P(RefusedXml, IsServerNonsense)
{
    DavError error;
    const DavMultistatus ms = parse(GetParam().body, &error);
    EXPECT_EQ(error.kind, DavErrorKind::ServerNonsense);
    EXPECT_FALSE(error.detail.isEmpty());
    EXPECT_TRUE(ms.responses.isEmpty());
}

// The cases cover DTDs of any kind, including entity declarations, one level beyond the depth
// limit, and a non-multistatus root. They also cover a multistatus root in another namespace,
// truncated input, a response lacking an href, non-XML text and an empty body.
INSTANTIATE_TEST_SUITE_P(
    Bodies, RefusedXml,
    testing::Values(
        RefusedCase{
            "entity_expansion",
            "<?xml version=\"1.0\"?><!DOCTYPE m [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">]>"
            "<d:multistatus xmlns:d=\"DAV:\"><d:response><d:href>&b;</d:href></d:response></d:multistatus>"},
        RefusedCase{"external_entity",
                    "<?xml version=\"1.0\"?><!DOCTYPE m [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                    "<d:multistatus xmlns:d=\"DAV:\"><d:response><d:href>&x;</d:href>"
                    "</d:response></d:multistatus>"},
        RefusedCase{"plain_doctype", "<!DOCTYPE html><d:multistatus xmlns:d=\"DAV:\"/>"},
        RefusedCase{"too_deep", nested(kDavMaxXmlDepth + 1)},
        RefusedCase{"html_page", "<html><body>Welcome</body></html>"},
        RefusedCase{"multistatus_in_other_namespace", "<multistatus xmlns=\"urn:not-dav\"/>"},
        RefusedCase{"cut_short", "<d:multistatus xmlns:d=\"DAV:\"><d:response><d:href>/a</d:href>"},
        RefusedCase{"response_without_href", "<d:multistatus xmlns:d=\"DAV:\"><d:response/></d:multistatus>"},
        RefusedCase{"not_xml", "BEGIN:VCALENDAR"}, RefusedCase{"empty", ""}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

// Paired with too_deep, this shows that exactly kDavMaxXmlDepth levels still parse, so the limit
// is inclusive.
TEST(Multistatus, NestingUpToTheLimitIsRead)
{
    DavError error;
    const DavMultistatus ms = parse(nested(kDavMaxXmlDepth), &error);
    ASSERT_TRUE(error.ok()) << error.detail.toStdString();
    ASSERT_EQ(ms.responses.size(), 1);
}

// Only lines that start with an HTTP version token yield a code. Surrounding and repeated spaces
// are tolerated and the reason phrase is optional; anything else gives 0.
TEST(Multistatus, StatusLines)
{
    EXPECT_EQ(parse_status_line("HTTP/1.1 200 OK"), 200);
    EXPECT_EQ(parse_status_line("  HTTP/1.1   404 Not Found "), 404);
    EXPECT_EQ(parse_status_line("HTTP/2 507"), 507);
    EXPECT_EQ(parse_status_line("200 OK"), 0);
    EXPECT_EQ(parse_status_line("HTTP/1.1 abc"), 0);
    EXPECT_EQ(parse_status_line(""), 0);
}

// Conditions are the child elements of a DAV: error root, each keyed as namespace URI plus local
// name. Content nested in a condition, such as the href under no-uid-conflict, is not reported on
// its own. A non-error root, a DOCTYPE or empty input gives an empty list.
TEST(DavErrorBody, NamesItsConditions)
{
    EXPECT_EQ(parse_dav_error_conditions(
                  R"(<?xml version="1.0"?><D:error xmlns:D="DAV:"><D:valid-sync-token/></D:error>)"),
              (QStringList{"DAV: valid-sync-token"}));
    EXPECT_EQ(parse_dav_error_conditions(R"(<error xmlns="DAV:" xmlns:C="urn:ietf:params:xml:ns:caldav">
        <C:no-uid-conflict><href xmlns="DAV:">/a.ics</href></C:no-uid-conflict></error>)"),
              (QStringList{"urn:ietf:params:xml:ns:caldav no-uid-conflict"}));
    EXPECT_TRUE(parse_dav_error_conditions("<html><body>403</body></html>").isEmpty());
    EXPECT_TRUE(parse_dav_error_conditions("<!DOCTYPE e><error xmlns=\"DAV:\"><valid-sync-token/></error>")
                    .isEmpty());
    EXPECT_TRUE(parse_dav_error_conditions("").isEmpty());
}

// The request bodies are well-formed XML whatever the names hold, and name resources by encoded path.
TEST(DavRequests, BodiesEscapeTextAndEncodeHrefs)
{
    // The display name carries XML-special characters, so reading it back intact shows they were
    // escaped.
    const QByteArray calendar = mkcalendar_body(QStringLiteral("<Tom & \"Ana\">"), {"VEVENT"});
    QXmlStreamReader xml(calendar);
    QString name;
    QStringList comps;
    // Only start elements are examined, and they are matched by namespace URI, so the prefixes the
    // builder chose do not matter.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("displayname") && xml.namespaceUri() == QLatin1String("DAV:"))
            name = xml.readElementText();
        else if (xml.name() == QLatin1String("comp") && xml.namespaceUri() == QLatin1String(kCalDavNs))
            comps << xml.attributes().value("name").toString();
    }
    // hasError would be set if the built body were malformed, for example by an unescaped & in the
    // name.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(name, "<Tom & \"Ana\">");
    EXPECT_EQ(comps, QStringList{"VEVENT"});

    // Hrefs are written as the percent-encoded URL path. A raw space becomes %20, while an already
    // encoded sequence is left as is rather than encoded twice.
    const QByteArray multiget = multiget_body(
        DavDataKind::AddressBook, {QUrl("https://h/book/a b.vcf"), QUrl("https://h/book/%C8%99.vcf")});
    EXPECT_TRUE(multiget.contains("<D:href>/book/a%20b.vcf</D:href>")) << multiget.toStdString();
    EXPECT_TRUE(multiget.contains("<D:href>/book/%C8%99.vcf</D:href>")) << multiget.toStdString();
    // The AddressBook kind selects the CardDAV multiget report and its address-data property.
    EXPECT_TRUE(multiget.contains("addressbook-multiget"));
    EXPECT_TRUE(multiget.contains("address-data"));

    // The token contains an &, which must appear as &amp; in the body. The property, given in the
    // same "namespace local-name" form, is written as an empty element.
    const QByteArray sync = sync_collection_body(QStringLiteral("http://t/1?a=1&b=2"), {"DAV: getetag"});
    EXPECT_TRUE(sync.contains("<D:sync-token>http://t/1?a=1&amp;b=2</D:sync-token>")) << sync.toStdString();
    EXPECT_TRUE(sync.contains("<D:getetag/>"));
}

} // namespace
