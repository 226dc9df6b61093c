#pragma once

#include <QString>

namespace pinvara {

class Form0;

// Saves every holiday into a package file: asks for the title and the file, then says where it went.
void salveaza_pvh(Form0& window);

// Adds the holidays of a package to the database. Without a file name it asks for one; unless
// noMsg, it asks before importing and refills the holiday list after. False when nothing was added.
bool importa_pvh(Form0* window, const QString& nume_pvh = QString(), bool noMsg = false);

} // namespace pinvara
