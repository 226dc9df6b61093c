#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <functional>
#include <memory>

namespace pinvara::test {

struct Request {
    QByteArray method;
    QByteArray target;                     // as sent: a path, or an absolute URL through a proxy
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
};

// A server that misbehaves on purpose: each request is handed to the test's script, which answers
// on the socket as it likes (or never). Every request is kept for the test to look at.
class ScriptedServer : public QObject {
public:
    using Script = std::function<void(const Request&, QTcpSocket*)>;

    explicit ScriptedServer(QTcpServer* server = nullptr) : server_(server ? server : new QTcpServer)
    {
        server_->setParent(this);
        auto accept = [this] {
            while (QTcpSocket* socket = server_->nextPendingConnection())
                serve(socket);
        };
        connect(server_, &QTcpServer::newConnection, this, accept);
        // A TLS server hands a socket over only once its handshake is done.
        connect(server_, &QTcpServer::pendingConnectionAvailable, this, accept);
    }
    bool listen() { return server_->listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return server_->serverPort(); }
    QUrl url(const QString& path, const QString& scheme = "http") const
    {
        return QUrl(QStringLiteral("%1://127.0.0.1:%2%3").arg(scheme).arg(port()).arg(path));
    }
    void setScript(Script script) { script_ = std::move(script); }
    const QList<Request>& requests() const { return requests_; }

private:
    void serve(QTcpSocket* socket)
    {
        socket->setParent(this);
        auto buffer = std::make_shared<QByteArray>();
        auto take = [this, socket, buffer] {
            *buffer += socket->readAll();
            for (;;) {
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                Request request;
                const QList<QByteArray> lines = buffer->left(end).split('\n');
                const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
                request.method = first.value(0);
                request.target = first.value(1);
                for (qsizetype i = 1; i < lines.size(); ++i) {
                    const qsizetype colon = lines[i].indexOf(':');
                    if (colon > 0)
                        request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                               lines[i].mid(colon + 1).trimmed());
                }
                const qsizetype length = request.headers.value("content-length").toLongLong();
                if (buffer->size() < end + 4 + length)
                    return;
                request.body = buffer->mid(end + 4, length);
                buffer->remove(0, end + 4 + length);
                requests_.append(request);
                script_(request, socket);
            }
        };
        connect(socket, &QTcpSocket::readyRead, socket, take);
        // A TLS socket is handed over after its handshake, with the request possibly read already.
        if (socket->bytesAvailable() > 0)
            take();
    }

    QTcpServer* server_;
    Script script_;
    QList<Request> requests_;
};

inline QByteArray answer(int status, const QByteArray& reason, const QByteArray& body,
                         const QByteArray& extraHeaders = {},
                         const QByteArray& type = "application/xml; charset=utf-8")
{
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\nContent-Type: " + type +
           "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n" + extraHeaders + "\r\n" + body;
}

} // namespace pinvara::test
