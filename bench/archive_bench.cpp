// Export and restore of a user folder with 10,000 contacts and 200 MB of attachments (photos and
// files do not compress: random bytes stand for them). Export: snapshot, AES-256 packing at level
// 9, the check of the written archive and the rename. Restore: unpacking into the staging folder
// with its checks and the renames into place.
#include "core/log.h"
#include "core/registry.h"
#include "exchange/archive_export.h"
#include "exchange/archive_restore.h"
#include "store/database.h"
#include "store/user_folder.h"
#include "support/synthetic_data.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace pinvara;

namespace {

const QString kKey = QStringLiteral("jzk");
const QString kPassword = QStringLiteral("EDL~axhvvfmn~Ijoh");
constexpr int kContacts = 10000;
constexpr int kAttachmentMegabytes = 200;

QTemporaryDir& work()
{
    static QTemporaryDir dir;
    return dir;
}

QString userFolder()
{
    static QString made;
    if (!made.isEmpty())
        return made;
    const QDir root(work().path());
    registry::setFile(root.filePath("settings.ini"));
    session_log::setFilePath(root.filePath("debug.txt"));
    made = root.filePath("user");
    QDir().mkpath(made + "/sm/photos");
    QDir().mkpath(made + "/temp");
    QFile::copy(PINVARA_TEMPLATE, made + "/main.pva");
    {
        auto db = Database::open(made + "/main.pva", kKey);
        test::SyntheticSize size;
        size.contacts = kContacts;
        test::fill_synthetic(*db, size);
    }
    QRandomGenerator random(42);
    QByteArray megabyte(1024 * 1024, Qt::Uninitialized);
    for (int i = 0; i < kAttachmentMegabytes; ++i) {
        random.fillRange(reinterpret_cast<quint32*>(megabyte.data()), megabyte.size() / 4);
        QFile file(QString("%1/sm/%2/%3.jpg").arg(made, i % 2 ? "photos" : ".").arg(i));
        file.open(QIODevice::WriteOnly);
        file.write(megabyte);
    }
    return made;
}

QString archivePath()
{
    return QDir(work().path()).filePath("backup.pvd");
}

void BM_ExportArchive(benchmark::State& state)
{
    const QString user = userFolder();
    auto db = Database::open(user + "/main.pva", kKey);
    for (auto _ : state) {
        QString error;
        if (!export_archive(*db, user, archivePath(), kPassword, kKey, {}, &error))
            state.SkipWithError(qPrintable(error));
    }
}
BENCHMARK(BM_ExportArchive)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RestoreArchive(benchmark::State& state)
{
    const QString user = userFolder();
    if (!QFile::exists(archivePath())) {
        auto db = Database::open(user + "/main.pva", kKey);
        QString error;
        export_archive(*db, user, archivePath(), kPassword, kKey, {}, &error);
    }
    for (auto _ : state) {
        QString error;
        const QString staging = stage_archive(archivePath(), user, kPassword, kKey, {}, &error);
        if (staging.isEmpty() || !place_staged_archive(staging, user, &error)) {
            state.SkipWithError(qPrintable(error));
            break;
        }
        state.PauseTiming();
        // Back to the folder as it was, for the next round.
        QDir(user + "/sm").removeRecursively();
        QDir().rename(user + "/temp/sm.old", user + "/sm");
        remove_database_files(user + "/temp/ndb");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RestoreArchive)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
