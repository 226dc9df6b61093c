#include "sync_password.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QSemaphore>
#include <QThread>
#include <QTimer>

#include <qt6keychain/keychain.h>

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#endif

#include <functional>
#include <memory>

namespace pinvara {

namespace {

constexpr int kCommandLimitMs = 20'000;
// A store may ask the user to unlock it first; past this the sync gives up rather than wait forever.
constexpr int kStoreLimitMs = 180'000;
constexpr char kService[] = "Pinvara";

SyncPassword failure(const char* key, const QString& detail = QString())
{
    SyncPassword result;
    result.errorKey = QString::fromLatin1(key);
    result.errorDetail = detail;
    return result;
}

QByteArray firstLine(const QByteArray& bytes)
{
    const qsizetype end = bytes.indexOf('\n');
    QByteArray line = end < 0 ? bytes : bytes.left(end);
    while (line.endsWith('\r') || line.endsWith('\n'))
        line.chop(1);
    return line;
}

// The password's bytes do not outlive their use in memory we own.
void wipe(QByteArray& bytes)
{
    bytes.fill('\0');
    bytes.clear();
}

QString storeKey(const QString& account)
{
    return QStringLiteral("sync/") + account;
}

// What a finished job left, copied out before the job goes.
struct JobOutcome {
    bool finished = false;
    QKeychain::Error error = QKeychain::OtherError;
    QString errorString;
    QString text;
};

JobOutcome outcomeOf(QKeychain::Job* job)
{
    JobOutcome outcome;
    outcome.finished = true;
    outcome.error = job->error();
    outcome.errorString = job->errorString();
    if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(job))
        outcome.text = read->textData();
    return outcome;
}

// QtKeychain queues every job through one object that lives in the thread that first used it, and
// that object needs a running event loop to learn that a job ended. A thread without a loop of its
// own (a sync worker, which ends) would stall every later job: so a worker hands its job to the
// application's thread and waits; that thread, or a process without a running loop (the terminal
// tool), runs it here with a loop of its own.
JobOutcome runJob(const std::function<QKeychain::Job*()>& makeJob)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        struct Shared {
            QSemaphore done;
            JobOutcome outcome;
        };
        auto shared = std::make_shared<Shared>();
        QMetaObject::invokeMethod(
            app,
            [shared, makeJob] {
                QKeychain::Job* job = makeJob();
                job->setAutoDelete(true);
                QObject::connect(job, &QKeychain::Job::finished, [shared](QKeychain::Job* finished) {
                    shared->outcome = outcomeOf(finished);
                    shared->done.release();
                });
                job->start();
            },
            Qt::QueuedConnection);
        if (!shared->done.tryAcquire(1, kStoreLimitMs))
            return {};
        return shared->outcome;
    }

    QKeychain::Job* job = makeJob();
    job->setAutoDelete(false);
    QEventLoop loop;
    JobOutcome outcome;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&outcome, &loop](QKeychain::Job* finished) {
        outcome = outcomeOf(finished);
        loop.quit();
    });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    job->start();
    limit.start(kStoreLimitMs);
    loop.exec();
    if (outcome.finished)
        delete job;
    else
        job->setAutoDelete(true); // still running: it goes when the store answers at last
    return outcome;
}

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
// Asking QtKeychain on a session without any store waits for D-Bus timeouts; the bus itself says
// at once whether a store runs or would be started on demand.
bool sessionBusOffersStore()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QStringList names{QStringLiteral("org.freedesktop.secrets"), QStringLiteral("org.kde.kwalletd6"),
                            QStringLiteral("org.kde.kwalletd5")};
    for (const QString& name : names) {
        if (bus.interface()->isServiceRegistered(name).value())
            return true;
    }
    const QDBusReply<QStringList> activatable = bus.interface()->activatableServiceNames();
    if (!activatable.isValid())
        return false;
    for (const QString& name : names) {
        if (activatable.value().contains(name))
            return true;
    }
    return false;
}
#endif

} // namespace

SyncPassword password_from_command(const QString& command)
{
    QStringList words = QProcess::splitCommand(command);
    if (words.isEmpty())
        return failure("sync_pw_fara_comanda");
    const QString program = words.takeFirst();

    QProcess process;
    process.setProgram(program);
    process.setArguments(words);
    // Nothing to read from us: a command that asks on its standard input gets end of file at once.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(kCommandLimitMs))
        return failure("sync_pw_comanda_lipsa", program);
    if (!process.waitForFinished(kCommandLimitMs)) {
        process.kill();
        process.waitForFinished(1000);
        return failure("sync_pw_comanda_timp", program);
    }
    QByteArray output = process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        wipe(output);
        QString detail = QString::fromLocal8Bit(firstLine(process.readAllStandardError())).trimmed();
        if (detail.isEmpty())
            detail = process.exitStatus() == QProcess::NormalExit
                         ? QStringLiteral("exit %1").arg(process.exitCode())
                         : QStringLiteral("crashed");
        return failure("sync_pw_comanda_esuata", program + ": " + detail);
    }
    QByteArray line = firstLine(output);
    wipe(output);
    if (line.isEmpty())
        return failure("sync_pw_comanda_goala", program);
    SyncPassword result;
    result.password = QString::fromUtf8(line);
    wipe(line);
    return result;
}

bool secret_store_available()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return sessionBusOffersStore();
#else
    return true;
#endif
}

SyncPassword read_stored_password(const QString& account)
{
    if (!secret_store_available())
        return failure("sync_pw_fara_depozit");
    const JobOutcome outcome = runJob([account]() -> QKeychain::Job* {
        auto* job = new QKeychain::ReadPasswordJob(QString::fromLatin1(kService));
        job->setInsecureFallback(false);
        job->setKey(storeKey(account));
        return job;
    });
    if (!outcome.finished)
        return failure("sync_pw_depozit_timp");
    if (outcome.error == QKeychain::EntryNotFound)
        return failure("sync_pw_nestocata", account);
    if (outcome.error != QKeychain::NoError)
        return failure("sync_pw_depozit_eroare", outcome.errorString);
    if (outcome.text.isEmpty())
        return failure("sync_pw_nestocata", account);
    SyncPassword result;
    result.password = outcome.text;
    return result;
}

bool store_password(const QString& account, const QString& password, QString* errorDetail)
{
    if (!secret_store_available()) {
        if (errorDetail)
            *errorDetail = QStringLiteral("no secret store on the session bus");
        return false;
    }
    const JobOutcome outcome = runJob([account, password]() -> QKeychain::Job* {
        auto* job = new QKeychain::WritePasswordJob(QString::fromLatin1(kService));
        job->setInsecureFallback(false);
        job->setKey(storeKey(account));
        job->setTextData(password);
        return job;
    });
    if (outcome.finished && outcome.error == QKeychain::NoError)
        return true;
    if (errorDetail)
        *errorDetail =
            outcome.finished ? outcome.errorString : QStringLiteral("the secret store did not answer");
    return false;
}

void forget_stored_password(const QString& account)
{
    if (!secret_store_available())
        return;
    runJob([account]() -> QKeychain::Job* {
        auto* job = new QKeychain::DeletePasswordJob(QString::fromLatin1(kService));
        job->setInsecureFallback(false);
        job->setKey(storeKey(account));
        return job;
    });
}

} // namespace pinvara
