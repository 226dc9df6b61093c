#include "sync/dav_client.h"
#include "sync/discovery.h"

#include <gtest/gtest.h>

using namespace pinvara;

namespace {

struct StartCase {
    const char* name;
    const char* typed;
    const char* url;
};

class StartUrl : public testing::TestWithParam<StartCase> {};

TEST_P(StartUrl, BareHostsMeanHttps)
{
    EXPECT_EQ(dav_start_url(QString::fromUtf8(GetParam().typed)).toString().toStdString(), GetParam().url);
}

INSTANTIATE_TEST_SUITE_P(
    Typed, StartUrl,
    testing::Values(StartCase{"bare_host", "dav.example.org", "https://dav.example.org/"},
                    StartCase{"bare_host_and_port", "dav.example.org:8443", "https://dav.example.org:8443/"},
                    StartCase{"spaces_around", "  dav.example.org  ", "https://dav.example.org/"},
                    StartCase{"http_kept", "http://127.0.0.1:5232", "http://127.0.0.1:5232/"},
                    StartCase{"path_kept", "https://cloud.example.org/remote.php/dav",
                              "https://cloud.example.org/remote.php/dav"},
                    StartCase{"credentials_dropped", "https://ana:secret@dav.example.org/x/",
                              "https://dav.example.org/x/"}),
    [](const testing::TestParamInfo<StartCase>& info) { return info.param.name; });

TEST(Loopback, OnlyThisMachine)
{
    for (const char* host : {"127.0.0.1", "127.8.9.10", "::1", "localhost", "LocalHost"})
        EXPECT_TRUE(dav_is_loopback_host(host)) << host;
    for (const char* host : {"128.0.0.1", "10.0.0.1", "::2", "localhost.example.org", "127.0.0.1.example.org",
                             "", "0.0.0.0", "::ffff:8.8.8.8"})
        EXPECT_FALSE(dav_is_loopback_host(host)) << host;
}

TEST(StatusKinds, EachStatusHasItsKind)
{
    const std::pair<int, DavErrorKind> cases[] = {
        {200, DavErrorKind::None},
        {201, DavErrorKind::None},
        {204, DavErrorKind::None},
        {207, DavErrorKind::None},
        {304, DavErrorKind::UnexpectedStatus},
        {400, DavErrorKind::UnexpectedStatus},
        {401, DavErrorKind::AuthRefused},
        {403, DavErrorKind::Forbidden},
        {404, DavErrorKind::NotFound},
        {405, DavErrorKind::UnexpectedStatus},
        {410, DavErrorKind::NotFound},
        {412, DavErrorKind::PreconditionFailed},
        {500, DavErrorKind::ServerError},
        {503, DavErrorKind::ServerError},
        {600, DavErrorKind::UnexpectedStatus},
    };
    for (const auto& [status, kind] : cases)
        EXPECT_EQ(dav_error_kind_for_status(status), kind) << status;
}

TEST(Collections, ACalendarWithoutAComponentListTakesThemAll)
{
    DavCollection calendar;
    EXPECT_TRUE(calendar.holds("VTODO"));
    calendar.components = {"VEVENT"};
    EXPECT_TRUE(calendar.holds("VEVENT"));
    EXPECT_FALSE(calendar.holds("VTODO"));
    DavCollection book;
    book.kind = DavCollectionKind::AddressBook;
    EXPECT_FALSE(book.holds("VEVENT"));
}

TEST(Discovery, AnAddressWithoutAHostIsRefusedBeforeAnyRequest)
{
    DavClient client;
    client.cancel(); // any request would end as cancelled, not as the refusal checked here
    const DavAccount account = dav_discover(client, "https:///nothing");
    EXPECT_EQ(account.error.kind, DavErrorKind::Unreachable);
}

} // namespace
