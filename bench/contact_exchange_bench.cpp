// Contact exports and the address-book import on 10,000 synthetic contacts.
#include "core/log.h"
#include "core/settings.h"
#include "exchange/address_book_files.h"
#include "exchange/address_book_import.h"
#include "exchange/contact_csv.h"
#include "exchange/contact_export_file.h"
#include "exchange/vcard_writer.h"
#include "records/contact.h"
#include "support/synthetic_data.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace pinvara;

namespace {

// The vCard export, the vCard read and the import each count a round as failed unless their result
// covers exactly this many contacts.
constexpr int kContacts = 10000;

// One temporary folder for the whole run, made on the first call. Being a function-local static,
// it is destroyed at process exit, and QTemporaryDir then removes it with everything written into
// it.
QTemporaryDir& dataDir()
{
    static QTemporaryDir dir;
    return dir;
}

// Points the session log and the user folder setting at the temporary folder, then opens a new
// copy of the template database under the given name. With withContacts set, the copy is filled
// with kContacts synthetic contacts.
std::unique_ptr<Database> freshDatabase(const QString& name, bool withContacts)
{
    session_log::setFilePath(QDir(dataDir().path()).filePath("debug.txt"));
    settings().user_dir = dataDir().path();
    const QString path = QDir(dataDir().path()).filePath(name);
    // QFile::copy does not overwrite an existing file, so without this removal a second call would
    // reopen the earlier copy and its contacts.
    QFile::remove(path);
    QFile::copy(PINVARA_TEMPLATE, path);
    std::unique_ptr<Database> db = Database::open(path, "jzk");
    db->useWriteAheadLog();
    if (withContacts) {
        test::SyntheticSize size;
        size.contacts = kContacts;
        test::fill_synthetic(*db, size);
    }
    return db;
}

// The contacts are read once, on the first call, from a filled source database. That database
// closes when the lambda returns, while the list stays for every benchmark that asks for it.
const QList<Contact>& contacts()
{
    static const QList<Contact> all = [] {
        std::unique_ptr<Database> db = freshDatabase("source.pva", true);
        return read_all_contacts_by_id(*db);
    }();
    return all;
}

// The vCards of every contact, written once for the reading benchmarks.
QString vcardFolder()
{
    static const QString folder = [] {
        const QString path = QDir(dataDir().path()).filePath("vcards");
        QDir().mkpath(path);
        export_all_vcards(contacts(), path, QDateTime(QDate(2026, 12, 13), QTime(12, 0)));
        return path;
    }();
    return folder;
}

// Each round exports into a new folder named by a counter (out-0, out-1, out-2), so the export
// always meets an empty folder. Making and removing the folder happen with timing paused.
void BM_export_all_vcards(benchmark::State& state)
{
    const QList<Contact>& all = contacts();
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = QDir(dataDir().path()).filePath(QString("out-%1").arg(run++));
        QDir().mkpath(folder);
        state.ResumeTiming();
        const VcardExport result =
            export_all_vcards(all, folder, QDateTime(QDate(2026, 12, 13), QTime(12, 0)));
        if (!result.ok || result.files.size() != kContacts)
            state.SkipWithError("export failed");
        state.PauseTiming();
        QDir(folder).removeRecursively();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_export_all_vcards)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_export_csv(benchmark::State& state)
{
    const QList<Contact>& all = contacts();
    // Argument 0 builds the Outlook layout with a comma separator, and 1 builds the Yahoo layout.
    // Both rewrite the same contacts.csv, and the timing covers building the bytes and saving
    // them.
    const bool outlook = state.range(0) == 0;
    const QString path = QDir(dataDir().path()).filePath("contacts.csv");
    for (auto _ : state) {
        const QByteArray bytes = outlook ? outlook_csv(all, ',') : yahoo_csv(all);
        if (!save_export_file(path, bytes))
            state.SkipWithError("write failed");
    }
    state.SetLabel(outlook ? "outlook" : "yahoo");
}
BENCHMARK(BM_export_csv)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_read_vcard_files(benchmark::State& state)
{
    QStringList paths;
    // The folder is listed before the timed loop. The first call to vcardFolder also reads the
    // contacts and writes the vCards, so that cost stays outside the timing.
    for (const QString& name : QDir(vcardFolder()).entryList({"*.vcf"}, QDir::Files))
        paths << QDir(vcardFolder()).filePath(name);
    for (auto _ : state) {
        const AddressBookRead read = AddressBookFiles(paths).read({});
        if (read.entries.size() != kContacts)
            state.SkipWithError("read failed");
    }
}
BENCHMARK(BM_read_vcard_files)->Unit(benchmark::kMillisecond);

void BM_import_rows(benchmark::State& state)
{
    QStringList paths;
    for (const QString& name : QDir(vcardFolder()).entryList({"*.vcf"}, QDir::Files))
        paths << QDir(vcardFolder()).filePath(name);
    QList<AddressBookImportRow> rows;
    // The rows are built once, outside the timing. Each parsed entry is wrapped with the fixed
    // values 0 and 1.
    for (const AddressBookEntry& entry : AddressBookFiles(paths).read({}).entries)
        rows.append(AddressBookImportRow{entry, 0, 1});
    for (auto _ : state) {
        state.PauseTiming();
        // A new copy of the template without contacts is made with timing paused, so no round
        // imports on top of the previous round's contacts.
        std::unique_ptr<Database> db = freshDatabase("target.pva", false);
        state.ResumeTiming();
        if (import_address_book_rows(*db, rows, "-") != kContacts)
            state.SkipWithError("import failed");
    }
}
BENCHMARK(BM_import_rows)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
