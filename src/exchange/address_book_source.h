#pragma once

#include "address_book_entry.h"

#include <functional>

namespace pinvara {

// Where the import dialog takes its entries from. Address-book files are the source here; a reader
// of the system's own address book (Windows) can stand beside it behind the same interface.
class AddressBookSource {
public:
    virtual ~AddressBookSource() = default;
    // Every entry; `progress` is told how many of how many have been read.
    virtual AddressBookRead read(const std::function<void(int done, int total)>& progress) = 0;
};

} // namespace pinvara
