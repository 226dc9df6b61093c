#include "support/radicale_server.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

namespace pinvara::test {

namespace {

// Debian's interpreter, where Debian's Radicale is installed; another python3 may come first on PATH.
const QString kPython = QStringLiteral("/usr/bin/python3");

quint16 free_port()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

bool write_file(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

} // namespace

RadicaleServer::~RadicaleServer()
{
    stop();
}

QUrl RadicaleServer::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port_));
}

void RadicaleServer::stop()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

bool RadicaleServer::start(QString* why)
{
    if (!dir_.isValid()) {
        *why = QStringLiteral("no temporary folder");
        return false;
    }
    // The free port is found by binding and releasing it; another program may take it in between,
    // so a start that fails is tried on a new port a few times.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (startOnce(why))
            return true;
        stop();
    }
    return false;
}

bool RadicaleServer::restart(QString* why)
{
    stop();
    // The same port, so that the addresses a client keeps still lead here; it may linger for a
    // moment after the old process let it go.
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (startOnce(why, port_))
            return true;
        stop();
        QThread::msleep(250);
    }
    return false;
}

bool RadicaleServer::startOnce(QString* why, quint16 port)
{
    port_ = port ? port : free_port();
    if (port_ == 0) {
        *why = QStringLiteral("no free port on 127.0.0.1");
        return false;
    }
    const QString users = dir_.filePath(QStringLiteral("users"));
    const QString config = dir_.filePath(QStringLiteral("config"));
    const QByteArray text = QStringLiteral("[server]\nhosts = 127.0.0.1:%1\n"
                                           "[auth]\ntype = htpasswd\nhtpasswd_filename = %2\n"
                                           "htpasswd_encryption = plain\ndelay = 0\n"
                                           "[rights]\ntype = owner_only\n"
                                           "[storage]\nfilesystem_folder = %3\n"
                                           "[web]\ntype = none\n"
                                           "[logging]\nlevel = warning\nmask_passwords = True\n")
                                .arg(port_)
                                .arg(users, dir_.filePath(QStringLiteral("collections")))
                                .toUtf8();
    if (!write_file(users, (user() + ':' + password() + '\n').toUtf8()) || !write_file(config, text)) {
        *why = QStringLiteral("cannot write the server's configuration");
        return false;
    }
    process_.setProcessChannelMode(QProcess::MergedChannels);
#ifdef Q_OS_LINUX
    // A test that crashes runs no destructor: the server goes with it instead of lingering.
    process_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
#endif
    process_.start(kPython,
                   {QStringLiteral("-m"), QStringLiteral("radicale"), QStringLiteral("--config"), config});
    if (!process_.waitForStarted(5000)) {
        *why = QStringLiteral("%1 -m radicale did not start: %2").arg(kPython, process_.errorString());
        return false;
    }
    // It answers once its port accepts a connection; it takes about a second to load.
    const QDeadlineTimer deadline(20'000);
    while (!deadline.hasExpired()) {
        if (process_.state() != QProcess::Running) {
            *why = QStringLiteral("radicale ended: %1").arg(QString::fromUtf8(process_.readAll()));
            return false;
        }
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, port_);
        if (probe.waitForConnected(250))
            return true;
        QThread::msleep(100);
    }
    *why = QStringLiteral("radicale did not answer on port %1: %2")
               .arg(port_)
               .arg(QString::fromUtf8(process_.readAll()));
    return false;
}

} // namespace pinvara::test
