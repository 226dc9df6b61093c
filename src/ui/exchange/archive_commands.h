#pragma once

#include <QString>

namespace pinvara {

class FeatureWindow;

// Manual export (asks for the file) or the automatic backup when one is due. The work runs off the
// UI thread behind the progress window.
void exporta_arhiva(FeatureWindow& window, bool automat);

// Restores an archive after asking; without a file name asks for one. A file from outside (command
// line, second start) reaches it only after the main window has had the user password. After a
// restore the program ends; the next start puts the database in place and checks it.
void importa_arhiva(FeatureWindow& window, const QString& file);

} // namespace pinvara
