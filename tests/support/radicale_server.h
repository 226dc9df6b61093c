#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

namespace pinvara::test {

// A real CalDAV/CardDAV server for tests: Debian's Radicale on 127.0.0.1 with a free port, its
// storage, configuration and password file in a temporary folder, one user whose collections only
// that user may touch. It stops when the object ends, so a failing test leaves no server behind.
class RadicaleServer {
public:
    RadicaleServer() = default;
    ~RadicaleServer();
    RadicaleServer(const RadicaleServer&) = delete;
    RadicaleServer& operator=(const RadicaleServer&) = delete;

    // Starts it and waits until it accepts connections; false with the reason in *why.
    bool start(QString* why);
    void stop();
    // Stops it and starts it again on the same port with the same storage.
    bool restart(QString* why);

    QUrl url() const;
    // The server's storage: collections written here while it is stopped are found when it starts
    // ("collection-root/<user>/<collection>/" with a ".Radicale.props" naming its kind).
    QString storageFolder() const { return dir_.filePath(QStringLiteral("collections")); }
    quint16 port() const { return port_; }
    static QString user() { return QStringLiteral("tester"); }
    static QString password() { return QStringLiteral("secret-pass-1"); }

private:
    bool startOnce(QString* why, quint16 port = 0);

    QTemporaryDir dir_;
    QProcess process_;
    quint16 port_ = 0;
};

} // namespace pinvara::test
