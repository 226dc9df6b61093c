#pragma once

#include "address_book_source.h"

#include <QStringList>

namespace pinvara {

// Address-book files the user already has: vCard files (one or many cards each) and CSV files.
// Which reader a file needs is told by its content, not by its name.
class AddressBookFiles : public AddressBookSource {
public:
    explicit AddressBookFiles(QStringList paths) : paths_(std::move(paths)) {}
    AddressBookRead read(const std::function<void(int done, int total)>& progress) override;

private:
    QStringList paths_;
};

// The entries of one file's bytes, by the reader its content asks for.
AddressBookRead read_address_book_bytes(const QByteArray& bytes);

} // namespace pinvara
