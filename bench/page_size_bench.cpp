// Pages of 1 KiB (databases made before the 4 KiB pages) against 4 KiB: the first upcoming-list
// build on a fresh connection (every page read and decrypted once), and the one-time conversion of a
// user's database at start.
#include "core/log.h"
#include "core/registry.h"
#include "core/settings.h"
#include "engine/upcoming.h"
#include "store/connection.h"
#include "store/page_conversion.h"
#include "support/page_size_fixture.h"
#include "support/synthetic_data.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>

using namespace pinvara;

namespace {

const QDate kYearEnd(2025, 12, 28);

QTemporaryDir& dataDir()
{
    static QTemporaryDir dir;
    return dir;
}

// A synthetic user database with pages of `pageSize` bytes, in the write-ahead-log mode the program
// keeps it in, made once per size.
QString dataSet(int contacts, int pageSize)
{
    static std::map<std::pair<int, int>, QString> made;
    QString& path = made[{contacts, pageSize}];
    if (!path.isEmpty())
        return path;
    const QDir dir(dataDir().path());
    registry::setFile(dir.filePath("settings.ini"));
    session_log::setFilePath(dir.filePath("debug.txt"));
    settings().nr_zile_avertizare_sarbatori = 4;
    const QString large = dir.filePath(QString("large-%1.pva").arg(contacts));
    if (!QFile::exists(large)) {
        QFile::copy(PINVARA_TEMPLATE, large);
        auto db = Database::open(large, "jzk");
        test::SyntheticSize size;
        size.contacts = contacts;
        test::fill_synthetic(*db, size);
    }
    path = large;
    if (pageSize != kDatabasePageSize) {
        path = dir.filePath(QString("pages%1-%2.pva").arg(pageSize).arg(contacts));
        test::copy_with_page_size(large, path, "jzk", pageSize);
    }
    Database::open(path, "jzk")->useWriteAheadLog();
    return path;
}

void BM_first_upcoming_list(benchmark::State& state)
{
    const QString path = dataSet(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Database> db = Database::open(path, "jzk");
        state.ResumeTiming();
        lista_curenta(*db, kYearEnd);
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_first_upcoming_list)
    ->ArgsProduct({{10000, 100000}, {kOldDatabasePageSize, kDatabasePageSize}})
    ->ArgNames({"contacts", "pageSize"})
    ->Unit(benchmark::kMillisecond);

// Each run converts a fresh copy of the 1 KiB database in a user folder of its own.
void BM_convert_to_large_pages(benchmark::State& state)
{
    const QString source = dataSet(int(state.range(0)), kOldDatabasePageSize);
    const QDir user(QDir(dataDir().path()).filePath("user"));
    QDir().mkpath(user.filePath("temp"));
    settings().user_dir = user.path();
    settings().db_key = "jzk";
    for (auto _ : state) {
        state.PauseTiming();
        close_database();
        QFile::remove(database_path());
        QFile::copy(source, database_path());
        open_database();
        state.ResumeTiming();
        if (convert_to_large_pages(user.path()) != PageConversion::Converted)
            state.SkipWithError("the conversion failed");
    }
    close_database();
}
BENCHMARK(BM_convert_to_large_pages)
    ->Arg(100000)
    ->ArgName("contacts")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

BENCHMARK_MAIN();
