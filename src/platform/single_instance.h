#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace pinvara {

// One running copy of the program per user. The first start takes a lock file in the user's runtime
// folder and then listens on a local socket that only this user may reach; a later start finds the
// lock taken, hands its command line over through the socket and waits for the acknowledgement.
//
// The lock comes first because a local server silently takes over the socket of a live one: only
// the lock holder may remove a stale socket and listen.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // folder: where the lock and the socket live (empty: the user's runtime folder).
    explicit SingleInstance(const QString& folder = QString(), QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Role {
        First,      // this process holds the lock and listens for hand-overs
        Second,     // another process holds the lock
        Unavailable // the lock could not be taken nor tested (folder not writable)
    };
    Role claim();

    // Second start: sends one message and waits for its acknowledgement. False when the running
    // instance did not answer within the time.
    bool send(const QString& message, int timeoutMs = 3000);

    // First start, at the end of the session: stops listening and gives the lock up.
    void release();
    bool isListening() const;

    QString lockPath() const;
    QString socketPath() const;

    // Longest message accepted (a file path and some room).
    static constexpr int kMaxMessageBytes = 8192;

signals:
    // A connection from this user was accepted.
    void connectionOpened();
    // A whole message arrived and was acknowledged. Not yet checked for meaning.
    void messageReceived(const QString& message);
    // A connection was refused (another user, too long, malformed); the reason is for the log.
    void connectionRefused(const QString& reason);

private:
    void acceptConnection();
    void readFrom(QLocalSocket* socket);

    QString folder_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};

} // namespace pinvara
