// The iCalendar import of a large file: 10,000 events, 1,000 holidays and 10,000 birthdays, read
// into a preview and added in one transaction. Goal: under 1 s and under 100 MiB at the peak.
#include "core/log.h"
#include "core/settings.h"
#include "exchange/ics_import.h"
#include "store/database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>

using namespace pinvara;

namespace {

// On Linux, ru_maxrss is in kilobytes, so dividing by 1024 gives MiB. It is the peak of the whole
// process, so it includes every benchmark run earlier in the same process.
double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

QTemporaryDir& dataDir()
{
    static QTemporaryDir dir;
    return dir;
}

// Each call replaces ics.pva with a new copy of the template and turns on the write-ahead log.
// Each import therefore starts on a database without the previous round's rows.
std::unique_ptr<Database> freshDatabase()
{
    session_log::setFilePath(QDir(dataDir().path()).filePath("debug.txt"));
    settings().user_dir = dataDir().path();
    const QString path = QDir(dataDir().path()).filePath("ics.pva");
    // QFile::copy refuses to overwrite, so the previous copy must go first.
    QFile::remove(path);
    QFile::copy(PINVARA_TEMPLATE, path);
    std::unique_ptr<Database> db = Database::open(path, "jzk");
    db->useWriteAheadLog();
    return db;
}

// This builds YYYYMMDD, padding the month and day by adding 100 and dropping the leading 1. For
// example, date(13, 2026) gives month 13%12+1=2 ("102" becomes "02") and day 13%28+1=14, which
// makes "20260214". Days stop at 28, so every month has the day.
QByteArray date(int index, int year)
{
    return QByteArray::number(year) + QByteArray::number(100 + index % 12 + 1).mid(1) +
           QByteArray::number(100 + index % 28 + 1).mid(1);
}

// A file like another program's: rhythms of every kind, some timed, some with a reminder, some
// with properties Pinvara keeps aside.
const QByteArray& bigFile()
{
    // The file is built once, on the first call, and both benchmarks read the same bytes. The
    // first call comes before each timed loop.
    static const QByteArray file = [] {
        // The rule is chosen by i%6. The first entry is empty, so one event in six has no rule.
        const char* const rules[] = {"",
                                     "RRULE:FREQ=WEEKLY\r\n",
                                     "RRULE:FREQ=MONTHLY;COUNT=12\r\n",
                                     "RRULE:FREQ=YEARLY\r\n",
                                     "RRULE:FREQ=DAILY;INTERVAL=3\r\n",
                                     "RRULE:FREQ=MONTHLY;BYDAY=2MO;COUNT=6\r\n"};
        QByteArray out = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//Bench//EN\r\n";
        for (int i = 0; i < 10000; ++i) {
            out += "BEGIN:VEVENT\r\nUID:event-" + QByteArray::number(i) +
                   "@bench\r\nDTSTAMP:20260101T000000Z\r\n";
            // Every fourth event starts at a local time with a time zone id. The others are
            // all-day dates.
            if (i % 4 == 0)
                out += "DTSTART;TZID=Europe/Bucharest:" + date(i, 2026) + "T143000\r\n";
            else
                out += "DTSTART;VALUE=DATE:" + date(i, 2026) + "\r\n";
            out += "SUMMARY:Event number " + QByteArray::number(i) + "\r\n";
            // The backslash escapes the comma inside the text value.
            out += "DESCRIPTION:Something to remember\\, with a comma\r\n";
            out += rules[i % 6];
            // Every third event carries a location and an unknown X- property with a parameter.
            // Every fifth carries a display alarm set one day before.
            if (i % 3 == 0)
                out += "LOCATION:Room " + QByteArray::number(i % 50) + "\r\nX-OTHER-APP;P=1:value\r\n";
            if (i % 5 == 0)
                out += "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-P1D\r\nDESCRIPTION:Soon\r\nEND:VALARM\r\n";
            out += "END:VEVENT\r\n";
        }
        for (int i = 0; i < 1000; ++i) {
            out += "BEGIN:VEVENT\r\nUID:holiday-" + QByteArray::number(i) +
                   "@bench\r\nDTSTAMP:20260101T000000Z\r\n";
            // Fixed days, the last Monday of May, and a rule held as its dates (the second Monday of
            // every month).
            if (i % 3 == 0)
                out += "DTSTART;VALUE=DATE:" + date(i, 2026) + "\r\nRRULE:FREQ=YEARLY\r\n";
            else if (i % 3 == 1)
                out += "DTSTART;VALUE=DATE:20260525\r\nRRULE:FREQ=YEARLY;BYMONTH=5;BYDAY=-1MO\r\n";
            else
                out += "DTSTART;VALUE=DATE:20260112\r\nRRULE:FREQ=MONTHLY;BYDAY=2MO;COUNT=12\r\n";
            out +=
                "SUMMARY:Holiday " + QByteArray::number(i) + "\r\nX-PINVARA-KIND:HOLIDAY\r\nEND:VEVENT\r\n";
        }
        // The birth years cycle over thirty years from 1980 (i%30), and the day and month come
        // from date().
        for (int i = 0; i < 10000; ++i) {
            out += "BEGIN:VEVENT\r\nUID:birthday-" + QByteArray::number(i) +
                   "@bench\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:" + date(i, 1980 + i % 30) +
                   "\r\n";
            out += "RRULE:FREQ=YEARLY\r\nSUMMARY:Person " + QByteArray::number(i) +
                   "\r\nX-PINVARA-KIND:BIRTHDAY\r\nEND:VEVENT\r\n";
        }
        return out + "END:VCALENDAR\r\n";
    }();
    return file;
}

// Each round times planning and applying on a new database, made with timing paused. The added
// count keeps the last round's value.
void BM_IcsImport(benchmark::State& state)
{
    const QByteArray& file = bigFile();
    int added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Database> db = freshDatabase();
        state.ResumeTiming();
        // The two names are passed as they stand.
        const IcsImportPlan plan = plan_ics_import(*db, file, "Imported", "(untitled)");
        const IcsImportResult result = apply_ics_import(*db, plan);
        added = result.added;
        if (!result.ok)
            state.SkipWithError("the import failed");
    }
    state.counters["added"] = added;
    state.counters["file_MB"] = double(file.size()) / (1024.0 * 1024.0);
    // This peak also covers building the file and every earlier benchmark in the process.
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_IcsImport)->Unit(benchmark::kMillisecond)->Iterations(3);

// The preview alone, which the window makes off its thread before anything is written.
void BM_IcsPlan(benchmark::State& state)
{
    const QByteArray& file = bigFile();
    // One database serves every round. Planning alone writes nothing, so each round sees the same
    // empty database.
    std::unique_ptr<Database> db = freshDatabase();
    for (auto _ : state) {
        const IcsImportPlan plan = plan_ics_import(*db, file, "Imported", "(untitled)");
        benchmark::DoNotOptimize(plan.rows.size());
    }
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_IcsPlan)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
