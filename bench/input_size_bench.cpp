// Inputs whose size once cost far more than their length: a large holiday package (its check
// number), a vCard line folded many times without a colon, a CSV of empty fields, and the vCards of
// many contacts of one name. Each should grow linearly with its input.
#include "exchange/contact_csv_reader.h"
#include "exchange/holiday_package.h"
#include "exchange/vcard_reader.h"
#include "exchange/vcard_writer.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

using namespace pinvara;

namespace {

constexpr int kWestern = 1252;

// The process's peak resident memory so far; run one row alone to read it as that row's.
double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A package of one holiday whose greeting makes the file state.range(0) bytes long.
void BM_read_large_package(benchmark::State& state)
{
    const qsizetype digits = state.range(0);
    QList<Holiday> holidays(1);
    holidays[0].denumire = "A";
    holidays[0].data = QDate(2000, 1, 1);
    holidays[0].random = QString(digits / 3 - 40, 'x');
    const QByteArray bytes = write_holiday_package("T", holidays, kWestern).value();
    for (auto _ : state) {
        if (!read_holiday_package(bytes, kWestern))
            state.SkipWithError("not read");
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_read_large_package)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

// One NOTE folded into pieces of 64 characters, with no colon anywhere in it.
void BM_read_vcard_folded_without_colon(benchmark::State& state)
{
    QByteArray text = "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Ann\r\nNOTE";
    const QByteArray piece = "\r\n " + QByteArray(64, 'a');
    while (text.size() < state.range(0))
        text += piece;
    text += "\r\nEND:VCARD\r\n";
    for (auto _ : state) {
        const AddressBookRead read = read_vcards(text);
        if (read.entries.size() != 1)
            state.SkipWithError("not read");
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_read_vcard_folded_without_colon)
    ->Arg(1 << 20)
    ->Arg(2 << 20)
    ->Arg(4 << 20)
    ->Unit(benchmark::kMillisecond);

// A CSV of empty fields only: records of state.range(1) fields, or one record when 0.
void BM_read_csv_of_empty_fields(benchmark::State& state)
{
    const qsizetype size = state.range(0);
    const int width = int(state.range(1));
    QByteArray text = "Name,E-mail Address\r\n";
    if (width == 0) {
        text += QByteArray(size, ',');
    } else {
        const QByteArray record = QByteArray(width - 1, ',') + "\r\n";
        while (text.size() < size)
            text += record;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(read_contact_csv(text));
    state.SetBytesProcessed(state.iterations() * text.size());
    state.counters["peak_MB"] = peakMegabytes();
    state.counters["file_MB"] = double(text.size()) / (1 << 20);
}
BENCHMARK(BM_read_csv_of_empty_fields)
    ->Args({4 << 20, 0})
    ->Args({4 << 20, 100})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Every vCard of state.range(0) contacts of one name into an empty folder.
void BM_export_all_vcards_of_one_name(benchmark::State& state)
{
    QList<Contact> contacts(state.range(0));
    for (Contact& contact : contacts)
        contact.nume = "Ann";
    QTemporaryDir dir;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = QDir(dir.path()).filePath(QString::number(run++));
        QDir().mkpath(folder);
        state.ResumeTiming();
        const VcardExport result =
            export_all_vcards(contacts, folder, QDateTime(QDate(2026, 12, 13), QTime(12, 0)));
        if (!result.ok || result.files.size() != contacts.size())
            state.SkipWithError("export failed");
        state.PauseTiming();
        QDir(folder).removeRecursively();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_export_all_vcards_of_one_name)
    ->Arg(500)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
