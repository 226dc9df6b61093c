// The list builders on synthetic user data of 1k, 10k and 100k contacts.
#include "core/log.h"
#include "core/settings.h"
#include "engine/events.h"
#include "engine/month_summary.h"
#include "engine/upcoming.h"
#include "support/synthetic_data.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using namespace pinvara;

namespace {

// 28 December: the year-end passes run as well.
const QDate kYearEnd(2025, 12, 28);
const QDate kMidYear(2025, 6, 15);

QTemporaryDir& dataDir()
{
    static QTemporaryDir dir;
    return dir;
}

// How a connection commits. The program switches its database to the write-ahead log at start-up
// (commits then append to the log without waiting for the disk); a file still on the rollback journal
// syncs at every commit, which the *_rollback_journal benchmarks show.
enum class Journal { WriteAheadLog, Rollback };

Database& userDatabase(int contacts, Journal journal = Journal::WriteAheadLog)
{
    static std::map<std::pair<int, Journal>, std::unique_ptr<Database>> databases;
    auto& db = databases[{contacts, journal}];
    if (!db) {
        session_log::setFilePath(QDir(dataDir().path()).filePath("debug.txt"));
        settings().nr_zile_avertizare_sarbatori = 4;
        const QString path = QDir(dataDir().path())
                                 .filePath(QString("main-%1%2.pva")
                                               .arg(contacts)
                                               .arg(journal == Journal::Rollback ? "-rollback" : ""));
        QFile::copy(PINVARA_TEMPLATE, path);
        db = Database::open(path, "jzk");
        if (journal == Journal::WriteAheadLog && !db->useWriteAheadLog())
            throw DatabaseError("no write-ahead log", 0);
        test::SyntheticSize size;
        size.contacts = contacts;
        test::fill_synthetic(*db, size);
    }
    return *db;
}

void BM_lista_curenta(benchmark::State& state)
{
    Database& db = userDatabase(int(state.range(0)));
    const QDate today = state.range(1) ? kYearEnd : kMidYear;
    for (auto _ : state)
        lista_curenta(db, today);
    state.counters["rows"] = double(db.scalar("SELECT count(*) FROM curent"));
}
BENCHMARK(BM_lista_curenta)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->ArgNames({"contacts", "yearEnd"})
    ->Unit(benchmark::kMillisecond);

void BM_lista_luna(benchmark::State& state)
{
    Database& db = userDatabase(int(state.range(0)));
    for (auto _ : state)
        lista_luna(db, 12, 2025, kYearEnd);
    state.counters["rows"] = double(db.scalar("SELECT count(*) FROM curent"));
}
BENCHMARK(BM_lista_luna)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->ArgName("contacts")
    ->Unit(benchmark::kMillisecond);

// What the month calendar marks its days from.
void BM_sumar_luna(benchmark::State& state)
{
    Database& db = userDatabase(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(sumar_luna(db, 12, 2025));
}
BENCHMARK(BM_sumar_luna)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->ArgName("contacts")
    ->Unit(benchmark::kMillisecond);

// The whole month list built and read back, which the calendar once did to mark its days.
void BM_lista_luna_read_back(benchmark::State& state)
{
    Database& db = userDatabase(int(state.range(0)));
    for (auto _ : state) {
        lista_luna(db, 12, 2025, kYearEnd);
        benchmark::DoNotOptimize(read_curent(db));
    }
}
BENCHMARK(BM_lista_luna_read_back)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->ArgName("contacts")
    ->Unit(benchmark::kMillisecond);

void BM_totaluri(benchmark::State& state)
{
    Database& db = userDatabase(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(totaluri(db));
}
BENCHMARK(BM_totaluri)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->ArgName("contacts")
    ->Unit(benchmark::kMillisecond);

// What the month calendar does after every change: the month's summary, then the upcoming list.
void BM_calendar_refresh(benchmark::State& state)
{
    Database& db = userDatabase(int(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(sumar_luna(db, 12, 2025));
        lista_curenta(db, kYearEnd);
    }
}
BENCHMARK(BM_calendar_refresh)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->ArgName("contacts")
    ->Unit(benchmark::kMillisecond);

// The same builders on a file that still uses the rollback journal: each build's commit waits for
// the disk.
void BM_lista_curenta_rollback_journal(benchmark::State& state)
{
    Database& db = userDatabase(int(state.range(0)), Journal::Rollback);
    for (auto _ : state)
        lista_curenta(db, kYearEnd);
}
BENCHMARK(BM_lista_curenta_rollback_journal)
    ->Arg(10000)
    ->Arg(100000)
    ->ArgName("contacts")
    ->Unit(benchmark::kMillisecond);

void BM_calendar_refresh_rollback_journal(benchmark::State& state)
{
    Database& db = userDatabase(int(state.range(0)), Journal::Rollback);
    for (auto _ : state) {
        benchmark::DoNotOptimize(sumar_luna(db, 12, 2025));
        lista_curenta(db, kYearEnd);
    }
}
BENCHMARK(BM_calendar_refresh_rollback_journal)
    ->Arg(10000)
    ->Arg(100000)
    ->ArgName("contacts")
    ->Unit(benchmark::kMillisecond);

// An event first held long ago must cost about the same as one first held last week.
Event event_from(const QDate& first, int tip, int repetare)
{
    Event event;
    event.data = first;
    event.tip = EventKind(tip);
    event.repetare = repetare;
    event.alarma = 3;
    return event;
}

void BM_current_event_test(benchmark::State& state)
{
    const bool old = state.range(0) != 0;
    const int tip = int(state.range(1));
    const QDate first = old ? QDate(1950, 1, 31) : kYearEnd.addDays(-7);
    const Event event = event_from(first, tip, tip == 5 ? 7 : 1);
    QDate occurrence;
    for (auto _ : state) {
        benchmark::DoNotOptimize(is_current_event(event, kYearEnd, &occurrence));
        benchmark::DoNotOptimize(occurrence);
    }
}
// tip 3 = every n (1) days, 1 = monthly (the clamped-day rule), 2 = yearly, 5 = every 7 months.
BENCHMARK(BM_current_event_test)->ArgsProduct({{0, 1}, {3, 1, 2, 5}})->ArgNames({"from1950", "tip"});

} // namespace

BENCHMARK_MAIN();
