#pragma once

#include "address_book_entry.h"

#include <QByteArray>

namespace pinvara {

// Every vCard (2.1, 3.0, 4.0) in the bytes: folded lines, quoted-printable with its soft line
// breaks and CHARSET, group prefixes ("item1.TEL"), escapes, several cards in one file. A line or a
// card that cannot be understood is skipped and counted; nothing in the bytes can stop the reading.
AddressBookRead read_vcards(const QByteArray& bytes);

} // namespace pinvara
