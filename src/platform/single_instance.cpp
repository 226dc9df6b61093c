/*
 * Keeps one running copy of the program per user with a lock file and a local socket in one
 * folder. claim takes the lock first and only then listens, so the second start sees the lock
 * taken and uses send instead. send writes one line and waits for the "ok\n" acknowledgement. On
 * the listening side, acceptConnection checks each peer, and readFrom answers one complete line
 * per connection and closes it. release closes the server before unlocking, and the destructor
 * calls it, so an instance that goes away gives both up.
 */
#include "single_instance.h"

#include "peer_credentials.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

namespace pinvara {

namespace {
const QByteArray kAcknowledgement = "ok\n";
// A client that connects and says nothing is dropped after this long.
constexpr int kIdleClientMs = 5000;
} // namespace

SingleInstance::SingleInstance(const QString& folder, QObject* parent) : QObject(parent), folder_(folder)
{
    // An empty folder falls back to the user's runtime location, so lockPath and socketPath always
    // have a directory to join to.
    if (folder_.isEmpty())
        folder_ = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

SingleInstance::~SingleInstance()
{
    release();
}

QString SingleInstance::lockPath() const
{
    return QDir(folder_).filePath("pinvara.lock");
}

QString SingleInstance::socketPath() const
{
    return QDir(folder_).filePath("pinvara.socket");
}

SingleInstance::Role SingleInstance::claim()
{
    QDir().mkpath(folder_);
    // A fresh lock object is made on each claim; on failure it is dropped again, so lock_ is set
    // only while this process holds the lock.
    lock_ = std::make_unique<QLockFile>(lockPath());
    // Never stale by age: only a lock whose process is gone may be taken over.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        const QLockFile::LockError error = lock_->error();
        lock_.reset();
        // LockFailedError means another process holds the lock, so this is a second start; any
        // other error (permissions, unknown) means the lock could not even be tested.
        return error == QLockFile::LockFailedError ? Role::Second : Role::Unavailable;
    }
    // A socket left behind by an ended holder would make listen fail, so it is removed, and only
    // once the lock is held.
    QLocalServer::removeServer(socketPath());
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
    // A failed listen still returns First: the lock stays held but isListening is false, so a
    // later send retries until its deadline and returns false.
    if (!server_->listen(socketPath())) {
        emit connectionRefused("listen: " + server_->errorString());
        delete server_;
        server_ = nullptr;
    }
    return Role::First;
}

bool SingleInstance::isListening() const
{
    return server_ && server_->isListening();
}

void SingleInstance::release()
{
    if (server_) {
        server_->close();
        delete server_;
        server_ = nullptr;
    }
    if (lock_) {
        lock_->unlock();
        lock_.reset();
    }
}

void SingleInstance::acceptConnection()
{
    // Drains every pending connection in one signal, since several starts may connect at once.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        if (!peer_is_current_user(socket->socketDescriptor())) {
            emit connectionRefused("peer is another user");
            socket->abort();
            socket->deleteLater();
            continue;
        }
        emit connectionOpened();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // The socket is the timer's context, so the abort is dropped once the socket has been
        // deleted after a normal disconnect.
        QTimer::singleShot(kIdleClientMs, socket, [socket] { socket->abort(); });
        // Bytes already buffered are read now rather than waiting for a further readyRead.
        if (socket->bytesAvailable() > 0)
            readFrom(socket);
    }
}

void SingleInstance::readFrom(QLocalSocket* socket)
{
    if (!socket->canReadLine()) {
        // Without a newline, a buffer past the limit can never become a valid message; for
        // example, 9000 bytes with no newline are refused.
        if (socket->bytesAvailable() > kMaxMessageBytes) {
            emit connectionRefused("message too long");
            socket->abort();
        }
        return;
    }
    // The limit leaves room for the newline after a message of the longest accepted size.
    const QByteArray line = socket->readLine(kMaxMessageBytes + 2);
    socket->write(kAcknowledgement);
    socket->flush();
    socket->disconnectFromServer();
    // The trailing newline is dropped, so "a.pvh\n" arrives as "a.pvh".
    emit messageReceived(QString::fromUtf8(line.chopped(line.endsWith('\n') ? 1 : 0)));
}

bool SingleInstance::send(const QString& message, int timeoutMs)
{
    const QByteArray bytes = message.toUtf8();
    // A newline would end the message early, so it is refused before any connection is made, as is
    // anything over 8192 bytes.
    if (bytes.contains('\n') || bytes.size() > kMaxMessageBytes)
        return false;
    QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    // The first instance may hold the lock but not listen yet: try again until the deadline.
    while (true) {
        socket.connectToServer(socketPath());
        // Each wait gets at least 1 ms, so an almost spent deadline never passes a zero or
        // negative timeout.
        if (socket.waitForConnected(int(qMax<qint64>(1, deadline.remainingTime()))))
            break;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    socket.write(bytes + '\n');
    if (!socket.waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime()))))
        return false;
    QByteArray answer;
    // The answer may arrive in pieces, so reading continues until a newline, or until the deadline
    // or a failed wait gives false.
    while (!answer.contains('\n')) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            return false;
        answer += socket.readAll();
    }
    return answer.startsWith(kAcknowledgement);
}

} // namespace pinvara
