#pragma once

#include <QString>

class QWidget;

namespace pinvara {

// Saves every holiday into a package file: asks for the title and the file, then says where it went.
void salveaza_pvh(QWidget& window);

// Adds the holidays of a package to the database. Without a file name it asks for one; unless
// noMsg, it asks before importing and refills the holiday list after. False when nothing was added.
bool importa_pvh(QWidget* window, const QString& nume_pvh = QString(), bool noMsg = false);

} // namespace pinvara
