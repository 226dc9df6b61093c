#include "address_book_files.h"

#include "contact_csv_reader.h"
#include "input_file.h"
#include "vcard_reader.h"

#include <QFile>

namespace pinvara {

namespace {

// Larger files are no address book a person keeps; reading them whole would only waste memory.
constexpr qint64 kLargestFile = 256 * 1024 * 1024;

} // namespace

AddressBookRead read_address_book_bytes(const QByteArray& bytes)
{
    if (bytes.left(4096).toUpper().contains("BEGIN:VCARD"))
        return read_vcards(bytes);
    return read_contact_csv(bytes);
}

AddressBookRead AddressBookFiles::read(const std::function<void(int done, int total)>& progress)
{
    AddressBookRead all;
    for (const QString& path : paths_) {
        QFile file(path);
        if (!is_regular_file(path) || !file.open(QIODevice::ReadOnly) || file.size() > kLargestFile) {
            ++all.skipped;
            continue;
        }
        const AddressBookRead one = read_address_book_bytes(file.readAll());
        all.entries += one.entries;
        all.skipped += one.skipped;
    }
    if (progress) {
        const int total = int(all.entries.size());
        // Reported in steps, so a large book does not flood the label with updates.
        for (int done = 0; done < total; done += 100)
            progress(done, total);
        progress(total, total);
    }
    return all;
}

} // namespace pinvara
