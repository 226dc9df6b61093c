// The calendar export (iCalendar) of 10,000 events, 1,000 holidays and about 10,000 birthdays.
// Goal: under 1 s and under 100 MiB of peak memory.
#include "core/language.h"
#include "core/log.h"
#include "core/settings.h"
#include "exchange/ics_export.h"
#include "support/synthetic_data.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>

using namespace pinvara;

namespace {

QTemporaryDir& dataDir()
{
    static QTemporaryDir dir;
    return dir;
}

// The process's peak resident memory so far.
double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

std::unique_ptr<Database> freshDatabase(const QString& name)
{
    session_log::setFilePath(QDir(dataDir().path()).filePath("debug.txt"));
    settings().user_dir = dataDir().path();
    const QString path = QDir(dataDir().path()).filePath(name);
    QFile::remove(path);
    QFile::copy(PINVARA_TEMPLATE, path);
    std::unique_ptr<Database> db = Database::open(path, "jzk");
    db->useWriteAheadLog();
    test::SyntheticSize size;
    size.contacts = 11100; // nine in ten have their birthday reminded
    size.events = 10000;
    size.holidays = 1000;
    size.tasks = 0;
    test::fill_synthetic(*db, size);
    return db;
}

IcsExportChoice choice()
{
    IcsExportChoice c;
    c.parts = kIcsEvents | kIcsHolidays | kIcsBirthdays;
    c.fromYear = 2025;
    c.toYear = 2036;
    c.stamp = QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC);
    return c;
}

void report(benchmark::State& state, const IcsExportCounts& counts, const QString& path)
{
    state.counters["events"] = counts.events;
    state.counters["holidays"] = counts.holidays;
    state.counters["birthdays"] = counts.birthdays;
    state.counters["file_MB"] = double(QFile(path).size()) / (1024.0 * 1024.0);
    state.counters["peak_MB"] = peakMegabytes();
}

// The first export gives every row its UID (one unit of work) as well.
void BM_first_ics_export(benchmark::State& state)
{
    load_language("english.xml", nullptr);
    const QString out = QDir(dataDir().path()).filePath("first.ics");
    IcsExportCounts counts;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Database> db = freshDatabase("first.pva");
        state.ResumeTiming();
        QString error;
        if (!save_ics_file(*db, choice(), out, &counts, &error))
            state.SkipWithError(error.toUtf8().constData());
    }
    report(state, counts, out);
}
BENCHMARK(BM_first_ics_export)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every later export: the UIDs are read.
void BM_ics_export(benchmark::State& state)
{
    load_language("english.xml", nullptr);
    static std::unique_ptr<Database> db = freshDatabase("again.pva");
    const QString out = QDir(dataDir().path()).filePath("again.ics");
    IcsExportCounts counts;
    QString error;
    save_ics_file(*db, choice(), out, &counts, &error); // the UIDs are given here
    for (auto _ : state) {
        if (!save_ics_file(*db, choice(), out, &counts, &error))
            state.SkipWithError(error.toUtf8().constData());
    }
    report(state, counts, out);
}
BENCHMARK(BM_ics_export)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
