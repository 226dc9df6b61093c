#pragma once

// A small HTTP server on 127.0.0.1 for the online tests: every request gets the canned answer of
// its path, or none at all (a server that never answers). It records the request lines it saw.
#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

namespace pinvara::test {

class LocalHttpServer : public QObject {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        QByteArray extraHeaders; // "Location: ...\r\n"
        bool silent = false;     // accept and read, never answer
    };

    LocalHttpServer()
    {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            }
        });
    }

    void setAnswer(const QByteArray& path, Answer answer) { answers_.insert(path, std::move(answer)); }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/").arg(server_.serverPort()); }
    // The request targets seen ("/ver.php?x=nostats").
    QStringList targets;

private:
    void serve(QTcpSocket* socket)
    {
        QByteArray& pending = buffers_[socket];
        pending += socket->readAll();
        if (!pending.contains("\r\n\r\n"))
            return;
        const QByteArray target = pending.split(' ').value(1);
        targets << QString::fromLatin1(target);
        const QByteArray path = target.split('?').value(0);
        const Answer answer = answers_.value(path, Answer{404, "not here", {}, false});
        if (answer.silent)
            return;
        QByteArray response = "HTTP/1.1 " + QByteArray::number(answer.status) +
                              " X\r\nContent-Type: text/xml\r\n" + answer.extraHeaders +
                              "Content-Length: " + QByteArray::number(answer.body.size()) +
                              "\r\nConnection: close\r\n\r\n" + answer.body;
        socket->write(response);
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    QHash<QByteArray, Answer> answers_;
    QHash<QTcpSocket*, QByteArray> buffers_;
};

} // namespace pinvara::test
