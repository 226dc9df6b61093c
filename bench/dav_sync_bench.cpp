// Reading a collection of many contacts from a server: the multistatus parser alone on answers of
// 1k, 10k and 100k members (it should grow linearly), and a whole multiget of 10,000 contacts in
// batches through the client against a canned server on this machine.
#include "sync/collection_reader.h"
#include "sync/dav_client.h"
#include "sync/multistatus.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

#include <benchmark/benchmark.h>

#include <memory>

using namespace pinvara;

namespace {

QByteArray card(int i)
{
    return QStringLiteral(
               "BEGIN:VCARD\nVERSION:3.0\nUID:contact-%1\nFN:Contact Număr %1\nN:Număr;Contact;;;\n"
               "TEL;TYPE=CELL:+40 700 %1\nEMAIL:contact%1@example.org\nBDAY:1980-03-14\nEND:VCARD\n")
        .arg(i)
        .toUtf8();
}

// This builds one multistatus member. It holds the href as given, a quoted etag numbered i, the
// card as address-data, and a 200 status. Both the parser benchmark and the canned server build
// their answers from it.
QByteArray response(const QByteArray& href, int i)
{
    return "<d:response><d:href>" + href + "</d:href><d:propstat><d:prop><d:getetag>\"etag-" +
           QByteArray::number(i) + "\"</d:getetag><r:address-data>" + card(i) +
           "</r:address-data></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>\n";
}

// The answer grows linearly with count. Its hrefs run from /tester/book/contact-0.vcf up to
// contact-(count-1).vcf.
QByteArray answer_of(int count)
{
    QByteArray body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<d:multistatus xmlns:d=\"DAV:\" "
                      "xmlns:r=\"urn:ietf:params:xml:ns:carddav\">\n";
    for (int i = 0; i < count; ++i)
        body += response("/tester/book/contact-" + QByteArray::number(i) + ".vcf", i);
    return body + "</d:multistatus>\n";
}

// The answer is built once, outside the timing. Each round parses it whole against the collection
// URL. The items and bytes counters give a rate per member and per byte, and these rates can be
// compared across the 1k, 10k and 100k rows.
void BM_parse_multiget_answer(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QByteArray body = answer_of(count);
    const QUrl url(QStringLiteral("https://dav.example.org/tester/book/"));
    for (auto _ : state) {
        DavError error;
        const DavMultistatus parsed = parse_multistatus(body, url, &error);
        if (!error.ok() || parsed.responses.size() != count)
            state.SkipWithError("the answer was not read whole");
        benchmark::DoNotOptimize(parsed.responses.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetBytesProcessed(state.iterations() * body.size());
}
BENCHMARK(BM_parse_multiget_answer)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Answers each multiget with the contacts it names, on this thread: the client's wait serves it.
class CannedBook : public QObject {
public:
    // Port 0 lets the system pick a free loopback port, and url() reads that port back. The while
    // loop handles every connection queued when the signal fires.
    CannedBook()
    {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                serve(socket);
        });
    }
    QUrl url() const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/tester/book/").arg(server_.serverPort()));
    }

private:
    // The buffer is shared with the handler through a shared_ptr, so it lives as long as the
    // connection. On each readyRead the handler appends the new bytes, waits for the end of the
    // headers, then waits for the whole body before answering.
    void serve(QTcpSocket* socket)
    {
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, socket, [socket, buffer] {
            *buffer += socket->readAll();
            // For example, when the headers end at offset 100 and Content-Length is 500, the
            // request is whole once the buffer holds 604 bytes (100 + 4 + 500).
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            // The header is matched without regard to case. A missing header gives an empty
            // capture, which converts to a length of 0.
            static const QRegularExpression lengthHeader(QStringLiteral("(?i)content-length:\\s*(\\d+)"));
            const qsizetype length =
                lengthHeader.match(QString::fromLatin1(buffer->left(end))).captured(1).toLongLong();
            if (buffer->size() < end + 4 + length)
                return;
            const QByteArray request = buffer->mid(end + 4, length);
            // Dropping the consumed request leaves any bytes that follow it in the buffer for a
            // later readyRead.
            buffer->remove(0, end + 4 + length);
            QByteArray body = "<?xml version=\"1.0\"?><d:multistatus xmlns:d=\"DAV:\" "
                              "xmlns:r=\"urn:ietf:params:xml:ns:carddav\">";
            qsizetype at = 0;
            int i = 0;
            // The scan looks for the uppercase D prefix in the request and echoes each href's text
            // back. The etag and card numbers follow the position in the request, not the contact
            // number, so a request of three hrefs gets etag-0 to etag-2.
            while ((at = request.indexOf("<D:href>", at)) >= 0) {
                const qsizetype close = request.indexOf("</D:href>", at);
                body += response(request.mid(at + 8, close - at - 8), i++);
                at = close;
            }
            body += "</d:multistatus>";
            socket->write("HTTP/1.1 207 Multi-Status\r\nContent-Type: application/xml\r\nContent-Length: " +
                          QByteArray::number(body.size()) + "\r\n\r\n" + body);
        });
    }

    QTcpServer server_;
};

void BM_multiget_contacts(benchmark::State& state)
{
    const int count = int(state.range(0));
    CannedBook book;
    QList<QUrl> hrefs;
    for (int i = 0; i < count; ++i)
        hrefs << book.url().resolved(QUrl(QStringLiteral("contact-%1.vcf").arg(i)));
    DavClient client;
    for (auto _ : state) {
        const DavMultiget got = dav_multiget(client, book.url(), DavDataKind::AddressBook, hrefs);
        if (!got.ok() || got.objects.size() != count)
            state.SkipWithError(qPrintable(got.response.error.detail));
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_multiget_contacts)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

// A QCoreApplication is made before any benchmark runs, because the canned server's signals need
// one. That is why this file has its own main instead of BENCHMARK_MAIN.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
