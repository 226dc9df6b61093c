#pragma once

#include <QString>

namespace pinvara {

// Numbers of years as a person says them. Romanian puts "de" between a number and its noun when
// the number's last two digits are 00 or 20 to 99 ("20 de ani", "100 de ani", but "19 ani" and
// "101 ani"); the language files give that form under keys of its own, which English fills with
// the plain plural.
bool number_takes_de(qint64 number);

// An age: "one year", "5 years", "20 years"; "un an", "5 ani", "20 de ani".
QString age_text(int years);
// The age a contact reaches, after the name in the upcoming list: "turns 27"; "împlinește 27 de ani".
QString turns_age_text(int years);

} // namespace pinvara
